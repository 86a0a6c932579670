#pragma once

#include "viewer/ViewerText.h"

#include <QString>

#include <optional>

namespace zeph {

// "0.000": at least one digit before the point, exactly three after it.
QString format000(double value);
using vantrel::generalDouble;
using vantrel::generalSingle;
// The program's version as the caption shows it: major "." minor twice "." revision.
QString captionVersion();
// "Zeph Estimator - <version> - <file name>"
QString captionFor(const QString &setupPath);

// What a text holds as TextToNumber reads it: TextToNumber gives 0 alike for a text that does
// not begin with a number (a word, an empty text) and for a number past a single's range.
enum class NumberText { Number, NotANumber, TooLarge };
NumberText numberTextOf(QStringView text);
// The number of a text as TextToNumber reads it, or nothing where the text holds none a single
// can take.
std::optional<float> numberOf(QStringView text);
std::optional<float> numberOf(QLatin1StringView text);
// How a text that holds no number is said: `"abc", which is not a number`.
QString notANumber(const QString &text, NumberText kind);

} // namespace zeph
