#pragma once

#include "viewer/ViewerText.h"

#include <QString>

namespace zeph {

// "0.000": at least one digit before the point, exactly three after it.
QString format000(double value);
using vantrel::generalDouble;
using vantrel::generalSingle;
// The program's version as the caption shows it: major "." minor twice "." revision.
QString captionVersion();
// "Zeph Estimator - <version> - <file name>"
QString captionFor(const QString &setupPath);

} // namespace zeph
