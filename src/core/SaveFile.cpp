#include "core/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace tess {

namespace {

// The test fault: a plain copy under a lock, looked at once per write.
std::mutex faultLock;
SaveFault fault;
QString faultFolderReached; // the folder as its links lead to it: where a set stages its files
int faultWritesSeen = 0;

enum class Fault { None, Half, All };

Fault faultFor(const QString &path, bool flush)
{
    std::lock_guard<std::mutex> lock(faultLock);
    if (fault.nthWrite <= 0 && !fault.atFlush)
        return Fault::None;
    if (!fault.folder.isEmpty()) {
        const QString whole = QFileInfo(path).absoluteFilePath();
        if (!whole.startsWith(fault.folder + QLatin1Char('/'))
            && (faultFolderReached.isEmpty() || !whole.startsWith(faultFolderReached + QLatin1Char('/'))))
            return Fault::None;
    }
    if (flush)
        return fault.atFlush ? Fault::All : Fault::None;
    if (fault.atFlush)
        return Fault::None;
    ++faultWritesSeen;
    return faultWritesSeen < fault.nthWrite ? Fault::None : faultWritesSeen == fault.nthWrite ? Fault::Half : Fault::All;
}

int faultError()
{
    std::lock_guard<std::mutex> lock(faultLock);
    return fault.error;
}

// One write(2) of the save path, or the test fault in its place.
ssize_t writeSome(const QString &path, int fd, const char *data, size_t size)
{
    switch (faultFor(path, false)) {
    case Fault::None: return ::write(fd, data, size);
    case Fault::Half:
        if (::write(fd, data, size / 2) < 0)
            return -1;
        break;
    case Fault::All: break;
    }
    errno = faultError();
    return -1;
}

// Every byte or the errno of the write that stopped short.
int writeAll(const QString &path, int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = writeSome(path, fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno ? errno : EIO;
        }
        if (n == 0)
            return EIO;
        data += n;
        left -= n;
    }
    return 0;
}

int flushToDisk(const QString &path, int fd)
{
    if (faultFor(path, true) != Fault::None)
        return faultError();
    if (::fdatasync(fd) == 0)
        return 0;
    // A file system that keeps nothing to flush is no failure.
    return errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
}

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

std::mutex unwrittenLock;
QStringList unwritten;

bool failed(const QString &path, QString *why, const QString &text)
{
    tell(why, text);
    NoteUnwrittenFile(path);
    return false;
}

// The new file of a save as the old one was: the owner and group first (a change of owner
// clears set-user-ID and set-group-ID), then every mode bit. What this process may not give
// (another owner, a group it is not in) stays its own, as an editor's save leaves it.
void keepModeAndOwner(const QString &path, int fd)
{
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return; // a new file: the umask decides
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Not ours to give: the saver's group stays.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // The file is whole either way; its mode is the umask's.
    }
}

} // namespace

bool SaveFile::open(OpenMode mode)
{
    const QFileInfo target(fileName()); // follows links: a link to a device is refused too
    if (target.exists() && !target.isFile()) {
        setErrorString(target.isDir() ? QStringLiteral("%1 is a folder.").arg(fileName())
                                      : QStringLiteral("%1 is not a regular file.").arg(fileName()));
        return false;
    }
    return QSaveFile::open(mode);
}

bool SaveFile::canWrite(const QString &path)
{
    const QFileInfo target(path);
    if (path.isEmpty() || (target.exists() && !target.isFile()))
        return false;
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    const long longest = pathconf(QFile::encodeName(folder.absoluteFilePath()).constData(), _PC_NAME_MAX);
    return QFile::encodeName(target.fileName()).size() <= (longest > 0 ? longest : 255);
}

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *why)
{
    SaveFile file(path);
    // Unbuffered: the bytes go straight to write(2), where a short write shows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, why, file.errorString());
    int error = writeAll(path, file.handle(), bytes);
    if (!error)
        error = flushToDisk(path, file.handle());
    if (error) {
        file.cancelWriting(); // the temporary file goes; the old one is not touched
        return failed(path, why, qt_error_string(error));
    }
    keepModeAndOwner(path, file.handle());
    errno = 0;
    if (!file.commit()) {
        const int err = errno;
        QString text = file.errorString();
        if ((text.isEmpty() || text == QLatin1String("Unknown error")) && err)
            text = qt_error_string(err);
        return failed(path, why, text);
    }
    return true;
}

bool AppendWhole(QFile &file, const QByteArray &bytes, QString *why)
{
    const int fd = file.handle();
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const int error = writeAll(file.fileName(), fd, bytes);
    if (!error)
        return true;
    if (before >= 0 && ::ftruncate(fd, before) != 0) {
        // The write's reason is the one to tell.
    }
    return failed(file.fileName(), why, qt_error_string(error));
}

bool WriteStagedFile(int fd, const QString &staged, const QString &target, const QByteArray &bytes, QString *why)
{
    int error = writeAll(staged, fd, bytes);
    if (!error)
        error = flushToDisk(staged, fd);
    if (error) {
        tell(why, qt_error_string(error));
        return false;
    }
    keepModeAndOwner(target, fd);
    return true;
}

bool CreateFreshFile(QFile &file, const QString &stem, const QString &extension, int numbers, QString *why)
{
    for (int number = 1; number <= numbers; ++number) {
        const QString path = stem + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + extension;
        file.setFileName(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return failed(path, why, file.errorString());
    }
    file.setFileName(stem + extension);
    return failed(file.fileName(), why,
                  QStringLiteral("every name from %1 on is taken by another file").arg(QFileInfo(file).fileName()));
}

void NoteUnwrittenFile(const QString &path)
{
    const QString whole = QFileInfo(path).absoluteFilePath();
    std::lock_guard<std::mutex> lock(unwrittenLock);
    unwritten << whole;
}

QStringList UnwrittenFiles()
{
    std::lock_guard<std::mutex> lock(unwrittenLock);
    return unwritten;
}

void SetSaveFault(const SaveFault &set)
{
    std::lock_guard<std::mutex> lock(faultLock);
    fault = set;
    if (!fault.folder.isEmpty())
        fault.folder = QFileInfo(fault.folder).absoluteFilePath();
    faultFolderReached = fault.folder.isEmpty() ? QString() : QFileInfo(fault.folder).canonicalFilePath();
    faultWritesSeen = 0;
}

} // namespace tess
