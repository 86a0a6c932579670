#include "core/FileSetRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::sets {

const QByteArray kRecordHead = "tessaline files 1\n";
const QByteArray kAbsent = "absent";

namespace {

const QString kPrefix = QStringLiteral(".tessaline-");

QByteArray fieldOf(const QString &path)
{
    return NativePath(path).toPercentEncoding();
}

QString pathOfField(const QByteArray &text)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

const QRegularExpression &recordPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.tessaline-([0-9a-f]{8})\\.set$"));
    return p;
}

const QRegularExpression &stagedPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.tessaline-([0-9a-f]{8})-[0-9]{1,9}\\.(new|old)$"));
    return p;
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// The open file is the one the name leads to: no other program removed it since it was opened.
bool stillNamed(int fd, const QString &path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(NativePath(path).constData(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

void tellError(QString *why, int error)
{
    if (why)
        *why = qt_error_string(error);
}

SetMomentWatcher &watcher()
{
    static SetMomentWatcher w;
    return w;
}

} // namespace

QByteArray RecordLine(const char *key, std::initializer_list<QString> paths, const QByteArray &last)
{
    QByteArray line = key;
    for (const QString &path : paths)
        line += ' ' + fieldOf(path);
    if (!last.isEmpty())
        line += ' ' + last;
    return line + '\n';
}

RecordText ParseRecord(const QByteArray &bytes)
{
    RecordText r;
    if (!bytes.startsWith(kRecordHead))
        return r;
    r.valid = true;
    const qsizetype end = bytes.lastIndexOf('\n') + 1;
    const QList<QByteArray> lines = bytes.mid(kRecordHead.size(), end - kRecordHead.size()).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 1 && w[0] == "back") {
            r.back = true;
            continue;
        }
        r.complete = false; // only as the last line but for "back"
        if (w.size() == 2 && w[0] == "home")
            r.home = pathOfField(w[1]);
        else if (w.size() == 2 && w[0] == "folder")
            r.folders << pathOfField(w[1]);
        else if ((w.size() == 3 || w.size() == 4) && w[0] == "file") {
            r.files.emplace_back(pathOfField(w[1]), pathOfField(w[2]));
            if (w.size() == 4 && !r.found.contains(r.files.back().second))
                r.found.insert(r.files.back().second, w[3]);
        }
        else if (w.size() == 3 && w[0] == "kept")
            r.kept.emplace_back(pathOfField(w[1]), pathOfField(w[2]));
        else if (w.size() == 2 && w[0] == "made")
            r.made << pathOfField(w[1]);
        else if ((w.size() == 4 || w.size() == 5) && w[0] == "put")
            r.puts.push_back({pathOfField(w[1]), pathOfField(w[2]), w[3], w.size() == 5 ? w[4] : QByteArray()});
        else if (w.size() == 2 && w[0] == "end")
            r.complete = w[1].toLongLong() == qlonglong(r.puts.size());
        else
            r.valid = false;
    }
    return r;
}

QString RecordName(const QString &token)
{
    return kPrefix + token + QStringLiteral(".set");
}

QString StagedName(const QString &token, int number)
{
    return kPrefix + token + QLatin1Char('-') + QString::number(number) + QStringLiteral(".new");
}

QString HeldOldName(const QString &token, int number)
{
    return kPrefix + token + QLatin1Char('-') + QString::number(number) + QStringLiteral(".old");
}

QString TokenOfRecord(const QString &name)
{
    return recordPattern().match(name).captured(1);
}

QString TokenOfStaged(const QString &name)
{
    return stagedPattern().match(name).captured(1);
}

QStringList HiddenSetFiles(const QString &folder)
{
    return QDir(folder).entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
}

QString NewSetToken()
{
    return QString::number(QRandomGenerator::system()->generate() | 0x10000000u, 16).right(8);
}

QByteArray NativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString PathIn(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString FolderOfPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString LeafOfPath(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString WholeFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QByteArray FileIdentity(const QString &path)
{
    struct stat st {};
    if (::lstat(NativePath(path).constData(), &st) != 0)
        return kAbsent;
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

bool PathTaken(const QString &path)
{
    struct stat st {};
    return ::lstat(NativePath(path).constData(), &st) == 0;
}

bool OwnPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool PlainFileOfSet(const QString &path, uid_t owner, const QString &target)
{
    struct stat st {}, of {};
    if (::lstat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() || st.st_uid == owner
        || (!target.isEmpty() && ::lstat(NativePath(target).constData(), &of) == 0 && of.st_uid == st.st_uid);
}

bool UserMayReplace(uid_t owner, const QString &path)
{
    struct stat file {}, folder {};
    if (owner == 0 || ::lstat(NativePath(path).constData(), &file) != 0)
        return true;
    if (::stat(NativePath(FolderOfPath(path)).constData(), &folder) != 0 || !(folder.st_mode & S_ISVTX))
        return true;
    return file.st_uid == owner || folder.st_uid == owner;
}

QString UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(qulonglong(uid));
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0) {
        // A folder that cannot be flushed is put in place all the same.
    }
    ::close(fd);
}

bool RenameOnto(const QString &from, const QString &to)
{
    return ::rename(NativePath(from).constData(), NativePath(to).constData()) == 0;
}

bool RenameNoReplace(const QString &from, const QString &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, NativePath(from).constData(), AT_FDCWD, NativePath(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A second name made where none is, then the first let go: a name taken meanwhile is
    // refused by the link, never replaced.
    if (::link(NativePath(from).constData(), NativePath(to).constData()) == 0) {
        ::unlink(NativePath(from).constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // A file system without second names.
    if (PathTaken(to)) {
        errno = EEXIST;
        return false;
    }
    return RenameOnto(from, to);
}

bool RemoveFile(const QString &path)
{
    return ::unlink(NativePath(path).constData()) == 0;
}

bool HoldOldFile(const QString &target, const QString &aside, QString *why)
{
    const QByteArray from = NativePath(target), to = NativePath(aside);
    // A second name is the old file's own, its owner's: in a folder with the sticky bit only
    // that user (or the folder's) could remove it again.
    const bool linkRemovable = UserMayReplace(::geteuid(), target);
    if (linkRemovable && ::link(from.constData(), to.constData()) == 0)
        return true;
    const int linkError = linkRemovable ? errno : EPERM;
    if (linkError == EEXIST || linkError == ENOENT || linkError == EROFS || linkError == ENOSPC) {
        tellError(why, linkError);
        return false;
    }
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        tellError(why, in < 0 ? errno : linkError);
        if (in >= 0)
            ::close(in);
        return false;
    }
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        tellError(why, errno);
        ::close(in);
        return false;
    }
    bool whole = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeWhole(out, QByteArray::fromRawData(buffer, n)))) {
            whole = false;
            break;
        }
        if (n == 0)
            break;
    }
    int error = whole ? 0 : (errno ? errno : EIO);
    // The copy goes back in the old file's place: its mode and, where this program may give
    // them, its owner and group.
    if (whole && ::fchmod(out, st.st_mode & 07777) != 0) {
        // A copy that keeps the bytes is held all the same.
    }
    if (whole && ::fchown(out, st.st_uid, st.st_gid) != 0) {
        // Only a privileged program gives a file away.
    }
    if (whole && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        whole = false;
        error = errno;
    }
    ::close(in);
    ::close(out);
    if (!whole) {
        ::unlink(to.constData());
        tellError(why, error);
    }
    return whole;
}

bool MakeHeldRecord(HeldRecord &record, const QString &folder, const QString &name, const QByteArray &head,
                    QString *why, bool *nameTaken)
{
    record = HeldRecord{folder, PathIn(folder, name), -1};
    if (nameTaken)
        *nameTaken = false;
    const QByteArray native = NativePath(record.path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Made as a new file of this program's is made here, to learn that mode and group; then
        // its own user's alone until it names a file.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            if (nameTaken)
                *nameTaken = error == EEXIST;
            tellError(why, error);
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            record.newFiles = st.st_mode & 0666;
            record.newGroup = record.group = st.st_gid;
        }
        if (::fchmod(fd, 0600) != 0) {
            // A file system without modes: everyone reads what everyone reads.
        }
        record.mode = 0600;
        ReachSetMoment(SetMoment::RecordMade, record.path);
        // Only a recovery that took the empty file can hold it, for as long as it takes to remove
        // it: the lock waits for that. A file system without locks: the set still goes in place
        // together.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (!stillNamed(fd, record.path)) {
            ::close(fd);
            continue;
        }
        record.fd = fd;
        if (!AppendToRecord(record, head, why)) {
            LetGoRecord(record, true);
            return false;
        }
        return true;
    }
    tellError(why, EBUSY);
    return false;
}

void ShareRecordWith(HeldRecord &record, const QString &target)
{
    if (record.fd < 0)
        return;
    struct stat st {};
    mode_t readers = record.newFiles & 0044;
    gid_t group = record.newGroup;
    if (::stat(NativePath(target).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        readers = st.st_mode & 0044;
        group = st.st_gid;
    }
    mode_t mode = record.mode | (readers & 0004);
    if (readers & 0040) {
        // A record has one group: the file's where it may, else everyone reads it.
        if (group == record.group)
            mode |= 0040;
        else if (!(record.mode & 0040) && ::fchown(record.fd, uid_t(-1), group) == 0) {
            record.group = group;
            mode |= 0040;
        } else
            mode |= 0004;
    }
    if (mode != record.mode && ::fchmod(record.fd, mode) == 0)
        record.mode = mode;
}

bool AppendToRecord(const HeldRecord &record, const QByteArray &lines, QString *why)
{
    const off_t before = ::lseek(record.fd, 0, SEEK_END);
    if (writeWhole(record.fd, lines))
        return true;
    const int error = errno ? errno : EIO;
    if (before >= 0 && ::ftruncate(record.fd, before) != 0) {
        // The write's reason is the one to tell; a cut line reads as none.
    }
    tellError(why, error);
    return false;
}

bool FlushRecord(const HeldRecord &record, QString *why)
{
    if (::fdatasync(record.fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true;
    tellError(why, errno);
    return false;
}

void LetGoRecord(HeldRecord &record, bool remove)
{
    // Removed while it is still held, so that no program takes it after this one.
    if (remove)
        RemoveFile(record.path);
    if (record.fd >= 0)
        ::close(record.fd);
    record.fd = -1;
}

Hold HoldLeftRecord(const QString &path, LeftRecord &left)
{
    left = LeftRecord{};
    // Never blocks on what only bears a record's name (a pipe); appended to when the recovery
    // puts a set back, so that a kill meanwhile is put back too. Another user's record is read
    // only: its lock is taken all the same.
    const QByteArray native = NativePath(path);
    int fd = ::open(native.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    left.appendable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Hold::Absent : errno == EACCES || errno == EPERM ? Hold::Unreadable : Hold::Busy;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Hold::Busy;
    }
    left.owner = st.st_uid;
    // The program holds its record exclusively, and so does a recovery; a reader's look at a
    // lock shares it for a moment, and is waited out.
    bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    bool ended = false;
    for (int look = 0; !taken && look < 1000 && errno == EWOULDBLOCK; ++look) {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
            break;
        taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!taken)
            ::sched_yield();
    }
    if (!taken && errno != EWOULDBLOCK) {
        // A lock for writers only (a network file system, and a record this user may only
        // read): a shared one still says whether its program lives.
        ended = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    }
    if (!taken && !ended) {
        ::close(fd);
        return Hold::Busy;
    }
    // Removed while the lock was taken: finished by another program.
    if (!stillNamed(fd, path)) {
        ::close(fd);
        return Hold::Absent;
    }
    left.fd = fd;
    return taken ? Hold::Taken : Hold::Ended;
}

QByteArray ReadRecord(int fd)
{
    QByteArray out;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return out;
        out.append(buffer, n);
    }
}

bool RecordHeld(const QString &path)
{
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    // A shared lock is refused only while a program holds it exclusively.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void WatchSetMoments(SetMomentWatcher w)
{
    watcher() = std::move(w);
}

void ReachSetMoment(SetMoment moment, const QString &path)
{
    if (const SetMomentWatcher &w = watcher())
        w(moment, path);
}

} // namespace tess::sets
