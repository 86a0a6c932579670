/*
 * Extracts plain text from RTF in a single pass over the bytes. A stack with one flag per open
 * group records whether text is shown: an opening brace copies the parent's flag, and a closing
 * brace restores it. Control words either add a line break or tab, hide their group, or vanish
 * along with their formatting.
 */
#include "viewer/HelpText.h"

#include <vector>

namespace vantrel {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything but a hex digit, which the caller also uses for input that ends too
// early.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString RtfToText(const QByteArray &rtf)
{
    QString out;
    // Whether each open group's text is shown; tables and "\*" destinations are not.
    std::vector<bool> shown{true};
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    auto visible = [&] { return shown.back(); };
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            shown.push_back(visible());
            ++i;
        } else if (c == '}') {
            // The bottom entry stays even when there are too many closing braces, so visible() has
            // a flag to read.
            if (shown.size() > 1)
                shown.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = rtf[i];
            if (isLetter(d)) {
                const qsizetype start = i;
                while (i < n && isLetter(rtf[i]))
                    ++i;
                const QByteArray word = rtf.mid(start, i - start);
                // A numeric argument and one following space belong to the control word: "\fs24
                // Text" yields "Text". A second space would be text.
                if (i < n && (rtf[i] == '-' || isDigit(rtf[i]))) {
                    ++i;
                    while (i < n && isDigit(rtf[i]))
                        ++i;
                }
                if (i < n && rtf[i] == ' ')
                    ++i;
                if (word == "par" || word == "line") {
                    if (visible())
                        out += QLatin1Char('\n');
                } else if (word == "tab") {
                    if (visible())
                        out += QLatin1Char('\t');
                } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                           word == "pict" || word == "header" || word == "footer") {
                    // Hides the rest of this group and the groups nested in it; the text after its
                    // closing brace shows again.
                    shown.back() = false;
                }
            } else if (d == '*') {
                shown.back() = false;
                ++i;
            } else if (d == '\'') {
                const int hi = i + 1 < n ? hexValue(rtf[i + 1]) : -1;
                const int lo = i + 2 < n ? hexValue(rtf[i + 2]) : -1;
                if (hi >= 0 && lo >= 0) {
                    // "\'e9" gives 14 * 16 + 9 = 233, the Latin-1 code of é. In a hidden group the
                    // digits are still skipped.
                    if (visible())
                        out += QChar(hi * 16 + lo);
                    i += 3;
                } else {
                    ++i;
                }
            } else {
                // Escaped backslashes and braces are text; other control symbols are dropped.
                if (visible() && (d == '\\' || d == '{' || d == '}'))
                    out += QLatin1Char(d);
                ++i;
            }
        } else {
            // Raw line breaks merely wrap the RTF source; breaks in the text come from control
            // words.
            if (visible() && c != '\r' && c != '\n')
                out += QChar(uchar(c));
            ++i;
        }
    }
    return out;
}

} // namespace vantrel
