#pragma once

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tess {

// One character of a text, whether it is held as UTF-16 or as Latin-1 bytes.
inline char16_t TextUnit(char16_t c) { return c; }
inline char16_t TextUnit(char c) { return uchar(c); }

// A decimal text of an optional "-", digits with at most one ".", and an optional exponent
// ("e", a sign, digits), read to the double from_chars gives it, where the result is one exact
// product or quotient: at most 15 significant digits and a power of ten up to 22 are exact in
// a double, so one rounded operation is the correctly rounded value. False for any other text,
// which from_chars reads.
inline bool ExactDecimal(const char *first, const char *last, double &value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto digitAt = [last](const char *q) { return q != last && *q >= '0' && *q <= '9'; };
    const char *p = first;
    const bool negative = p != last && *p == '-';
    p += negative;
    // Digits wrap past 19 (unsigned, so defined); such a text has too many to be taken here.
    std::uint64_t mantissa = 0;
    const char *const whole = p;
    while (p != last && *p == '0')
        ++p;
    const char *significant = p;
    for (; digitAt(p); ++p)
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    qsizetype digits = p - significant;
    bool any = p != whole;
    int scale = 0;
    if (p != last && *p == '.') {
        const char *const fraction = ++p;
        if (digits == 0)
            while (p != last && *p == '0')
                ++p;
        significant = p;
        for (; digitAt(p); ++p)
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
        digits += p - significant;
        any = any || p != fraction;
        if (p - fraction > 22)
            return false;
        scale = -int(p - fraction);
    }
    if (digits > 15)
        return false;
    if (!any)
        return false;
    if (p != last) {
        if (*p != 'e' && *p != 'E')
            return false;
        ++p;
        const bool down = p != last && *p == '-';
        p += (p != last && (*p == '-' || *p == '+'));
        if (p == last)
            return false;
        int e = 0;
        for (; p != last && *p >= '0' && *p <= '9'; ++p) {
            e = e * 10 + (*p - '0');
            if (e > 1000)
                return false;
        }
        if (p != last)
            return false;
        scale += down ? -e : e;
    }
    if (scale < -22 || scale > 22)
        return false;
    double v = double(mantissa);
    v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
    value = negative ? -v : v;
    return true;
}

// A number read into a buffer, as every number reader of the programs gives it: in double,
// then 0 for anything from_chars refuses or beyond a single's range.
inline float NumberValue(const char *first, const char *last)
{
    double value = 0.0;
    if (ExactDecimal(first, last, value))
        return std::fabs(value) > double(std::numeric_limits<float>::max()) ? 0.0f : float(value);
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0.0f;
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

// A text that is one number and nothing else, as files write numbers: an optional sign, digits
// with at most one ".", an optional exponent after "E" or "D" with a sign and its digits. Read
// without the number readers' general work (blanks and commas skipped, radix forms, text after
// the number), to the value they give it. False for any other text, which the general way takes.
template <typename Ch>
bool ReadWholeNumber(const Ch *t, qsizetype n, float &value)
{
    char buf[48];
    if (n == 0 || n > qsizetype(sizeof buf))
        return false;
    const auto d = [t](qsizetype i) { return TextUnit(t[i]); };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    std::size_t k = 0;
    if (d(0) == u'-' || d(0) == u'+') {
        if (d(0) == u'-')
            buf[k++] = '-';
        ++i;
    }
    const std::size_t firstDigit = k;
    while (i < n && digit(d(i)))
        buf[k++] = char(d(i++));
    bool digits = k > firstDigit;
    if (i < n && d(i) == u'.') {
        buf[k++] = '.';
        ++i;
        const qsizetype fraction = i;
        while (i < n && digit(d(i)))
            buf[k++] = char(d(i++));
        digits = digits || i > fraction;
    }
    if (!digits)
        return false;
    if (i < n && (d(i) == u'e' || d(i) == u'E' || d(i) == u'd' || d(i) == u'D')) {
        buf[k++] = 'e';
        ++i;
        if (i < n && (d(i) == u'-' || d(i) == u'+'))
            buf[k++] = char(d(i++));
        const qsizetype expDigits = i;
        while (i < n && digit(d(i)))
            buf[k++] = char(d(i++));
        if (i == expDigits)
            return false;
    }
    if (i != n)
        return false;
    value = NumberValue(buf, buf + k);
    return true;
}

} // namespace tess
