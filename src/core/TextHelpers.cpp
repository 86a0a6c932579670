/*
 * Reads numbers out of text and writes them back, cuts record lines into fields, and splits,
 * completes, compares and searches file paths. NumberChars filters the raw characters one at a
 * time, and readDecimal copies the number it finds there into a NumberBuffer, whose characters
 * then go to a conversion; TextToNumber, NumberTextBeyondFloat and TextHoldsNumber all build on
 * these. FormatNumber and FormatDouble go the other way through a string of decimal digits, so
 * that rounding works on digits and not on binary values. FileExists and FindFileInTree match
 * names through MatchesWildcard. Nothing here keeps state between calls.
 */
#include "core/TextHelpers.h"

#include "core/Prompter.h"
#include "core/WholeNumber.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tess {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of a text as the number reader sees them: blanks, TABs and line feeds left
// out, anything beyond ASCII as a character no number holds, the first "," as ".".
template <typename Ch>
class NumberChars {
public:
    // Skips at once, so that peek() is valid before the first next(). The text is not copied and
    // must outlive the reader.
    NumberChars(const Ch *d, qsizetype n) : d_(d), n_(n) { skip(); }
    bool atEnd() const { return i_ >= n_; }
    char peek() const { return current_; }
    void next()
    {
        ++i_;
        skip();
    }

private:
    void skip()
    {
        // Blanks are dropped inside a number too: "1 000" reads as 1000.
        while (i_ < n_ && (TextUnit(d_[i_]) == u' ' || TextUnit(d_[i_]) == u'\t' || TextUnit(d_[i_]) == u'\n'))
            ++i_;
        if (i_ >= n_) {
            // Past the end peek() gives 0, which is no digit, sign or letter, so callers may peek
            // and even call next() there without asking atEnd().
            current_ = 0;
            return;
        }
        const char16_t u = TextUnit(d_[i_]);
        current_ = u < 128 ? char(u) : '\x7f';
        // Only the first comma is a decimal point. In "1,5,2" the second one stays a comma, which
        // ends the number at 1.5.
        if (current_ == ',' && !commaSeen_) {
            commaSeen_ = true;
            current_ = '.';
        }
    }

    const Ch *d_;
    qsizetype n_;
    qsizetype i_ = 0;
    char current_ = 0;
    bool commaSeen_ = false;
};

// "&H1F" / "&O17": a whole number in base 16 or 8. Up to 32 bits; more reads 0.
template <typename Ch>
float readRadixNumber(NumberChars<Ch> &c, int base)
{
    quint64 value = 0;
    bool any = false;
    for (; !c.atEnd(); c.next()) {
        const char ch = c.peek();
        int d;
        if (isDigit(ch))
            d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            break;
        // In base 8 the digits 8 and 9 end the number, so "&O18" gives 1.
        if (d >= base)
            break;
        // The limit is checked after each digit, so the value before this step fits 32 bits and
        // the 64-bit product cannot overflow.
        value = value * quint64(base) + quint64(d);
        if (value > 0xFFFFFFFFull)
            return 0.0f;
        any = true;
    }
    // A float holds 24 bits exactly, so larger values are rounded: "&HFFFFFFFF" gives 4294967296.
    return any ? float(value) : 0.0f;
}

// The characters of a number for from_chars: on the stack while they are few.
class NumberBuffer {
public:
    void push(char c)
    {
        // The 65th character moves everything to the heap string. From then on heap_ is never
        // empty, and data() uses that to tell which store holds the characters.
        if (!heap_.empty() || n_ == sizeof stack_) {
            if (heap_.empty())
                heap_.assign(stack_, n_);
            heap_.push_back(c);
        } else {
            stack_[n_] = c;
        }
        ++n_;
    }
    // There is no closing zero: use it together with size(), and only until the next push(), which
    // may move the characters.
    const char *data() const { return heap_.empty() ? stack_ : heap_.data(); }
    std::size_t size() const { return n_; }

private:
    char stack_[64];
    std::size_t n_ = 0;
    std::string heap_;
};

} // namespace

namespace {

// The leading decimal number of the characters, in the form from_chars reads; false when
// they start with none.
template <typename Ch>
bool readDecimal(NumberChars<Ch> &c, NumberBuffer &num)
{
    // A "+" is read but not stored, because from_chars accepts no leading plus sign.
    if (c.peek() == '+' || c.peek() == '-') {
        if (c.peek() == '-')
            num.push('-');
        c.next();
    }
    // At least one digit is required on either side of the point: "5." and ".5" are numbers, "."
    // and "-" are none.
    bool digits = false;
    bool dot = false;
    for (; !c.atEnd(); c.next()) {
        const char ch = c.peek();
        if (isDigit(ch)) {
            digits = true;
            num.push(ch);
        } else if (ch == '.' && !dot) {
            dot = true;
            num.push('.');
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    const char e = c.peek();
    // "D" counts as an exponent letter like "E", but is stored as "e", the one from_chars knows.
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        c.next();
        char sign = 0;
        if (c.peek() == '+' || c.peek() == '-') {
            sign = c.peek();
            c.next();
        }
        // The exponent is stored only once a digit is certain, so "5 dogs" still reads 5 and "2e+"
        // reads 2.
        if (isDigit(c.peek())) {
            num.push('e');
            if (sign)
                num.push(sign);
            for (; isDigit(c.peek()); c.next())
                num.push(c.peek());
        }
    }
    return true;
}

template <typename Ch>
float textToNumber(const Ch *d, qsizetype n)
{
    if (n == 0)
        return 0.0f;
    float whole = 0.0f;
    // A text that ReadWholeNumber accepts is answered here; the rest goes through the character
    // reader.
    if (ReadWholeNumber(d, n, whole))
        return whole;

    NumberChars<Ch> c(d, n);
    // The prefix counts only as the very first character: "-&H1F" goes to readDecimal, which finds
    // no digit after the sign, and reads 0.
    if (c.peek() == '&') {
        c.next();
        if (c.atEnd())
            return 0.0f; // a lone "&" is no radix prefix, and no number either
        const char kind = c.peek();
        c.next();
        if (kind == 'H' || kind == 'h')
            return readRadixNumber(c, 16);
        if (kind == 'O' || kind == 'o')
            return readRadixNumber(c, 8);
        return 0.0f;
    }

    NumberBuffer num;
    if (!readDecimal(c, num))
        return 0.0f;
    return NumberValue(num.data(), num.data() + num.size());
}

} // namespace

float TextToNumber(QStringView text) { return textToNumber(text.utf16(), text.size()); }
float TextToNumber(QLatin1StringView text) { return textToNumber(text.latin1(), text.size()); }

bool NumberTextBeyondFloat(QStringView text)
{
    NumberChars<char16_t> c(text.utf16(), text.size());
    NumberBuffer num;
    // A text starting with "&" is never reported as too large, whatever its digits.
    if (text.isEmpty() || c.peek() == '&' || !readDecimal(c, num))
        return false;
    // Parsed as a double so that values just past the float range can still be compared: "1e39" is
    // an ordinary double, yet above the largest float, about 3.4e38.
    double value = 0.0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), value, std::chars_format::general);
    if (res.ec == std::errc())
        return std::fabs(value) > double(std::numeric_limits<float>::max());
    // Past the double range: too large unless its exponent is negative (too small reads 0).
    return res.ec == std::errc::result_out_of_range
           && std::string_view(num.data(), num.size()).find("e-") == std::string_view::npos;
}

bool TextHoldsNumber(QStringView text)
{
    NumberChars<char16_t> c(text.utf16(), text.size());
    if (c.peek() == '&') {
        c.next();
        const char kind = c.peek();
        c.next();
        // One valid digit after the prefix is enough. "&HG" and "&O8" hold no number, and a text
        // that ends early gives 0 here, which fails both tests.
        const char d = c.peek();
        if (kind == 'H' || kind == 'h')
            return isDigit(d) || (d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F');
        if (kind == 'O' || kind == 'o')
            return d >= '0' && d <= '7';
        return false;
    }
    NumberBuffer num;
    return readDecimal(c, num);
}

int PrecisionDecimals(const QString &precisionText)
{
    const qsizetype dot = precisionText.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    // Counting stops at the first other character, so "0.00 mm" asks for two decimals and "0.0#"
    // also for two.
    for (qsizetype i = dot + 1; i < precisionText.size(); ++i) {
        const QChar c = precisionText.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

namespace {

// The value cut to `significant` decimal digits, then rounded half away from zero to the
// precision text's decimals.
QString formatSignificant(double value, int significant, const QString &precisionText)
{
    // Infinity and NaN have no digits to work on in the steps below.
    if (!std::isfinite(value))
        return QString();
    const int decimals = PrecisionDecimals(precisionText);

    char buf[64];
    // The scientific form gives exactly `significant` digits, already rounded. The float 2.675 is
    // really about 2.67499995; seven digits make it 2.675000, so "0.00" then gives 2.68 and not
    // 2.67.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, significant - 1);
    if (res.ec != std::errc())
        return QString();
    const std::string sci(buf, res.ptr);
    const std::size_t e = sci.find('e');
    std::string mant;
    for (std::size_t k = 0; k < e; ++k)
        if (sci[k] != '.')
            mant.push_back(sci[k]);
    int exponent = 0;
    // The "+" of the exponent is stepped over because from_chars rejects it; a "-" is left for it
    // to read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);

    // Plain decimal digits: intPart . frac
    const int pointPos = exponent + 1; // digits before the decimal point
    std::string intPart, frac;
    const int m = int(mant.size());
    if (pointPos <= 0) {
        intPart = "0";
        // 0.00125 has the digits 1250000 and exponent -3, so pointPos is -2 and two zeros go in
        // front: "001250000".
        frac = std::string(std::size_t(-pointPos), '0') + mant;
    } else if (pointPos >= m) {
        // The number reaches beyond its kept digits: 1e9 at seven digits has pointPos 10 and gets
        // three zeros added.
        intPart = mant + std::string(std::size_t(pointPos - m), '0');
    } else {
        intPart = mant.substr(0, std::size_t(pointPos));
        frac = mant.substr(std::size_t(pointPos));
    }

    // Round half away from zero (we work on the magnitude).
    const bool roundUp = int(frac.size()) > decimals && frac[std::size_t(decimals)] >= '5';
    // Cuts or pads to the wanted decimals. This must follow the roundUp test, which looks at the
    // first digit cut off here.
    frac.resize(std::size_t(decimals), '0');
    std::string digitsOut = intPart + frac;
    if (roundUp) {
        int k = int(digitsOut.size()) - 1;
        // Nines turn to zeros while the carry moves left. 9.99 with "0.0" is cut to "99", becomes
        // "00" and gets a "1" in front: "100", which is then split into "10.0".
        while (k >= 0 && digitsOut[std::size_t(k)] == '9') {
            digitsOut[std::size_t(k)] = '0';
            --k;
        }
        if (k >= 0)
            ++digitsOut[std::size_t(k)];
        else
            digitsOut.insert(digitsOut.begin(), '1');
    }
    // Counted from the right end, since a carry may have made the whole part one digit longer.
    const std::size_t intLen = digitsOut.size() - std::size_t(decimals);
    std::string out = digitsOut.substr(0, intLen);
    // No leading zeros beyond the one before the point.
    const std::size_t nz = out.find_first_not_of('0');
    out = nz == std::string::npos ? "0" : out.substr(nz);
    if (decimals > 0)
        out += "." + digitsOut.substr(intLen);

    // Judged on the rounded digits, so that -0.04 with "0.0" gives "0.0" without a sign.
    const bool isZero = digitsOut.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !isZero)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace

QString FormatNumber(float value, const QString &precisionText)
{
    // Seven significant digits: the precision a float carries.
    return formatSignificant(double(value), 7, precisionText);
}

QString FormatDouble(double value, const QString &precisionText)
{
    // Fifteen digits are as many as a double keeps for any decimal number, so 0.1 + 0.2 is treated
    // as 0.3.
    return formatSignificant(value, 15, precisionText);
}

QString PlainNumber(double value, int significant)
{
    const QString g = QString::number(value, 'g', significant);
    if (!g.contains(QLatin1Char('e')) || !std::isfinite(value))
        return g;
    // Written out in full: the digits %g keeps, and as many decimals as they reach.
    const double rounded = g.toDouble();
    // Taken from the rounded value, whose leading digit may have moved up. For 0.00001234 at six
    // digits the exponent is -5, which gives ten decimals before the zeros are cut. Zero never
    // gets here, as it is written without an exponent.
    const int exponent = int(std::floor(std::log10(std::fabs(rounded))));
    QString text = QString::number(rounded, 'f', std::max(0, significant - 1 - exponent));
    // Zeros are cut only behind a point; 12345700 must keep its own.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QStringList SplitLine(const QString &line, const QString &delimiter)
{
    // An empty delimiter becomes a null character, which splitViews takes as "do not cut": the
    // whole trimmed line is one field.
    return SplitLine(line, delimiter.isEmpty() ? QChar() : delimiter.at(0));
}

namespace {

template <typename View, typename Ch>
void splitViews(View line, const Ch *d, QChar delimiter, std::vector<View> &fields)
{
    const char16_t blank = u' ';
    const char16_t delim = delimiter.unicode();
    const bool cut = !delimiter.isNull();
    const qsizetype n = line.size();
    fields.clear();
    qsizetype pos = 0;
    qsizetype end = n;
    // Trailing blanks go first, so a line cut at blanks never ends in an empty field.
    while (end > 0 && TextUnit(d[end - 1]) == blank)
        --end;
    for (;;) {
        while (pos < end && TextUnit(d[pos]) == blank)
            ++pos;
        // Reached for an empty line and after a trailing delimiter: "a," gives "a" and an empty
        // field. This is also why there is always at least one field.
        if (pos >= end) {
            fields.emplace_back();
            return;
        }
        qsizetype hit = -1;
        if (cut) {
            for (qsizetype k = pos; k < end; ++k) {
                if (TextUnit(d[k]) == delim) {
                    hit = k;
                    break;
                }
            }
        }
        if (hit < 0) {
            fields.push_back(line.sliced(pos, end - pos));
            return;
        }
        qsizetype tokEnd = hit;
        while (tokEnd > pos && TextUnit(d[tokEnd - 1]) == blank)
            --tokEnd;
        fields.push_back(line.sliced(pos, tokEnd - pos));
        // The next round skips the blanks that follow, which makes a run of blanks one separator
        // when the delimiter is a blank.
        pos = hit + 1;
    }
}

} // namespace

// The fields point into the line's characters, so the text behind the line must outlive them.
void SplitLineViews(QStringView line, QChar delimiter, std::vector<QStringView> &fields)
{
    splitViews(line, line.utf16(), delimiter, fields);
}

void SplitLineViews(QLatin1StringView line, QChar delimiter, std::vector<QLatin1StringView> &fields)
{
    splitViews(line, line.latin1(), delimiter, fields);
}

QStringList SplitLine(const QString &line, QChar delimiter)
{
    const QChar tab = QLatin1Char('\t');
    QString text = line;
    if (delimiter != tab && text.contains(tab))
        text.replace(tab, QLatin1Char(' '));
    std::vector<QStringView> views;
    SplitLineViews(text, delimiter, views);
    QStringList tokens;
    tokens.reserve(qsizetype(views.size()));
    // The views point into the local text, so each is copied out before it goes.
    for (QStringView v : views)
        tokens << v.toString();
    return tokens;
}

namespace {

qsizetype lastSeparator(const QString &path)
{
    // Gives -1 when there is no separator; PathOnly and FileNameOnly add 1, which makes that an
    // empty folder and the whole name.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString PathOnly(const QString &path)
{
    return path.left(lastSeparator(path) + 1);
}

QString FileNameOnly(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString WholePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return path;
    // The current folder is a physical path, so a leading ".." is its parent whatever links
    // lie below; a ".." after a folder name may pass through a link and stays as written.
    QString whole = QDir::currentPath();
    // A folder that was removed has no path: taken as empty it would put the file at the root.
    if (!whole.startsWith(QLatin1Char('/')))
        return QString();
    QStringView rest(path);
    // Only leading "." and ".." parts are resolved: from /home/u, "../x/../f" becomes
    // /home/x/../f.
    for (;;) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QStringView head = slash < 0 ? rest : rest.left(slash);
        if (head != QLatin1String(".") && head != QLatin1String(".."))
            break;
        if (head == QLatin1String("..")) {
            const qsizetype cut = whole.lastIndexOf(QLatin1Char('/'));
            // The parent of a folder directly under the root is the root, and the root is its own
            // parent.
            whole = cut > 0 ? whole.left(cut) : QStringLiteral("/");
        }
        rest = slash < 0 ? QStringView() : rest.mid(slash + 1);
        // Without this, the second slash of ".//../a" would give an empty part and stop the loop
        // before the "..".
        while (rest.startsWith(QLatin1Char('/')))
            rest = rest.mid(1);
    }
    if (!whole.endsWith(QLatin1Char('/')))
        whole += QLatin1Char('/');
    return whole + rest.toString();
}

QChar CapitalAsRead(QChar c)
{
    const QChar up = c.toUpper();
    // The micro sign (0xB5) has a capital beyond 0xFF and so stays, while a character that is
    // already beyond Latin-1 takes its capital.
    return c.unicode() > 0xFF || up.unicode() <= 0xFF ? up : c;
}

QString CapitalsAsRead(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = CapitalAsRead(c);
    return out;
}

namespace {
bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
} // namespace

bool HoldsLineEnd(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isLineEnd);
}

QString ShownLineEnds(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (isLineEnd(c))
            c = QLatin1Char('?');
    return out;
}

QString ShownControlCharacters(const QString &text)
{
    QString out = text;
    // TABs and line ends are below 0x20 too, so they also become "?".
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return out;
}

bool EndsWithExtension(const QString &name, QStringView extension)
{
    if (name.size() < extension.size())
        return false;
    const QStringView tail = QStringView(name).right(extension.size());
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char16_t a = tail[i].unicode(), b = extension[i].unicode();
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

QString StripExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // In "dir.v2/name" the last dot lies before the separator, so a dot is appended. With neither
    // dot nor separator both are -1 and the same happens. "a.tar.gz" gives "a.tar.".
    if (dot > lastSeparator(path))
        return path.left(dot + 1);
    return path + QLatin1Char('.');
}

QString SlashPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool SameFilePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Both paths are compared as text once made absolute and cleaned, so neither file has to
    // exist.
    return QDir::cleanPath(QFileInfo(SlashPath(a)).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(SlashPath(b)).absoluteFilePath());
}

bool MatchesWildcard(const QString &pattern, const QString &name)
{
    // Greedy match that returns to the last "*" on a miss: time grows with the product of
    // the two lengths at worst, whatever the number of stars (a regular expression built
    // from the pattern backtracks without bound on a name holding many of them).
    const auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    // star is the place of the last "*" in the pattern, -1 for none; resume is where in the name
    // the characters after that star were last tried.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (p < pattern.size()
                   && (pattern.at(p) == QLatin1Char('?') || same(pattern.at(p), name.at(n)))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // The star takes in one more character and the rest is tried again. "*ab" on "aab"
            // fails at the second "a", restarts there and matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; stars that remain match the empty run, anything else is a miss.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString name = FileNameOnly(path);
    // A path that ends in a separator names a folder and no file.
    if (name.isEmpty())
        return false;
    // Wildcards work in the file name only; the folder part is taken as written.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QString folder = PathOnly(path);
        const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &file : files)
            if (MatchesWildcard(name, file))
                return true;
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString FindFileInTree(const QString &startFolder, const QString &fileName, int attributeMask)
{
    if (fileName.isEmpty())
        return QString();
    QString start = SlashPath(startFolder);
    if (start.isEmpty())
        start = QStringLiteral("./");
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');

    const bool descend = (attributeMask & kFolderAttribute) != 0;
    QStringList folders{start};
    QSet<QString> seen;
    {
        // The canonical path is empty for a folder that does not exist, which ends the search.
        const QString c = QFileInfo(start).canonicalFilePath();
        if (c.isEmpty())
            return QString();
        seen.insert(c);
    }
    // Breadth first: a folder's sub-folders go to the end of the list, so a copy of the
    // file higher up is found before one deeper down.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QDir dir(folders.at(i));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // The name may hold "*" and "?"; the first match in the sorted list of a folder wins.
        for (const QString &file : files)
            if (MatchesWildcard(fileName, file))
                return folders.at(i) + file;
        if (!descend)
            break;
        const QFileInfoList subs =
            dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &sub : subs) {
            // The canonical path has its links resolved, so a link back to a folder already listed
            // is recognised and not followed again.
            const QString c = sub.canonicalFilePath();
            if (c.isEmpty() || seen.contains(c))
                continue;
            seen.insert(c);
            // The path is kept as walked, not in canonical form, so the result begins with the
            // start folder as given.
            folders << folders.at(i) + sub.fileName() + QLatin1Char('/');
        }
    }
    return QString();
}

int PadNumberAfterPrefix(const QString &padName)
{
    const QString rest = (padName + QStringLiteral("  ")).mid(2);
    // Halves go to the even neighbour: "SD2.5" gives 2 and "SD3.5" gives 4.
    const double v = std::rint(double(TextToNumber(rest)));
    // Converting a double outside the int range is undefined, so such values are held at the
    // limits.
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

bool SamePadNumber(const QString &a, const QString &b)
{
    // Only b decides the way of comparing, so the order of the arguments matters. With b "SD12",
    // the first two characters of a are skipped whatever they are: "XX12" is the same pad.
    if (!b.startsWith(QStringLiteral("SD"), Qt::CaseSensitive))
        return TextToNumber(a) == TextToNumber(b);
    return PadNumberAfterPrefix(a) == PadNumberAfterPrefix(b);
}

void ReportFileNotFound(Prompter &prompter, const QString &fileName)
{
    prompter.message(QStringLiteral("File ") + fileName + QStringLiteral(" not found!"),
                     QStringLiteral("File access error"), MsgIcon::Warning);
}

bool ReplaceFileAnsweredYes(Prompter &prompter, const QString &fileName)
{
    // An answer other than Yes counts as a refusal.
    return prompter.question(QStringLiteral("File ") + fileName + QStringLiteral(" exists.  Do you want to replace it?"),
                             QStringLiteral("File Exists"), Buttons::YesNo)
        == Answer::Yes;
}

} // namespace tess
