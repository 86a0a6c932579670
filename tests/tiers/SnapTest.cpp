#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "tiers/Snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace tess;

namespace {

// A die outline of 2000 x 1000 picture units at (1000, 1000); the die size sets the scales.
// Tier 1 is flat, tier 2 an arc with a bulge of 30; both 100 from the die, BPH 40, BPW 20.
void makeDie(ProgramState &s, float scaleX = 1, float scaleY = 1)
{
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 1000;
    s.DieOutlineEX = 3000;
    s.DieOutlineEY = 2000;
    s.DieWidth = QString::number(2000 / scaleX);
    s.DieHeight = QString::number(1000 / scaleY);
    s.ScaleX = scaleX;
    s.ScaleY = scaleY;
    for (int t = 0; t < 2; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = "Y";
        tier.Dist = 100;
        tier.BPH = 40;
        tier.BPW = 20;
        tier.FlatArc = t == 0 ? "Flat" : "Arc";
        tier.Bulge = t == 0 ? 0 : 30;
    }
}

// A 40 x 40 die pad centred at (x, y) on a side, with its bond pad 20 wide along the side
// centred at `along` (x on top and bottom, y on left and right).
DiePad pad(const QString &edge, float x, float y, float along, const QString &tier = "0")
{
    DiePad p;
    p.PadName = "P";
    p.Edge = edge;
    p.Tier = tier;
    p.X1 = x - 20;
    p.X2 = x + 20;
    p.Y1 = y - 20;
    p.Y2 = y + 20;
    p.recomputeCentre();
    const QChar side = edge.at(0).toUpper();
    if (side == 'L' || side == 'R') {
        p.WBPY = along;
        p.WBPY1 = along - 10;
        p.WBPY2 = along + 10;
    } else {
        p.WBPX = along;
        p.WBPX1 = along - 10;
        p.WBPX2 = along + 10;
    }
    return p;
}

struct Corners {
    float x[4], y[4];
};

void expectCorners(const DiePad &p, const Corners &c, const Corners &core, const char *what)
{
    const float got[8] = {p.WBPCornerX1, p.WBPCornerX2, p.WBPCornerX3, p.WBPCornerX4,
                          p.WBPCornerY1, p.WBPCornerY2, p.WBPCornerY3, p.WBPCornerY4};
    const float gotCore[8] = {p.WBPCoreX1, p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4,
                              p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3, p.WBPCoreY4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(got[k], c.x[k], 2e-3) << what << " corner " << k + 1;
        EXPECT_NEAR(got[k + 4], c.y[k], 2e-3) << what << " corner " << k + 1;
        EXPECT_NEAR(gotCore[k], core.x[k], 2e-3) << what << " core " << k + 1;
        EXPECT_NEAR(gotCore[k + 4], core.y[k], 2e-3) << what << " core " << k + 1;
    }
}

float snapOne(ProgramState &s, const DiePad &p)
{
    s.Pads = {p};
    SnapToTier(s, 0);
    const DiePad &q = s.Pads[0];
    return PadSide(q) == 'L' || PadSide(q) == 'R' ? q.WBPX : q.WBPY;
}

} // namespace

// Flat tier, straight wires: the inner edge on the tier line, the box corners in their order
// and the core shortened across the side by half the width at each end.
TEST(RoundHalfEven, HalvesToEvenAndOutOfRangeToIntsEnds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int out;
    } cases[] = {{2.5f, 2},  {3.5f, 4},        {-2.5f, -2},       {-3.5f, -4},
                 {0.49f, 0}, {3.3333333e9f, std::numeric_limits<int>::max()},
                 {-3e9f, std::numeric_limits<int>::min()},      {inf, std::numeric_limits<int>::max()},
                 {-inf, std::numeric_limits<int>::min()},        {std::nanf(""), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(SnapToTier, FlatTopAndLeftPadsAtScaleOneAndTwo)
{
    for (float scale : {1.0f, 2.0f}) {
        ProgramState s;
        makeDie(s, scale, scale);
        const float across = 1000 - 100 * scale - 20 * scale; // centre across the side
        const float half = 20 * scale;

        s.Pads = {pad("T", 1500, 1050, 1500)};
        SnapToTier(s, 0);
        const DiePad &t = s.Pads[0];
        EXPECT_FLOAT_EQ(t.WBPY, across);
        EXPECT_FLOAT_EQ(t.WBPY1, across - half);
        EXPECT_FLOAT_EQ(t.WBPY2, across + half);
        EXPECT_FLOAT_EQ(t.WBPX, 1500); // along the side: the caller's
        EXPECT_FLOAT_EQ(t.WBPRot, 0);
        expectCorners(t, {{1490, 1490, 1510, 1510}, {across - half, across + half, across + half, across - half}},
                      {{1490, 1490, 1510, 1510}, {across - half + 10, across + half - 10, across + half - 10,
                                                  across - half + 10}},
                      "top");

        s.Pads = {pad("L", 1050, 1500, 1500)};
        SnapToTier(s, 0);
        const DiePad &l = s.Pads[0];
        EXPECT_FLOAT_EQ(l.WBPX, across);
        EXPECT_FLOAT_EQ(l.WBPX1, across - half);
        EXPECT_FLOAT_EQ(l.WBPX2, across + half);
        EXPECT_FLOAT_EQ(l.WBPY, 1500);
        EXPECT_FLOAT_EQ(l.WBPRot, 0);
        expectCorners(l, {{across - half, across - half, across + half, across + half}, {1490, 1510, 1510, 1490}},
                      {{across - half + 10, across - half + 10, across + half - 10, across + half - 10},
                       {1490, 1510, 1510, 1490}},
                      "left");
    }
}

// A wire at 45 degrees turns the bond pad onto the wire: worked out by turning each corner's
// offset from the centre, (u, v) -> (u cos r + v sin r, v cos r - u sin r), with r = -45.
TEST(SnapToTier, TurnedCornersFollowTheWire)
{
    ProgramState s;
    makeDie(s);
    // Top pad whose bond pad lies 170 right of its die pad, 170 above it.
    s.Pads = {pad("T", 1500, 1050, 1670)};
    SnapToTier(s, 0);
    const DiePad &t = s.Pads[0];
    EXPECT_FLOAT_EQ(t.WBPY, 880);
    EXPECT_NEAR(t.WBPRot, 45, 1e-4);
    expectCorners(t, {{1677.0711f, 1648.7868f, 1662.9289f, 1691.2132f}, {858.7868f, 887.0711f, 901.2132f, 872.9289f}},
                  {{1670, 1655.8579f, 1670, 1684.1421f}, {865.8579f, 880, 894.1421f, 880}}, "top 45");

    // Left pad whose bond pad lies 170 above its die pad: its long side runs along the wire.
    s.Pads = {pad("L", 1050, 1500, 1330)};
    SnapToTier(s, 0);
    const DiePad &l = s.Pads[0];
    EXPECT_FLOAT_EQ(l.WBPX, 880);
    EXPECT_NEAR(l.WBPRot, 45, 1e-4);
    expectCorners(l, {{872.9289f, 858.7868f, 887.0711f, 901.2132f}, {1308.7868f, 1322.9289f, 1351.2132f, 1337.0711f}},
                  {{880, 865.8579f, 880, 894.1421f}, {1315.8579f, 1330, 1344.1421f, 1330}}, "left 45");

    // Straight above its die pad the turn is positive (here 0 for a straight wire).
    s.Pads = {pad("T", 1500, 1050, 1500)};
    s.Pads[0].WBPRot = 33; // a stale angle is recomputed
    SnapToTier(s, 0);
    EXPECT_FLOAT_EQ(s.Pads[0].WBPRot, 0);
}

TEST(SnapToTier, UnequalScalesScaleEachAxisOnItsOwn)
{
    ProgramState s;
    makeDie(s, 2, 1);
    s.Pads = {pad("T", 1500, 1050, 1670)};
    SnapToTier(s, 0);
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY, 1000 - 100 - 20);
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY2 - s.Pads[0].WBPY1, 40);
    EXPECT_NEAR(s.Pads[0].WBPRot, 26.56505, 1e-4); // atan((170 / 2) / 170)
    s.Pads = {pad("L", 1050, 1500, 1500)};
    SnapToTier(s, 0);
    EXPECT_FLOAT_EQ(s.Pads[0].WBPX, 1000 - 200 - 40);
    EXPECT_FLOAT_EQ(s.Pads[0].WBPX2 - s.Pads[0].WBPX1, 80);
}

// The arc: the bond pad's inner edge on the arc, which bows 30 out at the middle of a side
// and meets the flat line at the chord's ends (the ring side plus half a BPH at each end).
TEST(SnapToTier, ArcTierPositionsWithoutAnyDrawing)
{
    ProgramState s;
    makeDie(s);
    ASSERT_EQ(s.Tiers[1].ArcTopR, 0); // the ring was never drawn
    const struct {
        const char *edge;
        float x, y, along, across;
    } cases[] = {
        {"T", 2000, 1050, 2000, 850},       // middle of the top side: 30 further out
        {"T", 1500, 1050, 1500, 855.9755f}, // 500 from the middle, R = 20921.667
        {"T", 880, 1050, 880, 880},         // chord end: on the flat line
        {"B", 2000, 1950, 2000, 2150},      // bottom uses the top radius
        {"L", 1050, 1500, 1500, 850},       // middle of the left side
        {"L", 1050, 1200, 1200, 857.0114f}, // 300 from the middle, R = 6421.667
        {"R", 2950, 1500, 1500, 3150},      // right uses the left radius
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(snapOne(s, pad(c.edge, c.x, c.y, c.along, "1")), c.across, 2e-3) << c.edge << " " << c.along;
    }
    // A changed bulge counts at once, with no drawing in between.
    s.Tiers[1].Bulge = 50;
    EXPECT_NEAR(snapOne(s, pad("T", 2000, 1050, 2000, "1")), 830, 1e-3);
    // And so does a changed distance: the arc is worked out from the tier, not a stale ring.
    s.Tiers[1].Dist = 200;
    s.Tiers[1].RingY1 = 1; // what an old load left there plays no part
    EXPECT_NEAR(snapOne(s, pad("T", 2000, 1050, 2000, "1")), 1000 - 200 - 20 - 50, 1e-3);
}

TEST(SnapToTier, ArcOnTheLeftUsesScaleXForTheHalfPadAndScaleYAlongTheChord)
{
    ProgramState s;
    makeDie(s, 2, 1);
    // Middle of the left side: flat 760, out by the bulge in x (30 * 2).
    EXPECT_NEAR(snapOne(s, pad("L", 1050, 1500, 1500, "1")), 700, 1e-3);
    // The chord runs from ring top - 20 to ring bottom + 20 (half a BPH in y): at its end the
    // bond pad is on the flat line.
    EXPECT_NEAR(snapOne(s, pad("L", 1050, 880, 880, "1")), 760, 1e-2);
    // Top side at scale 2 both ways: 500 from the middle, R = (60^2 + 2480^2 / 4) / 120.
    makeDie(s, 2, 2);
    EXPECT_NEAR(snapOne(s, pad("T", 1500, 1050, 1500, "1")), 709.7364f, 2e-3);
}

TEST(SnapToTier, ArcTestsAreExactAndOtherTiersStayFlat)
{
    ProgramState s;
    makeDie(s);
    for (const auto &[flatArc, bulge] : {std::pair<const char *, float>{"arc", 30}, {"Arc", 0}, {"Arc", -30}}) {
        s.Tiers[1].FlatArc = flatArc;
        s.Tiers[1].Bulge = bulge;
        EXPECT_FLOAT_EQ(snapOne(s, pad("T", 2000, 1050, 2000, "1")), 880) << flatArc << " " << bulge;
    }
}

TEST(SnapToTier, PadsItLeavesAlone)
{
    ProgramState s;
    makeDie(s);
    DiePad untouched = pad("T", 1500, 1050, 1500, "");
    untouched.WBPY = 123;
    untouched.WBPRot = 7;
    for (const auto &[edge, tier] : {std::pair<const char *, const char *>{"T", ""}, {"", "0"}, {"X", "0"},
                                     {"T", "7"}, {"T", "-1"}}) {
        DiePad p = untouched;
        p.Edge = edge;
        p.Tier = tier;
        s.Pads = {p};
        SnapToTier(s, 0);
        EXPECT_FLOAT_EQ(s.Pads[0].WBPY, 123) << edge << "/" << tier;
        EXPECT_FLOAT_EQ(s.Pads[0].WBPRot, 7) << edge << "/" << tier;
    }
    // A lower-case side letter and a tier text that is no number still place the pad.
    for (const auto &[edge, tier] : {std::pair<const char *, const char *>{"t", "0"}, {"T", "x"}}) {
        DiePad p = untouched;
        p.Edge = edge;
        p.Tier = tier;
        EXPECT_FLOAT_EQ(snapOne(s, p), 880) << edge << "/" << tier;
    }
    SnapToTier(s, 5); // no such pad: nothing happens
}

TEST(SnapToTier, SnappingTwiceChangesNothing)
{
    ProgramState s;
    makeDie(s);
    s.Pads = {pad("T", 1500, 1050, 1670, "1"), pad("L", 1050, 1500, 1330, "0")};
    s.Pads[0].SBPUseOffset = true;
    s.Pads[0].SBPOffsetX = 3;
    s.Pads[1].CBPUseOffset = true;
    s.Pads[1].CBPOffsetY = 2;
    for (int i = 0; i < 2; ++i)
        SnapToTier(s, i);
    const auto once = s.Pads;
    for (int i = 0; i < 2; ++i)
        SnapToTier(s, i);
    for (int i = 0; i < 2; ++i) {
        const DiePad &a = once[size_t(i)], &b = s.Pads[size_t(i)];
        const float fa[] = {a.WBPX, a.WBPY, a.WBPX1, a.WBPX2, a.WBPY1, a.WBPY2, a.WBPRot, a.WBPCornerX1,
                            a.WBPCornerY3, a.WBPCoreX2, a.WBPCoreY4, a.SBPSiteX, a.SBPSiteY, a.CBPSiteX, a.CBPSiteY};
        const float fb[] = {b.WBPX, b.WBPY, b.WBPX1, b.WBPX2, b.WBPY1, b.WBPY2, b.WBPRot, b.WBPCornerX1,
                            b.WBPCornerY3, b.WBPCoreX2, b.WBPCoreY4, b.SBPSiteX, b.SBPSiteY, b.CBPSiteX, b.CBPSiteY};
        for (size_t k = 0; k < std::size(fa); ++k)
            EXPECT_EQ(fa[k], fb[k]) << "pad " << i << " field " << k;
    }
}

TEST(OrientBondPad, TurnsWhereItStandsByTheStoredAngle)
{
    ProgramState s;
    makeDie(s);
    DiePad p = pad("T", 1500, 1050, 1670);
    p.WBPY = 880;
    p.WBPRot = 45;
    s.Pads = {p};
    OrientBondPad(s, 0);
    const DiePad &q = s.Pads[0];
    EXPECT_FLOAT_EQ(q.WBPY, 880);  // the centre stays
    EXPECT_FLOAT_EQ(q.WBPRot, 45); // so does the angle
    EXPECT_FLOAT_EQ(q.WBPY1, 860);
    EXPECT_FLOAT_EQ(q.WBPY2, 900);
    // Right of its die pad: turned by -45, the same corners as the snap gives.
    EXPECT_NEAR(q.WBPCornerX1, 1677.0711f, 2e-3);
    EXPECT_NEAR(q.WBPCornerY1, 858.7868f, 2e-3);
    // A negative angle turns the other way; no absolute value is taken.
    s.Pads[0].WBPRot = -45;
    OrientBondPad(s, 0);
    EXPECT_NEAR(s.Pads[0].WBPCornerX1, 1670 - 21.2132f, 2e-3);
    EXPECT_NEAR(s.Pads[0].WBPCornerY1, 880 - 7.0711f, 2e-3);
}

// The turn in two halves, the core stored later and the box's angle taken from the cache,
// gives the whole turn's corners and core bit for bit: on every side, at angles of both signs,
// for boxes whose extents differ only in their last bits (one cache slot each) and for a box
// of no height.
TEST(OrientBondPad, TurnInTwoHalvesMatchesTheWholeTurnBitForBit)
{
    ProgramState s;
    makeDie(s, 1.5f, 0.75f);
    std::vector<DiePad> pads;
    const float angles[] = {0, 12.5f, -33.25f, 89.9f};
    for (const char *edge : {"L", "B", "R", "T"}) {
        for (float rot : angles) {
            for (float along : {1400.0f, 1400.0001f, 2999.9998f}) {
                DiePad p = pad(edge, 1500, 1500, along);
                p.WBPX += 3.3f;
                p.WBPRot = rot;
                pads.push_back(p);
            }
        }
    }
    DiePad flat = pad("L", 1050, 1500, 1400);
    flat.WBPY1 = flat.WBPY2 = 1400;
    flat.WBPRot = 30;
    pads.push_back(flat);

    auto bits = [](const DiePad &p) {
        std::vector<quint32> out;
        for (float v : {p.WBPX1, p.WBPX2, p.WBPY1, p.WBPY2, p.WBPCornerX1, p.WBPCornerX2, p.WBPCornerX3,
                        p.WBPCornerX4, p.WBPCornerY1, p.WBPCornerY2, p.WBPCornerY3, p.WBPCornerY4, p.WBPCoreX1,
                        p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4, p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3, p.WBPCoreY4}) {
            quint32 b;
            std::memcpy(&b, &v, sizeof b);
            out.push_back(b);
        }
        return out;
    };
    ProgramState whole = s, halves = s;
    whole.Pads = halves.Pads = pads;
    TurnCache cache;
    std::vector<BondPadCore> cores(pads.size());
    // Twice over, so the second round reads every box's angle from the cache.
    for (int round = 0; round < 2; ++round)
        for (int j = 0; j < int(pads.size()); ++j)
            OrientBondPadCorners(halves, j, cores[size_t(j)], &cache);
    for (int j = 0; j < int(pads.size()); ++j) {
        OrientBondPad(whole, j);
        EXPECT_TRUE(cores[size_t(j)].pending);
        StoreBondPadCore(halves, halves.Pads[size_t(j)], cores[size_t(j)], &cache);
        EXPECT_FALSE(cores[size_t(j)].pending);
        EXPECT_EQ(bits(halves.Pads[size_t(j)]), bits(whole.Pads[size_t(j)]))
            << "pad " << j << " side " << pads[size_t(j)].Edge.toStdString() << " turned " << pads[size_t(j)].WBPRot;
    }
    // A pad the turn leaves alone has no core to store.
    halves.Pads[0].Tier.clear();
    OrientBondPadCorners(halves, 0, cores[0], &cache);
    EXPECT_FALSE(cores[0].pending);
}

// A box of no extent along its side (and a square bond pad, whose core has none across)
// turns by a quarter turn instead of dividing by zero: every value stays finite.
TEST(OrientBondPad, ZeroBoxHeightGivesFiniteCorners)
{
    ProgramState s;
    makeDie(s);
    DiePad left = pad("L", 1050, 1500, 1400);
    left.WBPX = 880;
    left.WBPY1 = left.WBPY2 = 1400;
    left.WBPRot = 30;
    DiePad square = pad("B", 2000, 1950, 2000);
    square.WBPY = 2120;
    square.WBPX1 = 1980; // 40 wide along the side, as tall as BPH
    square.WBPX2 = 2020;
    s.Pads = {left, square};
    OrientBondPad(s, 0);
    OrientBondPad(s, 1);
    SnapToTier(s, 0);
    for (const DiePad &p : s.Pads) {
        for (float v : {p.WBPCornerX1, p.WBPCornerX2, p.WBPCornerX3, p.WBPCornerX4, p.WBPCornerY1, p.WBPCornerY2,
                        p.WBPCornerY3, p.WBPCornerY4, p.WBPCoreX1, p.WBPCoreX2, p.WBPCoreX3, p.WBPCoreX4,
                        p.WBPCoreY1, p.WBPCoreY2, p.WBPCoreY3, p.WBPCoreY4})
            EXPECT_TRUE(std::isfinite(v));
    }
    // The zero-height box collapses onto a segment across the side through its centre.
    EXPECT_NEAR(std::hypot(s.Pads[0].WBPCornerX1 - s.Pads[0].WBPX, s.Pads[0].WBPCornerY1 - s.Pads[0].WBPY), 20, 1e-3);
    // The square's core is a segment along the side, 40 long, through the centre.
    EXPECT_NEAR(std::fabs(s.Pads[1].WBPCoreX1 - s.Pads[1].WBPCoreX3), 40, 1e-3);
    EXPECT_NEAR(s.Pads[1].WBPCoreY1, 2120, 1e-3);
    EXPECT_NEAR(s.Pads[1].WBPCoreY3, 2120, 1e-3);
}

TEST(Snap2Tier, OffsetAlongTheSide)
{
    ProgramState s;
    makeDie(s);
    s.Pads = {pad("T", 2000, 1050, 0), pad("t", 1500, 1050, 0), pad("R", 2950, 1500, 0), pad("", 1500, 1050, 0),
              pad("left", 1050, 1500, 0)};
    EXPECT_NEAR(Snap2Tier(s, 1, 0), 30, 1e-3);
    EXPECT_NEAR(Snap2Tier(s, 1, 1), 24.0245f, 1e-3);
    EXPECT_NEAR(Snap2Tier(s, 1, 2), 30, 1e-3);      // right: the left/right radius
    EXPECT_NEAR(Snap2Tier(s, 1, 3), 24.0245f, 1e-3); // no side: measured along x
    EXPECT_NEAR(Snap2Tier(s, 1, 4), 30, 1e-3);      // "left" reads as L
    s.Tiers[2] = s.Tiers[1];
    EXPECT_NEAR(Snap2Tier(s, 2.5f, 0), 30, 1e-3);   // a half goes to the even tier: 2
    EXPECT_FLOAT_EQ(Snap2Tier(s, 0.5f, 0), 0);       // ... here 0, the flat one
    EXPECT_FLOAT_EQ(Snap2Tier(s, 0, 0), 0);          // a flat tier
    EXPECT_FLOAT_EQ(Snap2Tier(s, 4, 0), 0);          // no such tier
    s.Tiers[1].FlatArc = ""; // anything but "Flat" bends
    EXPECT_NEAR(Snap2Tier(s, 1, 0), 30, 1e-3);
    s.Tiers[1].FlatArc = "Flat";
    EXPECT_FLOAT_EQ(Snap2Tier(s, 1, 0), 0);
    // Extend2Tier: "left" in lower case is no left side and measures x.
    s.Tiers[1].FlatArc = "Arc";
    EXPECT_NEAR(Extend2Tier(s, 1, "Left", 0, 1500), 30, 1e-3);
    EXPECT_NEAR(Extend2Tier(s, 1, "left", 1500, 1500), 24.0245f, 1e-3);
}

TEST(UpdateBondSites, OffsetsInTheSideFrame)
{
    ProgramState s;
    makeDie(s, 10, 10);
    DiePad top = pad("T", 1500, 1050, 1500);
    top.WBPY = 800;
    top.SBPUseOffset = true;
    top.SBPOffsetX = 2;
    top.SBPOffsetY = 3;
    DiePad left = pad("L", 1050, 1500, 1500);
    left.WBPX = 800;
    left.SBPUseOffset = true;
    left.SBPOffsetX = 2;
    left.SBPOffsetY = 3;
    left.CBPUseOffset = true;
    left.CBPOffsetX = 1;
    s.Pads = {top, left};
    UpdateBondSites(s, 0);
    UpdateBondSites(s, 1);
    EXPECT_NEAR(s.Pads[0].SBPSiteX, 1520, 1e-3);
    EXPECT_NEAR(s.Pads[0].SBPSiteY, 770, 1e-3);
    EXPECT_NEAR(s.Pads[1].SBPSiteX, 770, 1e-3);
    EXPECT_NEAR(s.Pads[1].SBPSiteY, 1480, 1e-3);
    EXPECT_NEAR(s.Pads[1].CBPSiteY, 1490, 1e-3); // the die end moves up
    EXPECT_NEAR(s.Pads[1].CBPSiteX, 1050, 1e-3);
}

// A selected stacked-die pad takes the Bond Site Editor's entries only while the editor is
// open; otherwise it keeps its own offsets and flag and its site is computed from them.
TEST(UpdateBondSites, StackedPadReadsOnlyAnOpenEditor)
{
    ProgramState s;
    makeDie(s, 1, 1);
    s.Tiers[0].Wire = 4;
    DiePad p = pad("T", 1500, 1050, 1500);
    p.SDPad = true;
    p.Selected = "Y";
    p.SDX = 1500;
    p.SDY = 1050;
    p.SDBoxX1 = 1490; // 20 wide: half 10
    p.SDBoxX2 = 1510;
    p.SDBoxY1 = 1049; // 2 tall: narrower than the wire
    p.SDBoxY2 = 1051;
    p.SDSiteEdge = "T";
    p.CBPUseOffset = true;
    p.CBPOffsetX = 5;
    p.CBPOffsetY = -1;
    s.Pads = {p};

    UpdateBondSites(s, 0); // editor not open
    EXPECT_FLOAT_EQ(s.Pads[0].CBPOffsetX, 5);
    EXPECT_FLOAT_EQ(s.Pads[0].CBPOffsetY, -1);
    EXPECT_TRUE(s.Pads[0].CBPUseOffset);
    EXPECT_NEAR(s.Pads[0].CBPSiteX, 1505, 1e-3); // mirrored: x along, y away from the die
    EXPECT_NEAR(s.Pads[0].CBPSiteY, 1051, 1e-3);

    s.BondSiteEditor.Open = true;
    s.BondSiteEditor.CBPUseOffset = true;
    const struct {
        const char *x, *y;
        float wantX, wantY;
    } cases[] = {{"9", "5", 8, 0}, {"-9", "0", -8, 0}, {"8", "", 8, 0}, {"0", "-5", 0, 0}};
    for (const auto &c : cases) {
        s.BondSiteEditor.CBPOffsetX = c.x;
        s.BondSiteEditor.CBPOffsetY = c.y;
        UpdateBondSites(s, 0);
        EXPECT_FLOAT_EQ(s.Pads[0].CBPOffsetX, c.wantX) << c.x;
        EXPECT_FLOAT_EQ(s.Pads[0].CBPOffsetY, c.wantY) << c.y; // never of the other sign
    }
    // Not selected: the editor is not read.
    s.Pads[0].Selected.clear();
    s.BondSiteEditor.CBPOffsetX = "3";
    UpdateBondSites(s, 0);
    EXPECT_FLOAT_EQ(s.Pads[0].CBPOffsetX, 0);
}

TEST(SnapBondPadsToTier, AllOrSelectedWithOneRedrawPastABadTier)
{
    ProgramState s;
    makeDie(s);
    // A pad with tier text "7" in the middle: placed as a pad without tier, the pads after it
    // are still snapped.
    s.Pads = {pad("T", 1500, 1050, 1500, "0"), pad("B", 1500, 1950, 1500, "7"), pad("L", 1050, 1500, 1500, "1"),
              pad("R", 2950, 1500, 1500, "")};
    for (DiePad &p : s.Pads) {
        p.WBPX1 = p.WBPX2 = p.WBPY1 = p.WBPY2 = 0; // along-side edges come from the tier's BPW
    }
    s.Pads[2].Selected = "Y";
    const auto before = s.Pads;

    RecordingViewHooks view;
    SnapBondPadsToTier(s, view, "S");
    EXPECT_EQ(view.calls, QStringList({"DrawBackgroundLayer", "DrawDieData"}));
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY, before[0].WBPY); // not selected
    EXPECT_NEAR(s.Pads[2].WBPX, 850, 1e-3);
    EXPECT_FLOAT_EQ(s.Pads[2].WBPY1, 1490);
    EXPECT_FLOAT_EQ(s.Pads[2].WBPY2, 1510);

    view.calls.clear();
    SnapBondPadsToTier(s, view, "s"); // anything but "S": all pads
    EXPECT_EQ(view.calls, QStringList({"DrawBackgroundLayer", "DrawDieData"}));
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY, 880);
    EXPECT_FLOAT_EQ(s.Pads[1].WBPY, 2120); // tier "7": Tier 1's flat placement
    EXPECT_EQ(s.Pads[1].Tier, "7");
    EXPECT_NEAR(s.Pads[2].WBPX, 850, 1e-3);
    EXPECT_FLOAT_EQ(s.Pads[3].WBPX, 3120); // no tier: Tier 1's values
    EXPECT_FLOAT_EQ(s.Pads[3].WBPY1, 1490);
    EXPECT_FLOAT_EQ(s.Pads[1].WBPX, 1500); // along the side nothing moves
    EXPECT_FLOAT_EQ(s.Pads[2].WBPY, 1500);

    s.Pads.clear();
    view.calls.clear();
    SnapBondPadsToTier(s, view, "A");
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST(SnapBondPadsToTier, PadWithoutTierOnAnArcTierOne)
{
    ProgramState s;
    makeDie(s);
    std::swap(s.Tiers[0], s.Tiers[1]); // Tier 1 is now the arc
    s.Pads = {pad("B", 2000, 1950, 2000, "")};
    RecordingViewHooks view;
    SnapBondPadsToTier(s, view, "A");
    // Its centre (not its inner edge) goes onto the arc: flat 2120, out by the bulge, back by half a BPH.
    EXPECT_NEAR(s.Pads[0].WBPY, 2120 + 30 - 20, 1e-3);
}
