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

QString general(double value, int digits)
{
    QString s = QString::number(value, 'g', digits);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

} // namespace

QString generalSingle(float value) { return general(double(value), 7); }
QString generalDouble(double value) { return general(value, 15); }

namespace {

bool skippable(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Digits of a whole number in the given base ("&H" and "&O" forms).
double readRadix(const QString &s, qsizetype i, int base)
{
    double v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (skippable(c))
            continue;
        const int d = c.isDigit() ? c.digitValue()
                      : (base == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                          ? c.toUpper().unicode() - 'A' + 10
                          : -1;
        if (d < 0 || d >= base)
            break;
        v = v * base + d;
        any = true;
    }
    return any ? v : 0.0;
}

} // namespace

float TextToNumber(const QString &text)
{
    if (text.isEmpty())
        return 0.0f;
    QString s = text;
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0)
        s[comma] = QLatin1Char('.');

    // Collect the characters of the leading number, blanks skipped wherever they stand.
    std::string num;
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && skippable(s[i]))
            ++i;
    };
    skip();
    if (i + 1 < s.size() && s[i] == QLatin1Char('&')) {
        const QChar k = s[i + 1].toUpper();
        double v = 0;
        if (k == QLatin1Char('H'))
            v = readRadix(s, i + 2, 16);
        else if (k == QLatin1Char('O'))
            v = readRadix(s, i + 2, 8);
        return std::fabs(v) > std::numeric_limits<float>::max() ? 0.0f : float(v);
    }
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        num += char(s[i].unicode());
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
    if (!digits)
        return 0.0f;
    // Optional exponent: E or D, a sign, digits.
    if (i < s.size()) {
        const QChar e = s[i].toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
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
            if (expDigits)
                num += ex;
        }
    }
    // from_chars takes no leading "+" and reads "." whatever the locale.
    const char *first = num.data() + (num.front() == '+' ? 1 : 0);
    double v = 0;
    const auto [end, ec] = std::from_chars(first, num.data() + num.size(), v);
    if (ec != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return 0.0f;
    return float(v);
}

float TextToNumber(QStringView text)
{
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
    return info.exists() && info.isFile() && !info.isHidden();
}

QString FileNameOnly(const QString &path)
{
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
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOfSystemPath(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace vantrel
