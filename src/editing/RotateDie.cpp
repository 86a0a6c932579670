/*
 * Turns the die picture in memory and settles what becomes of its file. KeepRotatedPicture takes
 * the choice from a logged word or from the person, writes the file if the choice asks for it, and
 * changes the program state only after that write, so a failed one leaves the design as it was.
 * RotateKeepWord puts such a choice into text, and ReadRotateKeepWord turns the text back into a
 * choice that can be passed in as `given`.
 */
#include "editing/RotateDie.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/QuotedWords.h"
#include "core/SaveImage.h"

#include <QFileInfo>
#include <QPainter>

namespace tess {

QImage RotatedPicture(const QImage &picture, double angle, const QColor &background)
{
    if (picture.isNull())
        return {};
    // A new QImage holds undefined pixels, so the fill must come before the drawing.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter steps act on the picture last one first: its centre goes to the origin, the picture
    // is turned there, and the centre goes back. Without the two shifts it would turn about its
    // top-left corner.
    p.translate(picture.width() / 2.0, picture.height() / 2.0);
    p.rotate(angle);
    p.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    p.drawImage(0, 0, picture);
    return out;
}

namespace {

bool writePicture(const Services &sv, const QString &path, const QImage &picture)
{
    // The suffix picks the format: die.png gives PNG, and a name without a suffix is written as
    // BMP.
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

QString RotateKeepWord(const RotateKeep &keep)
{
    switch (keep.kind) {
    case RotateKeep::Kind::Replace: return QStringLiteral("Picture=Replace");
    case RotateKeep::Kind::ShownOnly: return QStringLiteral("Picture=None");
    case RotateKeep::Kind::NewFile: break;
    }
    return QStringLiteral("Picture=") + QuotedWord(keep.file);
}

std::optional<RotateKeep> ReadRotateKeepWord(QStringView word)
{
    static const QString name = QStringLiteral("Picture=");
    if (!word.startsWith(name, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView value = word.mid(name.size());
    if (value.compare(QLatin1String("Replace"), Qt::CaseInsensitive) == 0)
        return RotateKeep{RotateKeep::Kind::Replace, {}};
    if (value.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return RotateKeep{RotateKeep::Kind::ShownOnly, {}};
    // A file in double quotes, a doubled quote one quote, and nothing after its closing quote.
    if (value.size() < 2 || value.front() != u'"' || value.back() != u'"')
        return std::nullopt;
    QString file;
    // Walks the text between the outer quotes. A quote there must be followed by a second one that
    // is not the closing quote: "a""b" gives a"b, while "a"" is refused because the pair would use
    // up the closing quote.
    for (qsizetype k = 1; k + 1 < value.size(); ++k) {
        if (value[k] == u'"') {
            if (k + 2 >= value.size() || value[k + 1] != u'"')
                return std::nullopt;
            ++k;
        }
        file.append(value[k]);
    }
    if (file.isEmpty())
        return std::nullopt;
    return RotateKeep{RotateKeep::Kind::NewFile, file};
}

std::optional<RotateKeep> KeepRotatedPicture(const Services &sv, const QImage &shown,
                                             const std::optional<RotateKeep> &given)
{
    ProgramState &s = sv.state;
    using Kind = RotateKeep::Kind;
    if (shown.isNull())
        return std::nullopt;
    if (s.DiePicFile.isEmpty()) {
        if (given && given->kind != Kind::ShownOnly)
            return std::nullopt; // no file to replace or to name anew
        s.DiePicture = shown;
        return RotateKeep{};
    }
    // The file keeps the picture as the design reads it: unmirrored.
    const QImage stored = s.Technology ? shown.mirrored(true, false) : shown;
    // Starts as ShownOnly, so Cancel at the question and an empty path from the save dialog both
    // end with the picture shown and no file written.
    RotateKeep keep;
    if (given) {
        keep = *given;
    } else {
        const Answer a = sv.prompter.question(
            QStringLiteral("Replace the die picture file %1 with the turned picture?\nNo saves it as a new file.")
                .arg(s.DiePicFile),
            QStringLiteral("Rotate Die"), Buttons::YesNoCancel, MsgIcon::Question);
        if (a == Answer::Yes) {
            keep.kind = Kind::Replace;
        } else if (a == Answer::No) {
            QString path = sv.prompter.saveFile(QStringLiteral("Save Turned Die Picture"), s.DiePicFile,
                                                QStringLiteral("Die bmp|*.bmp|All Files|*.*"));
            if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".bmp");
            if (!path.isEmpty())
                keep = RotateKeep{Kind::NewFile, path};
        }
    }
    switch (keep.kind) {
    case Kind::ShownOnly:
        break;
    case Kind::Replace:
        if (!writePicture(sv, s.DiePicFile, stored))
            return std::nullopt;
        break;
    case Kind::NewFile:
        if (!writePicture(sv, keep.file, stored))
            return std::nullopt;
        // The date is read after the write, so it is that of the file just saved.
        s.DiePicFile = keep.file;
        s.DieFileName = keep.file;
        s.DieDateTime = QFileInfo(keep.file).lastModified();
        break;
    }
    // The state takes `shown`, not `stored`: for a flip-chip design the two are mirror images.
    s.DiePicture = shown;
    return keep;
}

} // namespace tess
