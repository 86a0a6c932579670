#pragma once

// A folder turned read-only for a test, as far as renames, removals and new names in it go.
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tess::test {

// A folder that takes no change while it stands (the immutable flag, which only the
// administrator may give); why() says why where it cannot be had.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString &folder)
    {
        fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
            why_ = qt_error_string(errno);
            return;
        }
        flags |= FS_IMMUTABLE_FL;
        if (::ioctl(fd_, FS_IOC_SETFLAGS, &flags) != 0)
            why_ = qt_error_string(errno);
        else
            set_ = true;
    }
    ~ImmutableFolder() { lift(); }
    void lift()
    {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        set_ = false;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    QString why() const { return why_; }

private:
    int fd_ = -1;
    bool set_ = false;
    QString why_;
};

} // namespace tess::test
