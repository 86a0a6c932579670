#include "core/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tess {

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

} // namespace tess
