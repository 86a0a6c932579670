#pragma once

#include <QRect>

#include <limits>

namespace tess {

// A window place stored in twips (from Tessaline.ini, possibly written on another machine with
// other screens, or edited by hand) turned into pixels that lie on the available screen area.
// The arithmetic is 64-bit: a stored 2147483647 must not overflow on the way.
// A width or height of 0 or less keeps the window's present size. The whole window is kept on
// the area, or only keepVisible of it (from its top left) where its size is not known yet.
QRect TwipsPlaceOnScreen(qint64 left, qint64 top, qint64 width, qint64 height, int twipsPerPixel,
                         const QRect &available, const QSize &presentSize,
                         const QSize &keepVisible = QSize(std::numeric_limits<int>::max(),
                                                          std::numeric_limits<int>::max()));

// A place in pixels back in twips, saturated to what an int holds.
int PixelsToTwips(qint64 pixels, int twipsPerPixel);

// The area windows may use on the screen holding the point (the primary screen if none does).
QRect AvailableScreenArea(const QPoint &near);

} // namespace tess
