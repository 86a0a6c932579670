#include "core/SaveFile.h"

#include <QFileInfo>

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

} // namespace tess
