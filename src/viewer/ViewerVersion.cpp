/*
 * Builds the window caption and the about text around one version string, cut from the
 * TESSALINE_VERSION macro.
 */
#include "viewer/ViewerVersion.h"

#include "viewer/ViewerText.h"

#include <QStringList>

namespace vantrel {

QString viewerVersion()
{
    const QStringList parts = QStringLiteral(TESSALINE_VERSION).split(QLatin1Char('.'));
    QStringList out;
    // value() gives an empty string past the end, which reads as 0: "2.5" becomes "2.5.0".
    for (int i = 0; i < 3; ++i)
        out << QString::number(parts.value(i).toInt());
    return out.join(QLatin1Char('.'));
}

QString viewerCaption(const QString &kldPath)
{
    return QStringLiteral("Vantrel - ") + viewerVersion() + QStringLiteral(" - ") + FileNameOnly(kldPath);
}

QString aboutText() { return QStringLiteral("Vantrel Version ") + viewerVersion(); }

} // namespace vantrel
