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

// What a text holds as a number. TextToNumber reads the number a text begins with, and 0 alike
// for a text that begins with none (a word, an empty text) and for a number past a single's
// range; a number is a text that holds one number and nothing but blanks besides, "," or "." as
// its decimal point.
enum class NumberText { Number, NotANumber, TooLarge };
NumberText numberTextOf(QStringView text);
// The number of a text as TextToNumber reads it, or nothing where the text is no number a single
// can hold.
std::optional<float> numberOf(QStringView text);
std::optional<float> numberOf(QLatin1StringView text);
// How a text that holds no number is said: `"abc", which is not a number`.
QString notANumber(const QString &text, NumberText kind);

} // namespace zeph
