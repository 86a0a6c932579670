/*
 * Turns the build's version string into three plain numbers: missing parts become 0 and extra ones
 * are dropped, so "3.05" gives "3.5.0".
 */
#include "mainwin/ProgramVersion.h"

#include <QStringList>

namespace tess {

QString programVersionText()
{
    QStringList parts = QStringLiteral(TESSALINE_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    QStringList out;
    for (int i = 0; i < 3; ++i)
        out << QString::number(parts.at(i).toInt()); // no leading zeros
    return out.join(QLatin1Char('.'));
}

} // namespace tess
