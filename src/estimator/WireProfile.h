#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>

#include <array>

class QPainter;

namespace zeph {

// The side view of one base-die wire, one stacked-die wire and one stitch wire, in twips from
// the picture's top left corner (y grows downwards).
struct WireProfile {
    static constexpr double Width = 4695;
    static constexpr double Height = 1515;

    std::array<QRectF, 2> Die{QRectF(60, 1200, 1395, 195), QRectF(60, 1020, 975, 195)};
    std::array<QColor, 2> DieColor{QColor(0, 192, 192), QColor(0, 255, 0)};
    std::array<bool, 2> DieEnabled{true, true};
    std::array<QLineF, 3> Bbw{QLineF(1260, 1200, 1260, 1020), QLineF(1260, 1020, 1440, 1020),
                              QLineF(1440, 1020, 2820, 1320)};
    std::array<QLineF, 5> sbw{QLineF(840, 1020, 840, 840), QLineF(840, 840, 1020, 840),
                              QLineF(1020, 840, 4140, 1320), QLineF(840, 720, 1020, 720),
                              QLineF(1020, 840, 1260, 1200)};
    std::array<QLineF, 2> SBP{QLineF(2580, 1320, 3120, 1320), QLineF(3840, 1320, 4380, 1320)};
    std::array<QColor, 3> BbwColor{Qt::black, Qt::black, Qt::black};
    std::array<QColor, 5> sbwColor{Qt::black, Qt::black, Qt::black, Qt::black, Qt::black};
    std::array<QColor, 2> SBPColor{Qt::black, Qt::black};
};

inline const QColor GreyedColor(224, 224, 224);

// Paints the picture; scale is pixels per twip.
void paintWireProfile(QPainter &painter, const WireProfile &profile, double scale);

} // namespace zeph
