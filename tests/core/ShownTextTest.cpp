/*
 * Checks the shortened form of a text made for display: line ends become a single LF and a line
 * beyond kShownLineLength is cut and closed with an ellipsis. One test compares the shown text,
 * one maps positions in both directions around a CR-LF and a cut, and the last does both on very
 * large input. The mappings matter because shown and original positions drift apart at each CR-LF
 * and each cut.
 */
#include "core/ShownText.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Four characters over the limit, so the tail is cut; a line of exactly kShownLineLength
// characters is left whole.
const QString kLong = QString(kShownLineLength, QLatin1Char('a')) + QStringLiteral("TAIL");
const QString kCut = QString(kShownLineLength, QLatin1Char('a')) + kShownEllipsis;

} // namespace

TEST(ShownText, LineEndsBecomeOneBreakAndLongLinesAreCut)
{
    struct Case {
        QString text;
        bool dropLastBreak;
        QString shown;
    };
    const Case cases[] = {
        {"", false, ""},
        {"a\r\nb\r\n", false, "a\nb\n"},
        {"a\r\nb\r\n", true, "a\nb"},
        {"a\rb\nc", false, "a\nb\nc"},
        {"a\r\n\r\nb", true, "a\n\nb"},
        {QString(kShownLineLength, QLatin1Char('x')), false, QString(kShownLineLength, QLatin1Char('x'))},
        {"x\r\n" + kLong + "\r\ny\r\n", true, "x\n" + kCut + "\ny"},
        {kLong, false, kCut},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShownText(c.text, c.dropLastBreak).shown(), c.shown) << c.text.left(20).toStdString();
    EXPECT_EQ(ShownLine(kLong), kCut);
    EXPECT_EQ(ShownLine(QStringLiteral("short")), QStringLiteral("short"));
}

TEST(ShownText, PositionsMapBothWays)
{
    // "x", CR-LF, the long line, CR-LF, "y": text positions 0..1, 3.., and the line after it.
    const QString text = "x\r\n" + kLong + "\r\ny";
    const ShownText t(text);
    // The long line starts at 3 in the text, after "x", CR and LF, but at 2 when shown, where the
    // break is one character. Its shown end adds 1 for the ellipsis.
    const int longStart = 3, longEnd = 3 + int(kLong.size());
    const int shownLongStart = 2, shownLongEnd = 2 + kShownLineLength + 1;
    struct Case {
        int text;
        int shown;
    };
    // Text to shown: the CR of a CR-LF and a cut tail fall back onto what is shown.
    const Case toShown[] = {
        {0, 0},
        {1, 1},
        {2, 1}, // between CR and LF: the end of the line
        {longStart, shownLongStart},
        {longStart + 10, shownLongStart + 10},
        {longStart + kShownLineLength, shownLongStart + kShownLineLength},
        {longStart + kShownLineLength + 2, shownLongStart + kShownLineLength}, // in the tail
        {longEnd, shownLongEnd},
        {longEnd + 2, shownLongEnd + 1}, // "y"
        {int(text.size()), shownLongEnd + 2},
        {int(text.size()) + 5, shownLongEnd + 2},
    };
    for (const Case &c : toShown)
        EXPECT_EQ(t.toShown(c.text), c.shown) << c.text;
    // Shown to text: the place after the ellipsis is the end of the long line.
    const Case toText[] = {
        {0, 0},
        {1, 1},
        {longStart, shownLongStart},
        {longStart + kShownLineLength, shownLongStart + kShownLineLength},
        {longEnd, shownLongEnd},
        {longEnd + 2, shownLongEnd + 1},
        {int(text.size()), shownLongEnd + 2},
        {int(text.size()), shownLongEnd + 50},
        {0, -3},
    };
    // Positions outside the shown text are clamped: -3 gives 0, and 50 past the long line gives
    // the end of the text.
    for (const Case &c : toText)
        EXPECT_EQ(t.toText(c.shown), c.text) << c.shown;
}

TEST(ShownText, AMegabyteLineAndManyLinesAreShownByTheirStart)
{
    const QString huge(10'000'000, QLatin1Char('n'));
    const ShownText one("(U1,  X)\r\n7,  " + huge + "\r\n8,  VSS\r\n", true);
    EXPECT_EQ(one.shown(), "(U1,  X)\n" + ShownLine("7,  " + huge) + "\n8,  VSS");
    // The last line must map back past the whole uncut line, not only past its shown start.
    EXPECT_EQ(one.toText(int(one.shown().indexOf("8,  VSS"))), int(("(U1,  X)\r\n7,  " + huge + "\r\n").size()));

    QString many;
    for (int i = 0; i < 100'000; ++i)
        many += QStringLiteral("%1,  N%1\r\n").arg(i);
    const ShownText lines(many);
    // Each of the 100,000 CR-LF pairs loses one character and no line is long enough to be cut.
    EXPECT_EQ(lines.shown().size(), many.size() - 100'000);
    // The search finds the LF before the number, so 1 is added to reach the first digit, a
    // position that must survive the round trip.
    const int at = int(many.indexOf(QStringLiteral("\n99999,"))) + 1;
    EXPECT_EQ(lines.toText(lines.toShown(at)), at);
}
