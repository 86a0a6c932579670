#pragma once

#include <QString>

namespace zeph {

// "0.000": at least one digit before the point, exactly three after it.
QString format000(double value);
// The general text form of a single: up to 7 significant digits, no trailing zeros.
QString generalSingle(float value);
// The same for a double, up to 15 significant digits.
QString generalDouble(double value);
// The program's version as the caption shows it: major "." minor twice "." revision.
QString captionVersion();
// "Zeph Estimator - <version> - <file name>"
QString captionFor(const QString &setupPath);

} // namespace zeph
