#include "core/ProgramState.h"
#include "editing/Flip.h"
#include "editing/PadEdges.h"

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

// Far from the axis W - X rounds to the float grid near W: mirrored back by arithmetic a pad
// would move. Flipped twice, every pad is where it was, bit for bit; a pad moved between the
// flips is mirrored by arithmetic, and so is every pad when the axis changed meanwhile.
TEST(FlipData, TwoFlipsGiveEveryPadBackExactly)
{
    ProgramState s;
    s.DiePicWidth = 7000;
    s.DiePicHeight = 7000;
    s.DieOutlineEX = 6000;
    s.Pads = {pad("1", 30.12345f, 55.90289f, 81.68233f, 3000), pad("2", 30.12345f, 55.90289f, 81.68233f, 3500),
              pad("3", 6876.123f, 6901.771f, 6927.419f, 4000), pad("4", 3100.3f, 3150.7f, 3200.9f, 6990)};
    GetEdges(s);
    const std::vector<DiePad> before = s.Pads;
    ASSERT_NE(8000 - (8000 - 55.90289f), 55.90289f) << "the case needs a place the arithmetic does not give back";
    auto same = [](const DiePad &a, const DiePad &b) {
        return a.X1 == b.X1 && a.X == b.X && a.X2 == b.X2 && a.Y1 == b.Y1 && a.Edge == b.Edge;
    };
    FlipData(s);
    FlipData(s);
    for (const DiePad &b : before)
        EXPECT_TRUE(same(*find(s, b.PadName), b)) << b.PadName.toStdString();
    FlipData(s);
    const std::vector<DiePad> once = s.Pads;
    FlipData(s);
    FlipData(s);
    for (const DiePad &o : once)
        EXPECT_TRUE(same(*find(s, o.PadName), o)) << o.PadName.toStdString();

    // Pad 2 moved while flipped: it is mirrored as it stands now.
    DiePad *moved = const_cast<DiePad *>(find(s, "2"));
    moved->X += 1;
    moved->X1 += 1;
    moved->X2 += 1;
    const float x = moved->X;
    FlipData(s);
    EXPECT_EQ(find(s, "2")->X, 8000 - x);
    EXPECT_EQ(find(s, "1")->X, 55.90289f);

    // Another axis: nothing of the last flip is used.
    s.DieOutlineEX = 5000;
    FlipData(s);
    EXPECT_EQ(find(s, "1")->X, 9000 - 55.90289f);
}
