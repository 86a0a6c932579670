#pragma once

#include "core/SaveFile.h"

#include <QBuffer>
#include <QImage>

namespace tess {

// A picture encoded whole in memory in format, so that a disk that fills up while it is saved
// leaves the old file as it was.
inline bool EncodeImage(const QImage &image, const char *format, QByteArray &bytes, QString *why = nullptr)
{
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) {
        if (why)
            *why = QStringLiteral("The picture cannot be encoded as %1.").arg(QLatin1String(format));
        return false;
    }
    return true;
}

// A picture saved in format through the save path.
inline bool SaveImageFile(const QString &path, const QImage &image, const char *format, QString *why = nullptr)
{
    QByteArray bytes;
    return EncodeImage(image, format, bytes, why) && SaveWholeFile(path, bytes, why);
}

} // namespace tess
