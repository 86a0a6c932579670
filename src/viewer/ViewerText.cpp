// Text and file helpers shared by the viewer and the estimator.
#include "viewer/ViewerText.h"

#include "core/WholeNumber.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <string>

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// Qt's 'g' form turns to an exponent with a small e when the digits run out: 12345678 at 7 digits
// comes as 1.234568e+07 and leaves as 1.234568E+07.
QString general(double value, int digits)
{
    QString s = QString::number(value, 'g', digits);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

} // namespace

// Seven digits hide what widening to double brings out: 0.1f gives "0.1", not 0.10000000149.
QString generalSingle(float value) { return general(double(value), 7); }
QString generalDouble(double value) { return general(value, 15); }

namespace {

// A carriage return is not among them, so it ends a number.
bool skippable(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

} // namespace

// Gathers the characters of the number into a plain ASCII string, converts that in double, then
// checks the range of a single. The result starts as 0 and NotANumber, which is what the early
// returns hand back. When text is left over, value still holds the number read so far and only
// kind tells the difference.
NumberScan ScanNumber(const QString &text)
{
    NumberScan r;
    QString s = text;
    // Only the first comma changes: "1,000.5" becomes "1.000.5", reading stops at the second
    // point, and the result is 1 with NotANumber.
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0)
        s[comma] = QLatin1Char('.');

    // The characters of the leading number, blanks skipped wherever they stand.
    std::string num;
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && skippable(s[i]))
            ++i;
    };
    // Blanks after the number do not count as leftover text.
    auto ended = [&] {
        skip();
        return i >= s.size();
    };
    skip();
    if (i + 1 < s.size() && s[i] == QLatin1Char('&')) {
        // A whole number in base 16 ("&H") or 8 ("&O").
        const QChar k = s[i + 1].toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return r;
        double v = 0;
        bool any = false;
        for (i += 2; i < s.size(); ++i) {
            const QChar c = s[i];
            if (skippable(c))
                continue;
            const int d = c.isDigit() ? c.digitValue()
                          : (base == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
            // A digit outside the base ends the number: "&O17" is 15, while "&O18" gives 1 and
            // NotANumber.
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            any = true;
        }
        if (!any)
            return r;
        const bool whole = ended();
        // A long run of digits can take v to infinity, which this test catches too; value then
        // stays 0.
        if (std::fabs(v) > std::numeric_limits<float>::max()) {
            r.kind = whole ? NumberScan::TooLarge : NumberScan::NotANumber;
            return r;
        }
        r.value = float(v);
        r.kind = whole ? NumberScan::Number : NumberScan::NotANumber;
        return r;
    }
    // The plus is passed over but not copied, because from_chars takes only a minus in front.
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (;; ++i) {
        skip();
        if (i >= s.size())
            break;
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number.
    if (!digits)
        return r;
    // Optional exponent: E or D, a sign, digits.
    bool downward = false;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        // The exponent is read with its own index, and i moves on only once a digit is found. So
        // "1.5E" stays 1.5 with the E left over, which makes it NotANumber, while "1D3" becomes
        // "1e3", or 1000.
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
            if (!(s[j].isDigit() && s[j].unicode() < 128))
                break;
            ex += char(s[j].unicode());
            expDigits = true;
        }
        if (expDigits) {
            num += ex;
            // from_chars reports too large and too small with the same error, so the exponent's
            // sign is kept to tell them apart: 1E-400 is a Number of 0, 1E400 is TooLarge.
            downward = ex.size() > 1 && ex[1] == '-';
            i = j;
        }
    }
    const bool whole = ended();
    // from_chars reads "." whatever the locale.
    double v = 0;
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to tell from 0 reads 0, rightly; too large does not.
        r.kind = !whole ? NumberScan::NotANumber : downward ? NumberScan::Number : NumberScan::TooLarge;
        return r;
    }
    // 1E39 fits a double but not a single, so it ends here with value 0.
    if (ec != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        r.kind = whole ? NumberScan::TooLarge : NumberScan::NotANumber;
        return r;
    }
    r.value = float(v);
    r.kind = whole ? NumberScan::Number : NumberScan::NotANumber;
    return r;
}

float TextToNumber(const QString &text)
{
    if (text.isEmpty())
        return 0.0f;
    return ScanNumber(text).value;
}

float TextToNumber(QStringView text)
{
    // Whole numbers take the short way; whatever ReadWholeNumber turns down is copied into a
    // QString for the full scan.
    float whole = 0.0f;
    if (tess::ReadWholeNumber(text.utf16(), text.size(), whole))
        return whole;
    return TextToNumber(text.toString());
}

float TextToNumber(QLatin1StringView text)
{
    float whole = 0.0f;
    if (tess::ReadWholeNumber(text.latin1(), text.size(), whole))
        return whole;
    return TextToNumber(text.toString());
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // On Unix systems a name that starts with a dot is hidden, so such a file counts as absent.
    return info.exists() && info.isFile() && !info.isHidden();
}

QString FileNameOnly(const QString &path)
{
    // The later of the two separators wins, so paths that mix them are cut at the right place; -1
    // means neither was found.
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? path : path.mid(at + 1);
}

QString PathOnly(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? QString() : path.left(at + 1);
}

QString NameOfSystemPath(const QString &path)
{
    // Without a "/" the index is -1, and adding 1 makes it 0: the whole path is the name, and the
    // folder below comes out empty.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOfSystemPath(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace vantrel
