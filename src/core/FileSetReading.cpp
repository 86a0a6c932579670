#include "core/FileSetReading.h"

#include "core/FileSetRecord.h"
#include "core/FileSetRecovery.h"
#include "core/Prompter.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::function<void(const QString &)> &afterEachRead()
{
    static std::function<void(const QString &)> after;
    return after;
}

// Another program's set goes in place between two reads only now and then, and its renames take
// a moment: a reader whose files changed this many times running does not read them.
constexpr int kReadings = 10;
constexpr qsizetype kPiece = 256 * 1024;

// What stands at a path, as a reader tells whether it changed since: a file another program
// puts in place is another file (another inode); one written over in place has another size or
// time. Its status change time is left out, as a set's hold of an old file (a second name)
// changes it without changing the file.
QByteArray identityOf(const struct stat &st)
{
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

QByteArray identityNow(const QString &path)
{
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 ? identityOf(st) : kAbsent;
}

// The whole path of a file: two names of one folder meet.
QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    return PathIn(WholeFolder(info.absolutePath()), info.fileName());
}

// Reads the open file to its end into bytes, handing each piece on; a file that grew while it
// was read is read to its new end. False with errno when a read failed.
bool readOpenFile(int fd, qsizetype size, QByteArray &bytes, const SetRead::OnPiece &onPiece)
{
    bytes = QByteArray(std::max<qsizetype>(size, 0), Qt::Uninitialized);
    qsizetype got = 0;
    ssize_t n = 1;
    while (got < bytes.size()) {
        n = ::read(fd, bytes.data() + got, size_t(std::min(kPiece, bytes.size() - got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += qsizetype(n);
        if (onPiece)
            onPiece(bytes.constData(), got, false);
    }
    bytes.truncate(got);
    char more[65536];
    while (n > 0) {
        n = ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR)
            n = 1;
        else if (n > 0)
            bytes.append(more, qsizetype(n));
    }
    const int error = errno;
    if (onPiece)
        onPiece(bytes.constData(), bytes.size(), true);
    errno = error;
    return n == 0;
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
        qsizetype puts = 0;
        for (const RecordText::Put &put : text.puts) {
            if (TokenOfStaged(LeafOfPath(put.staged)) != token)
                continue;
            ++puts;
            if (PathTaken(put.staged))
                placing.files << put.target;
        }
        if (placing.files.isEmpty())
            continue;
        placing.someInPlace = placing.files.size() < puts;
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

SetRead::SetRead(std::function<QString(const QString &)> where) : where_(std::move(where)) {}

SetRead::~SetRead()
{
    clear();
}

void SetRead::clear()
{
    for (auto &[key, e] : files_)
        if (e.fd >= 0)
            ::close(e.fd);
    files_.clear();
}

SetRead::Entry *SetRead::opened(Prompter &prompter, const QString &path)
{
    const QString key = keyOf(path);
    if (const auto known = files_.find(key); known != files_.end())
        return nullptr;
    Entry &e = files_[key];
    e.path = path;
    e.at = where_ ? where_(path) : path;
    FileRead &r = e.found;
    r.at = e.at;
    struct stat st {};
    if (!ReadyToRead(prompter, {path})) {
        r.refused = true;
        r.exists = ::stat(NativePath(e.at).constData(), &st) == 0 && S_ISREG(st.st_mode);
        e.identity = identityNow(e.at);
        return &e;
    }
    // Never blocks on what only bears the name (a pipe).
    const QByteArray native = NativePath(e.at);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.error = qt_error_string(errno);
        r.exists = ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
        e.identity = identityNow(e.at);
        return &e;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Said as a file opened by its name says it.
        r.error = S_ISDIR(st.st_mode) ? QStringLiteral("file to open is a directory") : qt_error_string(EINVAL);
        e.identity = identityOf(st);
        ::close(fd);
        return &e;
    }
    r.exists = true;
    e.identity = identityOf(st);
    e.fd = fd;
    r.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                                                Qt::UTC)
                     .toLocalTime();
    return &e;
}

const FileRead &SetRead::open(Prompter &prompter, const QString &path)
{
    if (Entry *e = opened(prompter, path)) {
        if (const auto &after = afterEachRead())
            after(path);
        return e->found;
    }
    return *find(path);
}

const FileRead &SetRead::read(Prompter &prompter, const QString &path, const OnPiece &onPiece)
{
    Entry *e = opened(prompter, path);
    if (!e)
        return *find(path);
    if (e->fd >= 0) {
        struct stat st {};
        ::fstat(e->fd, &st);
        // What a file that cannot be read to its end gives is taken, as every reader takes it.
        (void)readOpenFile(e->fd, qsizetype(st.st_size), e->found.bytes, onPiece);
    }
    if (const auto &after = afterEachRead())
        after(path);
    return e->found;
}

const SetRead::Entry *SetRead::entryOf(const QString &path) const
{
    if (files_.empty() || path.isEmpty())
        return nullptr;
    const auto known = files_.find(keyOf(path));
    return known == files_.end() ? nullptr : &known->second;
}

const FileRead *SetRead::find(const QString &path) const
{
    const Entry *e = entryOf(path);
    return e ? &e->found : nullptr;
}

bool SetRead::bytes(const QString &path, QByteArray &out, QString *error) const
{
    out.clear();
    const Entry *e = entryOf(path);
    if (!e || e->fd < 0) {
        if (error)
            *error = e && !e->found.error.isEmpty() ? e->found.error : qt_error_string(ENOENT);
        return false;
    }
    struct stat st {};
    if (::fstat(e->fd, &st) != 0 || ::lseek(e->fd, 0, SEEK_SET) != 0
        || !readOpenFile(e->fd, qsizetype(st.st_size), out, {})) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    return true;
}

std::unique_ptr<QFile> SetRead::device(const QString &path) const
{
    const Entry *e = entryOf(path);
    if (!e || e->fd < 0 || ::lseek(e->fd, 0, SEEK_SET) != 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(e->fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return nullptr;
    return file;
}

bool SetRead::anyRefused() const
{
    return std::any_of(files_.begin(), files_.end(), [](const auto &f) { return f.second.found.refused; });
}

bool SetRead::whole(QStringList *changed) const
{
    QStringList paths;
    for (const auto &[key, e] : files_)
        paths << e.path;
    // The sets half in place first, then the files: a set that begins to go in place after this
    // look renames a file opened before it, which then is another file at its name. A set whose
    // program has ended with none of its files in place yet (one that stands still) leaves the
    // old files whole, and they are read as they stand.
    const std::vector<FilesBeingPlaced> placing = beingPlaced(FoldersOfFiles(paths), wholePaths(paths));
    QStringList out;
    for (const FilesBeingPlaced &p : placing)
        if (!p.ended || p.someInPlace)
            out << p.files;
    for (const auto &[key, e] : files_)
        if (identityNow(e.at) != e.identity && !out.contains(e.path))
            out << e.path;
    if (changed)
        *changed = out;
    return out.isEmpty();
}

bool ReadAsOneSet(Prompter &prompter, SetRead &set, const std::function<bool(SetRead &)> &readAll)
{
    QStringList changed;
    for (int reading = 0; reading < kReadings; ++reading) {
        set.clear();
        if (!readAll(set))
            return false;
        if (set.anyRefused() || set.whole(&changed))
            return true;
    }
    set.clear();
    prompter.message(ChangingWhileReadMessage(changed, kReadings), kChangingWhileReadTitle, MsgIcon::Warning);
    return false;
}

QString ChangingWhileReadMessage(const QStringList &files, int readings)
{
    return QStringLiteral("Another program wrote these files while they were read, at each of %2 readings: %1."
                          "\r\nThey were not read; try again once that program has ended.")
        .arg(files.join(QStringLiteral(", ")), QString::number(readings));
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

ScopedAfterEachRead::ScopedAfterEachRead(std::function<void(const QString &)> afterEach)
{
    afterEachRead() = std::move(afterEach);
}

ScopedAfterEachRead::~ScopedAfterEachRead()
{
    afterEachRead() = {};
}

} // namespace tess
