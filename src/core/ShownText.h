#pragma once

#include <QString>

#include <vector>

namespace tess {

// A text box or list lays out every character of a line it shows, so one line of megabytes
// (a net list or a link row from a file) takes it minutes. What is shown of such a line is its
// start, cut after this many characters and ended with an ellipsis; the text itself stays whole.
constexpr int kShownLineLength = 1000;
constexpr QChar kShownEllipsis = QChar(0x2026);

// One line or item as shown: the text itself, or its start and the ellipsis.
QString ShownLine(const QString &line);

// A text of many lines as a text box shows it: every line end (CR-LF, LF or a lone CR) one
// line break "\n", every long line cut as ShownLine cuts it. Positions map both ways: a
// position in the text that the box does not show (a cut tail, the CR of a CR-LF) maps to the
// nearest shown one before it, and the position after an ellipsis to the end of its line.
class ShownText {
public:
    ShownText() = default;
    // `dropLastBreak`: a line break that ends the text opens no empty last line.
    explicit ShownText(const QString &text, bool dropLastBreak = false);

    const QString &shown() const { return shown_; }
    int toShown(int textPosition) const;
    int toText(int shownPosition) const;

private:
    struct Line {
        int textStart;  // first character in the text
        int textLength; // characters before the line end
        int shownStart;
        int shownLength; // characters shown before the line end, the ellipsis included
        int breakLength; // 0, 1 or 2 characters of the text, shown as one or none
    };
    const Line &lineAtText(int textPosition) const;
    const Line &lineAtShown(int shownPosition) const;

    QString shown_;
    std::vector<Line> lines_;
};

} // namespace tess
