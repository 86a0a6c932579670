#include "core/FileSetReading.h"

#include "core/FileSetRecord.h"
#include "core/FileSetRecovery.h"
#include "core/Prompter.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <thread>

namespace tess {

namespace {

using namespace sets;

// A set's renames take a moment; a program stopped half way through them for longer is not
// waited for.
constexpr std::chrono::milliseconds kWaitBound{5000};
constexpr std::chrono::milliseconds kPause{2};

struct ReadWait {
    std::chrono::milliseconds bound = kWaitBound;
    std::function<void()> atEachLook;
};

ReadWait &readWait()
{
    static ReadWait wait;
    return wait;
}

RecordText readRecordAt(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? ParseRecord(f.readAll()) : RecordText{};
}

// The whole paths a reader of files reads them at: where each name stands, and where a link
// leads.
QSet<QString> wholePaths(const QStringList &files)
{
    QSet<QString> out;
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        out << PathIn(WholeFolder(info.absolutePath()), info.fileName());
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            out << target;
    }
    return out;
}

// The sets being put in place in the folders with one of the files read not yet in place, a
// set that has records in several of the folders once.
std::vector<FilesBeingPlaced> beingPlaced(const QStringList &folders, const QSet<QString> &read)
{
    std::vector<FilesBeingPlaced> out;
    QSet<QString> seen;
    for (const QString &folder : folders)
        for (FilesBeingPlaced &placing : SetsBeingPlaced(folder)) {
            const QString key = placing.files.join(QLatin1Char('\n'));
            if (seen.contains(key) || !QSet<QString>(placing.files.begin(), placing.files.end()).intersects(read))
                continue;
            seen << key;
            out.push_back(std::move(placing));
        }
    return out;
}

// One account a folder, however many looks found something there.
void addFound(std::vector<CutShortFiles> &all, std::vector<CutShortFiles> found)
{
    for (CutShortFiles &f : found) {
        auto same = std::find_if(all.begin(), all.end(),
                                 [&](const CutShortFiles &a) { return a.folder == f.folder && a.user == f.user; });
        if (same == all.end()) {
            all.push_back(std::move(f));
            continue;
        }
        same->add(f);
    }
}

} // namespace

std::vector<FilesBeingPlaced> SetsBeingPlaced(const QString &folderGiven)
{
    const QString folder = WholeFolder(folderGiven);
    std::vector<FilesBeingPlaced> out;
    for (const QString &name : HiddenSetFiles(folder)) {
        const QString token = TokenOfRecord(name);
        if (token.isEmpty())
            continue;
        // Read without its lock, which its program holds: a record only grows by whole lines.
        RecordText text = readRecordAt(PathIn(folder, name));
        // The completion is written into the set's home.
        if (!text.home.isEmpty() && LeafOfPath(text.home) == RecordName(token))
            text = readRecordAt(text.home);
        if (!text.valid || !text.complete)
            continue;
        FilesBeingPlaced placing{folder, {}};
        for (const RecordText::Put &put : text.puts)
            if (TokenOfStaged(LeafOfPath(put.staged)) == token && PathTaken(put.staged))
                placing.files << put.target;
        if (placing.files.isEmpty())
            continue;
        placing.ended = !RecordHeld(PathIn(folder, name));
        out.push_back(std::move(placing));
    }
    return out;
}

bool ReadyToRead(Prompter &prompter, const QStringList &files)
{
    const QStringList folders = FoldersOfFiles(files);
    const QSet<QString> read = wholePaths(files);
    const ReadWait &wait = readWait();
    const QDeadlineTimer bound(wait.bound);
    std::vector<CutShortFiles> found;
    for (;;) {
        // A set whose program is gone is finished or undone, also one whose program was killed
        // while this reader waited for it.
        std::vector<CutShortFiles> now;
        for (const QString &folder : folders)
            for (CutShortFiles &f : RecoverCutShortCommands(folder))
                now.push_back(std::move(f));
        QSet<QString> notRead, standing;
        for (const CutShortFiles &f : now) {
            for (const QString &path : NotToBeRead(f, read))
                notRead << path;
            for (const QString &path : f.standing)
                standing << path;
        }
        addFound(found, std::move(now));
        std::vector<FilesBeingPlaced> placing = beingPlaced(folders, read);
        // A set whose program has ended is not waited for: the recovery told of one it left as
        // it stands. One it did not get to (another program finishing it then) is looked at
        // again.
        const auto told = [&](const FilesBeingPlaced &p) {
            return p.ended
                && std::any_of(p.files.begin(), p.files.end(), [&](const QString &f) { return standing.contains(f); });
        };
        placing.erase(std::remove_if(placing.begin(), placing.end(), told), placing.end());
        if (placing.empty() || bound.hasExpired()) {
            TellCutShort(prompter, found, read);
            for (const FilesBeingPlaced &p : placing)
                prompter.message(BeingPlacedMessage(p), kBeingPlacedTitle, MsgIcon::Warning);
            return placing.empty() && notRead.isEmpty();
        }
        if (wait.atEachLook)
            wait.atEachLook();
        else
            std::this_thread::sleep_for(kPause);
    }
}

QString BeingPlacedMessage(const FilesBeingPlaced &placing)
{
    QStringList names;
    for (const QString &file : placing.files)
        names << (FolderOfPath(file) == placing.folder ? LeafOfPath(file) : file);
    return QStringLiteral("Another program is putting the files of a command in place in %1 and has not finished: "
                          "%2.\r\nThey were not read; try again once that program has ended.")
        .arg(placing.folder, names.join(QStringLiteral(", ")));
}

ScopedReadWait::ScopedReadWait(std::chrono::milliseconds bound, std::function<void()> atEachLook)
{
    readWait() = {bound, std::move(atEachLook)};
}

ScopedReadWait::~ScopedReadWait()
{
    readWait() = {};
}

} // namespace tess
