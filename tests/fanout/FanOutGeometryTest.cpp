#include "FanOutFixture.h"

#include "fanout/FanOutGeometry.h"

#include <cmath>

namespace tess::test {

namespace {

class FanOutGeometry : public FanOutFixture {};

TEST(FanOutTriangles, NonObtuseTable)
{
    struct Case {
        double a, b, c;
        bool nonObtuse;
    } cases[] = {{3, 4, 5, true}, {2, 2, 3.5, false}, {0, 1, 1, true}, {1, 1, 1, true}};
    for (const Case &c : cases)
        EXPECT_EQ(IsNonObtuseTriangle(c.a, c.b, c.c), c.nonObtuse) << c.a << " " << c.b << " " << c.c;
}

TEST(FanOutTriangles, DivisionsStayFinite)
{
    EXPECT_EQ(TriangleHeight(1, 1, 0), 0);
    EXPECT_FLOAT_EQ(TriangleHeight(3, 4, 5), 2.4f);
    EXPECT_TRUE(std::isfinite(ArcSin(1)));
    EXPECT_TRUE(std::isfinite(ArcCos(-1)));
    EXPECT_FLOAT_EQ(ArcCos(0), float(std::atan(1.0) * 2));
}

// Two bond pads of one tier on the left side, 10 along by 8 across: centres 15 apart leave a
// gap of 5; 10 apart touch; 6 apart overlap by 4.
TEST_F(FanOutGeometry, PadToPadLeftSideApartTouchingOverlapping)
{
    struct Case {
        float upperY;
        float clearance;
    } cases[] = {{85, 5}, {90, 0}, {94, -4}};
    for (const Case &c : cases) {
        state.Pads.clear();
        DiePad &lower = addPad(QStringLiteral("1"), "L", 100, 100, "0", 76, 100);
        DiePad &upper = addPad(QStringLiteral("2"), "L", 100, 90, "0", 76, c.upperY);
        (void)lower;
        const DiePad &a = state.Pads[0];
        const DiePad &b = state.Pads[1];
        (void)upper;
        ClearanceProbe probe;
        EXPECT_NEAR(PadToPadClearance(state, a, b, &probe), c.clearance, 1e-3) << c.upperY;
        EXPECT_EQ(probe.shortClearance, c.clearance < 5) << c.upperY;
        // The other way round b lies below a: it has to travel the gap and both pads' lengths.
        if (c.clearance > 0)
            EXPECT_NEAR(PadToPadClearance(state, b, a), -c.clearance - 20, 1e-3);
    }
}

TEST_F(FanOutGeometry, PadToPadTopSideApartTouchingOverlapping)
{
    struct Case {
        float rightX;
        float clearance;
    } cases[] = {{115, 5}, {110, 0}, {103, -7}};
    for (const Case &c : cases) {
        state.Pads.clear();
        addPad(QStringLiteral("1"), "T", 100, 100, "0", 100, 76);
        addPad(QStringLiteral("2"), "T", 110, 100, "0", c.rightX, 76);
        EXPECT_NEAR(PadToPadClearance(state, state.Pads[0], state.Pads[1]), c.clearance, 1e-3) << c.rightX;
        if (c.clearance > 0)
            EXPECT_NEAR(PadToPadClearance(state, state.Pads[1], state.Pads[0]), -c.clearance - 20, 1e-3);
    }
}

TEST_F(FanOutGeometry, PadToPadZeroScaleAndMaximumEffort)
{
    addPad(QStringLiteral("1"), "T", 100, 100, "0", 100, 76);
    addPad(QStringLiteral("2"), "T", 110, 100, "0", 130, 76);
    ClearanceProbe maxEffort{false, true};
    EXPECT_GT(PadToPadClearance(state, state.Pads[0], state.Pads[1], &maxEffort), 5);
    EXPECT_TRUE(maxEffort.shortClearance);

    state.ScaleX = 0;
    ClearanceProbe probe{false, true};
    EXPECT_EQ(PadToPadClearance(state, state.Pads[0], state.Pads[1], &probe), 0);
    EXPECT_FALSE(probe.shortClearance);
    EXPECT_EQ(WireToPadClearance(state, state.Pads[0], state.Pads[1], &probe), 0);
}

// Top side, q's wire straight up from (100, 100) to (100, 56); p comes before q in the side
// order, so p belongs to the right of the wire. p's bond pad is 10 wide.
TEST_F(FanOutGeometry, WireToPadSignFollowsTheSideOrder)
{
    struct Case {
        float px;
        float clearance; // from the wire's edge (wire 1 wide)
    } cases[] = {
        {112, 6.5f},   // left edge at 107: 7 right of the wire
        {88, -7.5f},   // crossed over to the left: 7 on the wrong side, less the half wire
        {103, -2.5f},  // the wire runs through it: its left edge is 2 over the wire
    };
    for (const Case &c : cases) {
        state.Pads.clear();
        DiePad &p = addPad(QStringLiteral("1"), "T", c.px, 100, "0", c.px, 76);
        p.Seq = 0;
        DiePad &q = addPad(QStringLiteral("2"), "T", 100, 100, "1", 100, 56);
        q.Seq = 1;
        ClearanceProbe probe;
        EXPECT_NEAR(WireToPadClearance(state, state.Pads[0], state.Pads[1], &probe), c.clearance, 1e-3) << c.px;
        EXPECT_EQ(probe.shortClearance, c.clearance < 5) << c.px;
    }
}

TEST_F(FanOutGeometry, WireOfNoLengthGivesAFiniteClearance)
{
    addPad(QStringLiteral("1"), "T", 112, 100, "0", 112, 76).Seq = 0;
    addPad(QStringLiteral("2"), "T", 100, 100, "0", 100, 100).Seq = 1;
    EXPECT_TRUE(std::isfinite(WireToPadClearance(state, state.Pads[0], state.Pads[1])));
}

TEST_F(FanOutGeometry, CountSelectedPads)
{
    addPad(QStringLiteral("1"), "T", 100, 100, "0", 100, 76).Selected = QStringLiteral("Y");
    addPad(QStringLiteral("2"), "T", 120, 100, "0", 120, 76);
    EXPECT_EQ(CountSelectedPads(state), 1);
}

} // namespace

} // namespace tess::test
