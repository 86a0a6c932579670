/*
 * Builds the shortened text that a text box shows and translates positions between it and the full
 * text. The constructor scans the text once and records where each line starts and how long it is
 * in both texts. Those starts rise from line to line, so the position methods find a line by
 * binary search and then work out the offset within it.
 */
#include "core/ShownText.h"

#include <algorithm>

namespace tess {

QString ShownLine(const QString &line)
{
    if (line.size() <= kShownLineLength)
        return line;
    return line.left(kShownLineLength) + kShownEllipsis;
}

ShownText::ShownText(const QString &text, bool dropLastBreak)
{
    const int size = int(text.size());
    shown_.reserve(std::min(size, 1 << 20));
    int start = 0;
    for (;;) {
        int end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        int breakLength = 0;
        // For "a\r\nb" the second line starts at 3 in the text but at 2 in the shown text.
        if (end < size)
            breakLength = text.at(end) == u'\r' && end + 1 < size && text.at(end + 1) == u'\n' ? 2 : 1;
        const int length = end - start;
        const int shownStart = int(shown_.size());
        if (length > kShownLineLength) {
            shown_ += QStringView(text).mid(start, kShownLineLength);
            shown_ += kShownEllipsis;
        } else {
            shown_ += QStringView(text).mid(start, length);
        }
        lines_.push_back({start, length, shownStart, int(shown_.size()) - shownStart, breakLength});
        const int next = end + breakLength;
        // An empty text still gets one empty line; "a\n" gets two lines, or one with
        // dropLastBreak.
        if (breakLength == 0 || (next == size && dropLastBreak))
            break;
        shown_ += u'\n';
        start = next;
    }
}

const ShownText::Line &ShownText::lineAtText(int textPosition) const
{
    // The search finds the first line that starts after the position, so the line before it holds
    // the position.
    auto it = std::upper_bound(lines_.begin(), lines_.end(), textPosition,
                               [](int p, const Line &l) { return p < l.textStart; });
    return it == lines_.begin() ? lines_.front() : *(it - 1);
}

const ShownText::Line &ShownText::lineAtShown(int shownPosition) const
{
    auto it = std::upper_bound(lines_.begin(), lines_.end(), shownPosition,
                               [](int p, const Line &l) { return p < l.shownStart; });
    return it == lines_.begin() ? lines_.front() : *(it - 1);
}

int ShownText::toShown(int textPosition) const
{
    if (lines_.empty())
        return 0;
    const Line &l = lineAtText(std::max(0, textPosition));
    const int offset = std::max(0, textPosition) - l.textStart;
    // In a first line of 1500 characters, 1000 maps to 1000, 1200 also to 1000, and 1500 to 1001,
    // just after the ellipsis.
    if (offset <= std::min(l.textLength, kShownLineLength))
        return l.shownStart + offset;
    if (offset < l.textLength)
        return l.shownStart + kShownLineLength; // in the cut tail: before the ellipsis
    return l.shownStart + l.shownLength; // the line's end, or within its line end
}

int ShownText::toText(int shownPosition) const
{
    if (lines_.empty())
        return 0;
    const int at = std::clamp(shownPosition, 0, int(shown_.size()));
    const Line &l = lineAtShown(at);
    const int offset = at - l.shownStart;
    // The way back for that line: 1000 gives 1000, and 1001 gives 1500.
    if (offset <= std::min(l.textLength, kShownLineLength))
        return l.textStart + offset;
    return l.textStart + l.textLength; // after the ellipsis: the line's end
}

} // namespace tess
