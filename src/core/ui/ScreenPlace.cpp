/*
 * Converts window places between twips and pixels and bounds them on the way. TwipsPlaceOnScreen
 * shrinks the size to the area, then shifts the corner until the required part fits.
 * AvailableScreenArea can supply that area; its invalid rectangle, given when there is no screen,
 * selects the branch that only limits the coordinates.
 */
#include "core/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace tess {

QRect TwipsPlaceOnScreen(qint64 left, qint64 top, qint64 width, qint64 height, int twipsPerPixel,
                         const QRect &available, const QSize &presentSize, const QSize &keepVisible)
{
    const qint64 t = std::max(1, twipsPerPixel);
    QSize size = presentSize;
    if (width > 0 && height > 0)
        size = QSize(int(std::min<qint64>(width / t, std::numeric_limits<int>::max())),
                     int(std::min<qint64>(height / t, std::numeric_limits<int>::max())));
    if (!available.isValid())
        return QRect(QPoint(int(std::clamp<qint64>(left / t, -100000, 100000)),
                            int(std::clamp<qint64>(top / t, -100000, 100000))),
                     size);
    size = size.boundedTo(available.size());
    const QSize kept = size.boundedTo(keepVisible);
    // kept is no larger than the area, so the upper bound does not fall below the lower. On an
    // area from 0, 1920 wide, a window of 800 kept whole stops at 1120, or at 1760 with 160 kept.
    const qint64 x = std::clamp<qint64>(left / t, available.left(),
                                        qint64(available.left()) + available.width() - kept.width());
    const qint64 y = std::clamp<qint64>(top / t, available.top(),
                                        qint64(available.top()) + available.height() - kept.height());
    return QRect(QPoint(int(x), int(y)), size);
}

int PixelsToTwips(qint64 pixels, int twipsPerPixel)
{
    // At 15 twips per pixel, 200,000,000 pixels make 3,000,000,000, which is returned as
    // 2147483647.
    const qint64 twips = pixels * std::max(1, twipsPerPixel);
    return int(std::clamp<qint64>(twips, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QRect AvailableScreenArea(const QPoint &near)
{
    QScreen *screen = QGuiApplication::screenAt(near);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace tess
