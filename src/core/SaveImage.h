#pragma once

#include "core/SaveFile.h"

#include <QBuffer>
#include <QImage>

namespace tess {

// A picture saved in format through the save path: encoded whole in memory first, so that a
// disk that fills up leaves the old file as it was.
inline bool SaveImageFile(const QString &path, const QImage &image, const char *format, QString *why = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) {
        if (why)
            *why = QStringLiteral("The picture cannot be encoded as %1.").arg(QLatin1String(format));
        return false;
    }
    return SaveWholeFile(path, bytes, why);
}

} // namespace tess
