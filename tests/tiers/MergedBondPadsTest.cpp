#include "core/ProgramState.h"
#include "tiers/MergedBondPads.h"
#include "tiers/Snap.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A 2000 x 1000 die outline at (1000, 1000), scale 1, tier 1 an arc 100 from the die, so the
// bond pad's place and its wire angle both depend on where the die pad stands.
void makeDie(ProgramState &s)
{
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 1000;
    s.DieOutlineEX = 3000;
    s.DieOutlineEY = 2000;
    s.DieWidth = "2000";
    s.DieHeight = "1000";
    s.ScaleX = s.ScaleY = 1;
    Tier &t = s.Tiers[0];
    t.Active = "Y";
    t.Dist = 100;
    t.BPH = 40;
    t.BPW = 20;
    t.FlatArc = "Arc";
    t.Bulge = 30;
}

// A left-side segment from y1 to y2 whose bond pad stands at WBPY 1500.
DiePad segment(const QString &name, float y1, float y2, bool merge, const QString &tier = "0")
{
    DiePad p;
    p.PadName = name;
    p.Edge = "L";
    p.Tier = tier;
    p.X1 = 1000;
    p.X2 = 1040;
    p.Y1 = y1;
    p.Y2 = y2;
    p.recomputeCentre();
    p.WBPY = 1500;
    p.WBPY1 = 1490;
    p.WBPY2 = 1510;
    p.MergeSBP = merge;
    return p;
}

// What SnapToTier gives a lone pad at the centre (x, y) with the same bond pad.
DiePad reference(float x, float y)
{
    ProgramState r;
    makeDie(r);
    DiePad p = segment("R", y - 1, y + 1, false);
    p.X = x;
    p.Y = y;
    r.Pads = {p};
    SnapToTier(r, 0);
    return r.Pads[0];
}

} // namespace

TEST(CleanMerge, MergedSegmentsShareTheBondPadOfTheirAverageCentre)
{
    ProgramState s;
    makeDie(s);
    // 12a..12c: one merged run (centres 1150, 1250, 1350, average 1250); then 13a, 13b merged
    // on their own though they stand next to 12c; 14a, 14b not merged; 15a, 15b merged, the
    // last pads of the table; 16a, 16b merged without tier.
    s.Pads = {segment("12a", 1100, 1200, true),  segment("12b", 1200, 1300, true),
              segment("12c", 1300, 1400, true),  segment("13a", 1400, 1420, true),
              segment("13b", 1420, 1480, true),  segment("14a", 1500, 1600, false),
              segment("14b", 1600, 1800, false), segment("16a", 1800, 1850, true, ""),
              segment("16b", 1850, 1900, true, ""), segment("15a", 1900, 1940, true),
              segment("15b", 1940, 2000, true)};
    const std::vector<DiePad> before = s.Pads;
    CleanMerge(s);

    auto expectRun = [&](int a, int e, float avgY) {
        const DiePad ref = reference(1020, avgY);
        for (int k = a; k <= e; ++k) {
            const DiePad &p = s.Pads[size_t(k)];
            EXPECT_FLOAT_EQ(p.WBPX, ref.WBPX) << p.PadName.toStdString();
            EXPECT_FLOAT_EQ(p.WBPY, ref.WBPY) << p.PadName.toStdString();
            EXPECT_FLOAT_EQ(p.WBPRot, ref.WBPRot) << p.PadName.toStdString();
            EXPECT_FLOAT_EQ(p.WBPCornerY1, ref.WBPCornerY1) << p.PadName.toStdString();
        }
    };
    expectRun(0, 2, 1250);
    expectRun(3, 4, 1430);
    expectRun(9, 10, 1945);
    // The run's own pads keep their centres and boxes.
    for (size_t k = 0; k < s.Pads.size(); ++k) {
        EXPECT_EQ(s.Pads[k].X, before[k].X);
        EXPECT_EQ(s.Pads[k].Y, before[k].Y);
        EXPECT_EQ(s.Pads[k].Y1, before[k].Y1);
        EXPECT_EQ(s.Pads[k].PadName, before[k].PadName);
    }
    // Unmerged and untiered pads are untouched.
    for (int k : {5, 6, 7, 8}) {
        EXPECT_EQ(s.Pads[size_t(k)].WBPX, 0) << k;
        EXPECT_EQ(s.Pads[size_t(k)].WBPRot, 0) << k;
    }
    // The arc makes the shared place differ from what each segment alone would get.
    EXPECT_NE(reference(1020, 1150).WBPRot, s.Pads[0].WBPRot);
}

TEST(CleanMerge, ALoneMergedPadIsNotARun)
{
    ProgramState s;
    makeDie(s);
    s.Pads = {segment("7a", 1100, 1200, true), segment("8", 1200, 1300, true)};
    CleanMerge(s);
    EXPECT_EQ(s.Pads[0].WBPX, 0);
    EXPECT_EQ(s.Pads[1].WBPX, 0);
}
