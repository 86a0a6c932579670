#include "core/FileSetRecovery.h"

#include "core/FileSetRecord.h"
#include "core/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace tess {

namespace {

using namespace sets;

class Recovery {
public:
    explicit Recovery(const QString &folder) { told.folder = folder; }
    CutShortFiles told;

    void record(const QString &folder, const QString &token)
    {
        const QString path = PathIn(folder, RecordName(token));
        int fd = -1;
        if (HoldLeftRecord(path, fd) != Hold::Taken)
            return;
        const RecordText text = ParseRecord(ReadRecord(fd));
        if (!text.home.isEmpty()) {
            const QString home = text.home;
            int homeFd = -1;
            const Hold hold = LeafOfPath(home) == RecordName(token) ? HoldLeftRecord(home, homeFd) : Hold::Absent;
            if (hold == Hold::Taken) {
                set(home, homeFd, token);
                ::close(homeFd);
            } else if (hold == Hold::Absent) {
                // The set's home is gone: its files here never went in place.
                undo(folder, token, text);
                dropKept(folder, token, text, told.undone);
                RemoveFile(path);
            }
        } else {
            set(path, fd, token);
        }
        ::close(fd);
    }

    // A staged file whose record is gone (a power cut lost the record's name): never put in place.
    void stray(const QString &folder, const QString &name, const QString &token)
    {
        const QString staged = PathIn(folder, name);
        if (PathTaken(PathIn(folder, RecordName(token))) || !OwnPlainFile(staged))
            return;
        if (RemoveFile(staged))
            note(told.undone, staged);
    }

private:
    static bool ofSet(const QString &staged, const QString &folder, const QString &token)
    {
        return TokenOfStaged(LeafOfPath(staged)) == token && FolderOfPath(staged) == folder;
    }

    // A file of the folder looked at by its name, one elsewhere by its whole path.
    void note(QStringList &list, const QString &target)
    {
        const QString name = FolderOfPath(target) == told.folder ? LeafOfPath(target) : target;
        if (!list.contains(name))
            list << name;
    }

    void undo(const QString &folder, const QString &token, const RecordText &text)
    {
        for (const auto &[staged, target] : text.files)
            if (ofSet(staged, folder, token) && FolderOfPath(target) == folder && OwnPlainFile(staged)
                && RemoveFile(staged))
                note(told.undone, target);
    }

    // The old files a set put in place early held for its end: the set is done with, whole
    // new (completed) or whole old, and they go.
    void dropKept(const QString &folder, const QString &token, const RecordText &text, QStringList &list)
    {
        for (const auto &[kept, target] : text.kept)
            if (ofSet(kept, folder, token) && FolderOfPath(target) == folder && OwnPlainFile(kept) && RemoveFile(kept))
                note(list, target);
    }

    void set(const QString &homePath, int homeFd, const QString &token)
    {
        const RecordText home = ParseRecord(ReadRecord(homeFd));
        const QString homeFolder = FolderOfPath(homePath);
        struct Part {
            QString folder;
            QString path;
            RecordText text;
        };
        std::vector<Part> parts{{homeFolder, homePath, home}};
        for (const QString &folder : home.folders) {
            const QString path = PathIn(folder, RecordName(token));
            QFile f(path);
            if (folder != homeFolder && f.open(QIODevice::ReadOnly))
                parts.push_back({folder, path, ParseRecord(f.readAll())});
        }
        if (home.valid && home.complete) {
            QSet<QString> placed;
            for (const RecordText::Put &put : home.puts) {
                const QString folder = FolderOfPath(put.staged);
                const bool known = std::any_of(parts.begin(), parts.end(), [&](const Part &p) { return p.folder == folder; });
                if (!known || !ofSet(put.staged, folder, token) || FolderOfPath(put.target) != folder
                    || !OwnPlainFile(put.staged))
                    continue;
                placed << put.staged;
                if (FileIdentity(put.target) != put.was) {
                    // Changed since the set was completed: what stands there now stays.
                    if (RemoveFile(put.staged))
                        note(told.changed, put.target);
                    continue;
                }
                const bool moved = put.was == kAbsent ? RenameNoReplace(put.staged, put.target)
                                                      : RenameOnto(put.staged, put.target);
                if (moved)
                    note(told.finished, put.target);
            }
            for (const Part &p : parts)
                SyncFolder(p.folder);
            // Files staged and replaced again within the set.
            for (const Part &p : parts)
                for (const auto &[staged, target] : p.text.files)
                    if (!placed.contains(staged) && ofSet(staged, p.folder, token) && OwnPlainFile(staged))
                        RemoveFile(staged);
            for (const Part &p : parts)
                dropKept(p.folder, token, p.text, told.finished);
        } else {
            for (const Part &p : parts) {
                undo(p.folder, token, p.text);
                dropKept(p.folder, token, p.text, told.undone);
            }
        }
        for (std::size_t i = 1; i < parts.size(); ++i)
            RemoveFile(parts[i].path);
        RemoveFile(homePath);
    }
};

} // namespace

std::vector<CutShortFiles> RecoverCutShortCommands(const QString &folderGiven)
{
    const QString folder = WholeFolder(folderGiven);
    Recovery recovery(folder);
    const QStringList names = HiddenSetFiles(folder);
    for (const QString &name : names)
        if (const QString token = TokenOfRecord(name); !token.isEmpty())
            recovery.record(folder, token);
    for (const QString &name : names)
        if (const QString token = TokenOfStaged(name); !token.isEmpty())
            recovery.stray(folder, name, token);
    std::vector<CutShortFiles> out;
    const CutShortFiles &told = recovery.told;
    if (!told.finished.isEmpty() || !told.undone.isEmpty() || !told.changed.isEmpty())
        out.push_back(told);
    return out;
}

std::vector<CutShortFiles> RecoverBeforeReading(const QStringList &files)
{
    std::vector<CutShortFiles> out;
    QSet<QString> looked;
    auto look = [&](const QString &folder) {
        if (folder.isEmpty() || looked.contains(folder))
            return;
        looked << folder;
        for (CutShortFiles &found : RecoverCutShortCommands(folder))
            out.push_back(std::move(found));
    };
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        // A set writes where a link leads: the folder of the link's file too.
        const QFileInfo info(file);
        look(WholeFolder(info.absolutePath()));
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            look(FolderOfPath(target));
    }
    return out;
}

QString CutShortMessage(const CutShortFiles &files)
{
    QStringList said;
    if (!files.finished.isEmpty())
        said << QStringLiteral("A command that wrote several files in %1 was cut short while it put them in place; the "
                               "rest of them are in place now: %2.")
                    .arg(files.folder, files.finished.join(QStringLiteral(", ")));
    if (!files.undone.isEmpty())
        said << QStringLiteral("A command that wrote several files in %1 was cut short before it put them in place; "
                               "its new files were removed, and the files there are as it found them: %2.")
                    .arg(files.folder, files.undone.join(QStringLiteral(", ")));
    if (!files.changed.isEmpty())
        said << QStringLiteral("Files changed since a command cut short in %1 wrote them stay as they are: %2.")
                    .arg(files.folder, files.changed.join(QStringLiteral(", ")));
    return said.join(QStringLiteral("\r\n"));
}

void TellCutShort(Prompter &prompter, const std::vector<CutShortFiles> &found)
{
    for (const CutShortFiles &files : found)
        prompter.message(CutShortMessage(files), kCutShortTitle, MsgIcon::Information);
}

} // namespace tess
