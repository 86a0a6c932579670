#pragma once

// A folder whose disk fills up under a save, two ways: the save path's seam, which runs the
// writes into the folder out of room (half the first, nothing after), and a small tmpfs
// mounted on the folder and really filled, where the test may mount one (root).

#include "core/SaveFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace tess::test {

enum class DiskKind { Seam, Tmpfs };

inline std::string diskName(DiskKind k) { return k == DiskKind::Seam ? "Seam" : "Tmpfs"; }

class FullDisk {
public:
    explicit FullDisk(DiskKind kind, const char *size = "1m") : kind_(kind)
    {
        if (!dir_.isValid()) {
            unusable_ = QStringLiteral("no temporary folder");
            return;
        }
        if (kind_ == DiskKind::Tmpfs) {
            const QByteArray where = QFile::encodeName(dir_.path());
            const std::string options = std::string("size=") + size;
            if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
                unusable_ = QStringLiteral("a tmpfs cannot be mounted here (%1)").arg(qt_error_string(errno));
            else
                mounted_ = true;
        }
    }
    ~FullDisk()
    {
        SetSaveFault({});
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Why this disk cannot be had here (empty when it can): the test skips.
    QString unusable() const { return unusable_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Writes a file as it was before the disk filled up.
    bool put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
    }

    // From here on the disk is full: the tmpfs down to its last byte (but room bytes, for a
    // file a test wants written), with the seam the next write into the folder stops half way
    // and later ones fail (with atFlush, the flush to disk fails instead).
    void fill(bool atFlush = false, qint64 room = 0)
    {
        if (kind_ == DiskKind::Seam) {
            SetSaveFault({dir_.path(), atFlush ? 0 : 1, atFlush, ENOSPC});
            return;
        }
        QFile filler(QDir(dir_.path()).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {
        }
        if (room > 0)
            filler.resize(qMax<qint64>(0, filler.size() - room));
        filler.close();
    }

    // Room again, for the checks after the writer ran.
    void empty()
    {
        SetSaveFault({});
        QFile::remove(QDir(dir_.path()).filePath(QStringLiteral(".filler")));
    }

    // The folder's files but the filler.
    QStringList files() const
    {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private:
    DiskKind kind_;
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString unusable_;
};

} // namespace tess::test
