#pragma once

#include <QByteArray>
#include <QString>

namespace tess::e2e {

// A pin list of pins around a 10 mm die, as a tool exports a large one.
inline QByteArray pinsAroundADie(int pins)
{
    QByteArray out = "Component  U1\r\nPart  BIG\r\nDie Width  10000\r\nDie Height  10000\r\nOrigin  Center\r\n"
                     "Pin  Height  Width  X  Y  PkgPin  Type  Net  Shape\r\n";
    const int perSide = pins / 4;
    for (int i = 0; i < pins; ++i) {
        const int side = i / perSide;
        const double along = -4900 + 9800.0 * (i % perSide) / perSide;
        const double x = side == 0 ? -4950 : side == 2 ? 4950 : along;
        const double y = side == 1 ? -4950 : side == 3 ? 4950 : along;
        out += QStringLiteral("%1  20  20  %2  %3  P%1  SIGNAL  N%1  Rectangle\r\n").arg(i + 1).arg(x).arg(y).toLatin1();
    }
    return out;
}

} // namespace tess::e2e
