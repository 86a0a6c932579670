#pragma once

#include "core/Services.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringView>

#include <optional>

namespace tess {

// The picture turned by an angle (degrees, positive turns clockwise on the screen) about its
// centre, keeping the picture's size: corners turned out of it are cut off, the parts the turned
// picture leaves uncovered take the background colour.
QImage RotatedPicture(const QImage &picture, double angleDegrees, const QColor &background);

// What "Keep and Exit" did with the die picture's file: replaced it with the turned picture,
// wrote the turned picture to a new file (which the design then names), or wrote nothing (the
// turned picture only shown: the question cancelled, or a design without a picture file).
struct RotateKeep {
    enum class Kind { Replace, NewFile, ShownOnly };
    Kind kind = Kind::ShownOnly;
    QString file; // the new file
    bool operator==(const RotateKeep &) const = default;
};
// Its word in the rotation's logged line, after the angle: Picture=Replace, Picture=None or
// Picture="<file>" (a quote in the name doubled); and that word read back (any case but the
// file's), nullopt for any other text.
QString RotateKeepWord(const RotateKeep &keep);
std::optional<RotateKeep> ReadRotateKeepWord(QStringView word);

// "Keep and Exit" of a rotation: the turned picture `shown` becomes the die picture. The file
// holds it unmirrored (a flip-chip design mirrors it again when it loads); the person is asked
// before the file is replaced and may write a new file instead, unless `given` (a line's word)
// says what to do. What was done; nullopt when nothing was kept (a file that could not be
// written, said; or a file to replace that the design has not).
std::optional<RotateKeep> KeepRotatedPicture(const Services &sv, const QImage &shown,
                                             const std::optional<RotateKeep> &given = std::nullopt);

} // namespace tess
