#pragma once

#include "core/Services.h"

#include <QColor>
#include <QImage>

namespace tess {

// The picture turned by an angle (degrees, positive turns clockwise on the screen) about its
// centre, keeping the picture's size: corners turned out of it are cut off, the parts the turned
// picture leaves uncovered take the background colour.
QImage RotatedPicture(const QImage &picture, double angleDegrees, const QColor &background);

// "Keep and Exit" of a rotation: the turned picture `shown` becomes the die picture. The file
// holds it unmirrored (a flip-chip design mirrors it again when it loads); the person is asked
// before the file is replaced and may write a new file instead. False when nothing was kept.
bool KeepRotatedPicture(const Services &sv, const QImage &shown);

} // namespace tess
