#include "editing/RotateDie.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveImage.h"

#include <QFileInfo>
#include <QPainter>

namespace tess {

QImage RotatedPicture(const QImage &picture, double angle, const QColor &background)
{
    if (picture.isNull())
        return {};
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(picture.width() / 2.0, picture.height() / 2.0);
    p.rotate(angle);
    p.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    p.drawImage(0, 0, picture);
    return out;
}

namespace {

bool writePicture(const Services &sv, const QString &path, const QImage &picture)
{
    const QByteArray format = QFileInfo(path).suffix().toLatin1().toUpper();
    QString why;
    if (!SaveImageFile(path, picture, format.isEmpty() ? "BMP" : format.constData(), &why)) {
        sv.prompter.message(QStringLiteral("The die picture %1 cannot be written: %2").arg(path, why),
                            QStringLiteral("Rotate Die"), MsgIcon::Warning);
        return false;
    }
    return true;
}

} // namespace

bool KeepRotatedPicture(const Services &sv, const QImage &shown)
{
    ProgramState &s = sv.state;
    if (shown.isNull())
        return false;
    s.DiePicture = shown;
    if (s.DiePicFile.isEmpty())
        return true;
    // The file keeps the picture as the design reads it: unmirrored.
    const QImage stored = s.Technology ? shown.mirrored(true, false) : shown;
    const Answer a = sv.prompter.question(
        QStringLiteral("Replace the die picture file %1 with the turned picture?\nNo saves it as a new file.")
            .arg(s.DiePicFile),
        QStringLiteral("Rotate Die"), Buttons::YesNoCancel, MsgIcon::Question);
    if (a == Answer::Yes)
        return writePicture(sv, s.DiePicFile, stored);
    if (a != Answer::No)
        return true; // shown, not stored
    QString path = sv.prompter.saveFile(QStringLiteral("Save Turned Die Picture"), s.DiePicFile,
                                        QStringLiteral("Die bmp|*.bmp|All Files|*.*"));
    if (path.isEmpty())
        return true;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    if (!writePicture(sv, path, stored))
        return false;
    s.DiePicFile = path;
    s.DieFileName = path;
    s.DieDateTime = QFileInfo(path).lastModified();
    return true;
}

} // namespace tess
