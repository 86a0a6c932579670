#include "estimator/EstimatorNumbers.h"

#include "viewer/ViewerText.h"

#include <QStringList>

namespace zeph {

QString format000(double value)
{
    QString s = QString::number(value, 'f', 3);
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    return s;
}

QString captionVersion()
{
    const QStringList parts = QStringLiteral(TESSALINE_VERSION).split(QLatin1Char('.'));
    const QString major = parts.value(0, QStringLiteral("0"));
    const QString minor = parts.value(1, QStringLiteral("0"));
    const QString revision = parts.value(2, QStringLiteral("0"));
    return major + QLatin1Char('.') + minor + minor + QLatin1Char('.') + revision;
}

QString captionFor(const QString &setupPath)
{
    return QStringLiteral("Zeph Estimator - ") + captionVersion() + QStringLiteral(" - ") +
           vantrel::FileNameOnly(setupPath);
}

} // namespace zeph
