#pragma once

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace tess {

// One character of a text, whether it is held as UTF-16 or as Latin-1 bytes.
inline char16_t TextUnit(char16_t c) { return c; }
inline char16_t TextUnit(char c) { return uchar(c); }

// A number read into a buffer, as every number reader of the programs gives it: in double,
// then 0 for anything from_chars refuses or beyond a single's range.
inline float NumberValue(const char *first, const char *last)
{
    double value = 0.0;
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
