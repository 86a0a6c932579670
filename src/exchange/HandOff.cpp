#include "exchange/HandOff.h"

#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tess {

namespace {

// The record of a file its run was writing when it ended: nothing of it is the person's.
const QString kWriting = QStringLiteral("writing");

QString stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return QString::number(info.size()) + QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

// A file left as its run last wrote or read it. An empty one holds nothing of the person's,
// whatever its record says: its run was killed before it wrote its first record.
bool unchanged(const QString &path, const QString &record)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    if (record.isEmpty())
        return info.size() == 0;
    return record == kWriting || record == stampOf(path);
}

// The width of a record: each is written whole by one write of this many bytes, so that a
// kill leaves the one before or the one after, never an empty or a cut one.
constexpr qsizetype kRecordBytes = 64;

enum class Lock { Taken, Busy, Unusable };

// Opens the record at path and locks it without waiting. Busy: a running program holds it.
// Unusable: it cannot be opened or locked here (a folder that takes no files, a file system
// without locks).
Lock lockRecord(const QString &path, int *fd)
{
    const QByteArray native = QFile::encodeName(path);
    *fd = -1;
    // A record that its holder removed as it let go locks nothing: the one now under the name
    // counts. Programs that keep letting go of one name each time leave it busy.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int opened = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (opened < 0)
            return Lock::Unusable;
        if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(opened);
            return error == EWOULDBLOCK ? Lock::Busy : Lock::Unusable;
        }
        struct stat held {}, named {};
        if (::fstat(opened, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            *fd = opened;
            return Lock::Taken;
        }
        ::close(opened);
    }
    return Lock::Busy;
}

QString readRecord(int fd)
{
    char bytes[kRecordBytes];
    const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
    return n > 0 ? QString::fromLatin1(QByteArray(bytes, qsizetype(n)).trimmed()) : QString();
}

void writeRecord(int fd, const QString &text)
{
    const QByteArray bytes = text.toLatin1().left(kRecordBytes - 1).leftJustified(kRecordBytes - 1, ' ') + '\n';
    // A record not written reads as changed: the file then stays, which loses nothing.
    (void)!::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0);
}

// Removes the record while it is still locked, so that no program locks it after this one.
void dropRecord(int fd, const QString &lockPath)
{
    ::unlink(QFile::encodeName(lockPath).constData());
    ::close(fd);
}

} // namespace

QString HandOffLockPath(const QString &handOff)
{
    const QFileInfo info(handOff);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

HandOffFile::~HandOffFile()
{
    release(false);
}

QString HandOffFile::stamp() const
{
    return path_.isEmpty() ? QString() : stampOf(path_);
}

void HandOffFile::record()
{
    record(stamp());
}

void HandOffFile::record(const QString &stamp)
{
    recorded_ = stamp;
    if (lock_ >= 0)
        writeRecord(lock_, stamp);
}

void HandOffFile::release(bool removeFile)
{
    if (path_.isEmpty())
        return;
    // The file goes before its record, so that no program finds the record gone and the file
    // unchanged.
    if (removeFile)
        QFile::remove(path_);
    if (lock_ >= 0)
        dropRecord(lock_, lockPath_);
    lock_ = -1;
    path_.clear();
    lockPath_.clear();
    recorded_.clear();
}

bool HandOffFile::take(const QString &stem, const QString &extension, int numbers, Leftovers *found, QString *why)
{
    release(false);
    for (int number = 1; number <= numbers; ++number) {
        const QString numbered = stem + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString());
        const QString name = numbered + extension;
        const QString lockPath = HandOffLockPath(name);
        int fd = -1;
        const Lock lock = lockRecord(lockPath, &fd);
        if (lock == Lock::Busy)
            continue;
        const QString previous = fd >= 0 ? readRecord(fd) : QString();
        const QFileInfo info(name);
        bool mine = false;
        if (!info.exists() && !info.isSymLink()) {
            QFile file;
            QString fresh;
            if (CreateFreshFile(file, numbered, extension, 1, &fresh)) {
                mine = true;
            } else if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) {
                // Not taken by another program: the folder takes no file.
                if (fd >= 0)
                    dropRecord(fd, lockPath);
                if (why)
                    *why = fresh;
                return false;
            }
        } else if (fd >= 0 && unchanged(name, previous)) {
            if (found)
                found->takenOver << name;
            mine = true;
        } else if (fd >= 0 && !previous.isEmpty() && info.isFile() && !info.isSymLink() && found) {
            found->kept << name;
        }
        if (!mine) {
            if (fd >= 0)
                dropRecord(fd, lockPath);
            continue;
        }
        lock_ = fd;
        path_ = name;
        lockPath_ = lockPath;
        record(kWriting);

        // The other files of killed runs go now, so that none is left for good.
        const QFileInfo stemInfo(stem);
        const QRegularExpression family(QStringLiteral("^\\.") + QRegularExpression::escape(stemInfo.fileName())
                                        + QStringLiteral("(_[0-9]+)?\\.[A-Za-z]+\\.lock$"));
        const QDir folder = stemInfo.dir();
        for (const QString &record : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString otherLock = folder.filePath(record);
            if (!family.match(record).hasMatch() || otherLock == lockPath_)
                continue;
            int other = -1;
            if (lockRecord(otherLock, &other) != Lock::Taken)
                continue;
            const QString left = folder.filePath(record.mid(1, record.size() - 6));
            const QString was = readRecord(other);
            if (unchanged(left, was)) {
                QFile::remove(left);
                if (found)
                    found->removed << left;
            } else if (!was.isEmpty() && QFileInfo(left).isFile() && !QFileInfo(left).isSymLink() && found) {
                found->kept << left;
            }
            dropRecord(other, otherLock);
        }
        return true;
    }
    if (why)
        *why = QStringLiteral("every name from %1 on is taken by another file").arg(QFileInfo(stem + extension).fileName());
    return false;
}

} // namespace tess
