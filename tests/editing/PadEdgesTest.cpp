#include "core/ProgramState.h"
#include "editing/PadEdges.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

DiePad padAt(const QString &name, float x, float y)
{
    DiePad p;
    p.PadName = name;
    p.X = x;
    p.Y = y;
    p.X1 = x - 5;
    p.X2 = x + 5;
    p.Y1 = y - 5;
    p.Y2 = y + 5;
    return p;
}

QStringList names(const std::vector<DiePad> &pads)
{
    QStringList out;
    for (const DiePad &p : pads)
        out << p.PadName + QLatin1Char(':') + p.Edge;
    return out;
}

struct PadEdgesTest : ::testing::Test {
    ProgramState s;
    void SetUp() override
    {
        s.DiePicWidth = 1000;
        s.DiePicHeight = 1000;
    }
};

} // namespace

TEST_F(PadEdgesTest, SideOfEachQuarterWithTopOrBottomWinningTies)
{
    s.Pads = {padAt("a", 100, 300), padAt("b", 300, 100), padAt("c", 300, 300),
              padAt("d", 300, 700), padAt("e", 500, 100), padAt("f", 100, 500)};
    GetEdges(s);
    // Upper-left: a left, b top, c tie -> top. Lower-left mirror of c: tie -> bottom.
    // X = W/2 counts as right half (e: top), Y = H/2 as lower half (f: left).
    QStringList got = names(s.Pads);
    got.sort();
    EXPECT_EQ(got, QStringList({"a:L", "b:T", "c:T", "d:B", "e:T", "f:L"}));
}

TEST_F(PadEdgesTest, PadsRebuiltSideBySideCounterClockwise)
{
    // Two pads per side, listed in a scrambled order.
    s.Pads = {padAt("T1", 700, 10), padAt("L2", 10, 700), padAt("B1", 300, 990),
              padAt("R1", 990, 700), padAt("L1", 10, 300), padAt("T2", 300, 10),
              padAt("B2", 700, 990), padAt("R2", 990, 300)};
    GetEdges(s);
    EXPECT_EQ(names(s.Pads), QStringList({"L1:L", "L2:L", "B1:B", "B2:B", "R1:R", "R2:R",
                                          "T1:T", "T2:T"}));
    ASSERT_EQ(s.LeftPads.size(), 2u);
    EXPECT_EQ(s.LeftPads[0].PadName, "L1");
    EXPECT_EQ(s.TopPads[1].PadName, "T2");
}

// Pads whose coordinates agree to three decimals keep the order they had, on an ascending side
// and a descending one alike, and a second sort changes nothing: a side sorted once more on the
// way (a copy dragged, a window refreshed) orders its pads as a replay that sorted once.
TEST_F(PadEdgesTest, TiesKeepTheirOrderAndASecondSortChangesNothing)
{
    // Eleven tied pads on the left side and eleven on the right, past ten so that the text of
    // a list place ("10" before "2") would show; one pad apart on each side.
    for (int i = 0; i < 11; ++i)
        s.Pads.push_back(padAt(QStringLiteral("L%1").arg(i), 10, 500.0001f + float(i % 2) * 0.0001f));
    s.Pads.push_back(padAt("Llow", 10, 800));
    for (int i = 0; i < 11; ++i)
        s.Pads.push_back(padAt(QStringLiteral("R%1").arg(i), 990, 500.0001f + float(i % 2) * 0.0001f));
    s.Pads.push_back(padAt("Rhigh", 990, 200));
    const auto order = [&] {
        QStringList got;
        for (const DiePad &p : s.Pads)
            got << p.PadName;
        return got;
    };
    GetEdges(s);
    const QStringList once = order();
    EXPECT_EQ(once, QStringList({"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "Llow",
                                 "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "Rhigh"}));
    GetEdges(s);
    EXPECT_EQ(order(), once);
    // A pad added beside a tie, as a copy is, sorts to the end of its tie however often the
    // side was sorted before.
    s.Pads.push_back(padAt("Rcopy", 980, 500.0001f));
    GetEdges(s);
    const QStringList added = order();
    EXPECT_EQ(added.indexOf("Rcopy"), added.indexOf("R10") + 1);
    GetEdges(s);
    EXPECT_EQ(order(), added);
}

TEST_F(PadEdgesTest, KeepEdgesAndKeepPinOrder)
{
    s.Pads = {padAt("x", 10, 700), padAt("y", 10, 300), padAt("z", 990, 500)};
    s.Pads[2].Edge = "top"; // a word in lower case is read by its first letter
    s.RightPads = {s.Pads[2]};
    s.FoKeepEdges = true;
    s.FoKeepPinOrder = true;
    s.Pads[0].Edge = "L";
    s.Pads[1].Edge = "";
    GetEdges(s);
    // Letters kept, pin order kept; a pad without a side letter is not lost.
    EXPECT_EQ(names(s.Pads), QStringList({"x:L", "z:top", "y:"}));
    EXPECT_EQ(s.TopPads.size(), 1u);
}

TEST_F(PadEdgesTest, StackedPadUsesRotatedCentre)
{
    s.Pads = {padAt("a", 10, 200), padAt("b", 10, 600)};
    DiePad sd = padAt("SD1", 500, 500);
    sd.SDPad = true;
    sd.SDX = 5;
    sd.SDY = 400;
    s.Pads.push_back(sd);
    GetEdges(s);
    EXPECT_EQ(names(s.Pads), QStringList({"a:L", "SD1:L", "b:L"}));
}

TEST_F(PadEdgesTest, EmptyPadsEmptyLists)
{
    s.LeftPads = {padAt("old", 1, 1)};
    GetEdges(s);
    EXPECT_TRUE(s.Pads.empty());
    EXPECT_TRUE(s.LeftPads.empty());
}

TEST_F(PadEdgesTest, CkBPDataOrdersCorners)
{
    DiePad p;
    p.X1 = 50;
    p.X2 = 10;
    p.Y1 = 7;
    p.Y2 = 7;
    p.X = 30;
    s.Pads = {p};
    CkBPData(s);
    EXPECT_EQ(s.Pads[0].X1, 10);
    EXPECT_EQ(s.Pads[0].X2, 50);
    EXPECT_EQ(s.Pads[0].Y1, 7);
    EXPECT_EQ(s.Pads[0].X, 30);
}
