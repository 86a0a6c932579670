#include "core/ProgramState.h"
#include "editing/Flip.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

DiePad pad(const QString &name, float x1, float x, float x2, float y)
{
    DiePad p;
    p.PadName = name;
    p.X1 = x1;
    p.X = x;
    p.X2 = x2;
    p.Y = y;
    p.Y1 = y - 10;
    p.Y2 = y + 10;
    p.WBPX = 77;
    p.SDX = 55;
    return p;
}

const DiePad *find(const ProgramState &s, const QString &name)
{
    for (const DiePad &p : s.Pads)
        if (p.PadName == name)
            return &p;
    return nullptr;
}

} // namespace

TEST(FlipData, MirrorsAboutTheOutlineAxisAndBackAgain)
{
    struct Case {
        float outlineEX, x1, x, x2;
    } cases[] = {{3000, 2800, 2850, 2900}, {2800, 3000, 3050, 3100}};
    for (const Case &c : cases) {
        ProgramState s;
        s.DiePicWidth = 3000;
        s.DiePicHeight = 3000;
        s.DieOutlineEX = c.outlineEX;
        s.Pads = {pad("1", 100, 150, 200, 1500)};
        FlipData(s);
        ASSERT_EQ(s.Pads.size(), 1u);
        EXPECT_FLOAT_EQ(s.Pads[0].X1, c.x1);
        EXPECT_FLOAT_EQ(s.Pads[0].X, c.x);
        EXPECT_FLOAT_EQ(s.Pads[0].X2, c.x2);
        if (c.outlineEX == 3000)
            EXPECT_EQ(s.Pads[0].Edge, QStringLiteral("R"));
        // Only the die pad's own box moves.
        EXPECT_FLOAT_EQ(s.Pads[0].WBPX, 77);
        EXPECT_FLOAT_EQ(s.Pads[0].SDX, 55);
        FlipData(s);
        EXPECT_FLOAT_EQ(s.Pads[0].X1, 100);
        EXPECT_FLOAT_EQ(s.Pads[0].X, 150);
        EXPECT_FLOAT_EQ(s.Pads[0].X2, 200);
        EXPECT_EQ(s.Pads[0].Edge, QStringLiteral("L"));
    }
}

TEST(FlipData, LeftPadsBecomeRightPadsInSideOrderAndReversedBoxesStayReversed)
{
    ProgramState s;
    s.DiePicWidth = 1000;
    s.DiePicHeight = 1000;
    s.DieOutlineEX = 1000;
    DiePad reversed = pad("rev", 60, 50, 40, 300);
    s.Pads = {pad("L", 10, 20, 30, 500), pad("B", 490, 500, 510, 990), reversed};
    FlipData(s);
    ASSERT_EQ(s.Pads.size(), 3u);
    // Bottom first, then the former left pads on the right side.
    EXPECT_EQ(s.Pads[0].PadName, QStringLiteral("B"));
    EXPECT_EQ(find(s, "L")->Edge, QStringLiteral("R"));
    EXPECT_GT(find(s, "rev")->X1, find(s, "rev")->X2);
}

TEST(FlipData, EmptyPadListStaysEmpty)
{
    ProgramState s;
    s.LeftPads.resize(2);
    FlipData(s);
    EXPECT_TRUE(s.Pads.empty());
    EXPECT_TRUE(s.LeftPads.empty());
}
