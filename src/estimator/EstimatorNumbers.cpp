/*
 * Judges whether a text holds a number, reads it as a single, and formats numbers and captions for
 * display. A text first goes through the quick whole-number reading; if that declines, scan
 * decides whether it is a number, no number or one too large. Only a text that scan accepts is
 * handed to TextToNumber for its value. numberTextOf follows the same two steps as numberOf, so
 * the reason it gives matches the refusal, and notANumber puts that reason into words.
 */
#include "estimator/EstimatorNumbers.h"

#include "core/WholeNumber.h"
#include "viewer/ViewerText.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zeph {

QString format000(double value)
{
    // Rounding can leave a sign on zero: -0.0004 becomes "-0.000", which is shown as "0.000".
    QString s = QString::number(value, 'f', 3);
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    return s;
}

QString captionVersion()
{
    // A version with fewer than three parts reads "0" for those it lacks.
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

namespace {

bool skippable(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }
bool asciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The scan of vantrel::TextToNumber, step for step, telling why it reads 0 where it does, and
// whether anything but blanks follows the number it reads: a text that holds a number and
// more ("2OO", "1,000.5", "1.5 Ghz") is no number either, though TextToNumber reads its start.
NumberText scan(QString s)
{
    // Only the first comma becomes a decimal point: "2,5" reads as 2.5, while "1,000.5" becomes
    // "1.000.5", stops at its second point and is refused.
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0)
        s[comma] = QLatin1Char('.');
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && skippable(s[i]))
            ++i;
    };
    // Blanks at the end are allowed; anything else left over makes the text no number.
    auto ended = [&] {
        skip();
        return i >= s.size();
    };
    skip();
    // "&H" starts a hexadecimal number and "&O" an octal one: "&H1F" is 31 and "&O17" is 15. A
    // digit outside the base ends the loop and then fails ended(), so "&O18" is refused.
    if (i + 1 < s.size() && s[i] == QLatin1Char('&')) {
        const QChar k = s[i + 1].toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return NumberText::NotANumber;
        // Gathered in a double, so a long run of digits grows past the single range and is
        // reported as too large instead of wrapping round.
        double v = 0;
        bool any = false;
        for (i += 2; i < s.size(); ++i) {
            const QChar c = s[i];
            if (skippable(c))
                continue;
            const int d = asciiDigit(c) ? c.unicode() - '0'
                          : (base == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            any = true;
        }
        if (!any || !ended())
            return NumberText::NotANumber;
        return std::fabs(v) > std::numeric_limits<float>::max() ? NumberText::TooLarge : NumberText::Number;
    }
    // The number is rebuilt without blanks and without a leading plus, neither of which
    // std::from_chars accepts.
    std::string num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (;; ++i) {
        // Blanks between digits are passed over, so "1 000" reads as 1000.
        skip();
        if (i >= s.size())
            break;
        const QChar c = s[i];
        if (asciiDigit(c)) {
            num += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is not enough, though "5." and ".5" both pass.
    if (!digits)
        return NumberText::NotANumber;
    bool downward = false;
    // D marks an exponent as E does, and both are written as e for std::from_chars: "1.5D3" is
    // 1500.
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        std::string ex = "e";
        while (j < s.size() && skippable(s[j]))
            ++j;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ex += char(s[j++].unicode());
        bool expDigits = false;
        for (; j < s.size(); ++j) {
            if (skippable(s[j]))
                continue;
            if (!asciiDigit(s[j]))
                break;
            ex += char(s[j].unicode());
            expDigits = true;
        }
        // i moves past the exponent only when it has digits. In "5E" it stays on the letter, so
        // ended() refuses the text.
        if (expDigits) {
            num += ex;
            downward = ex.size() > 1 && ex[1] == '-';
            i = j;
        }
    }
    if (!ended())
        return NumberText::NotANumber;
    double v = 0;
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    // The same error code covers both ends of the double range, so the sign of the exponent tells
    // them apart: "1E-400" counts as a number, "1E400" as too large.
    if (ec == std::errc::result_out_of_range)
        return downward ? NumberText::Number : NumberText::TooLarge; // too small reads 0, rightly
    // A value that fits a double may still exceed a single, such as 1E39.
    if (ec != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return NumberText::TooLarge;
    return NumberText::Number;
}

// A whole number text that reads 0 is a zero unless a digit of its mantissa is not: then it
// was past the range of a double or a single.
template <typename Ch>
bool zeroMantissa(const Ch *t, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = tess::TextUnit(t[i]);
        // Digits of the exponent don't count: "0E5" is a true zero.
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D')
            break;
        if (c >= u'1' && c <= u'9')
            return false;
    }
    return true;
}

// Files write their numbers whole: those are taken without the general scan.
template <typename Ch>
std::optional<float> wholeNumberOf(const Ch *t, qsizetype n)
{
    float value = 0.0f;
    // A zero from a mantissa that is not zero is left to scan, which tells "1E-50", a number too
    // small to hold, from "1E50", one too large.
    if (tess::ReadWholeNumber(t, n, value) && (value != 0.0f || zeroMantissa(t, n)))
        return value;
    return std::nullopt;
}

} // namespace

NumberText numberTextOf(QStringView text)
{
    if (wholeNumberOf(text.utf16(), text.size()))
        return NumberText::Number;
    return scan(text.toString());
}

std::optional<float> numberOf(QStringView text)
{
    if (const auto whole = wholeNumberOf(text.utf16(), text.size()))
        return whole;
    // Both kinds of refusal give an empty result; numberTextOf on the same text tells which it
    // was.
    if (scan(text.toString()) != NumberText::Number)
        return std::nullopt;
    return vantrel::TextToNumber(text);
}

// The quick reading works on the Latin-1 bytes directly, and a QString is made only when scan is
// needed.
std::optional<float> numberOf(QLatin1StringView text)
{
    if (const auto whole = wholeNumberOf(text.latin1(), text.size()))
        return whole;
    if (scan(text.toString()) != NumberText::Number)
        return std::nullopt;
    return vantrel::TextToNumber(text);
}

// Meant for a text already refused: any kind but TooLarge, even Number, gets the "not a number"
// wording.
QString notANumber(const QString &text, NumberText kind)
{
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    return kind == NumberText::TooLarge ? quoted + QStringLiteral(", a number too large")
                                        : quoted + QStringLiteral(", which is not a number");
}

} // namespace zeph
