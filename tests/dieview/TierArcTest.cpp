#include "DieFixture.h"

#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testdie;

namespace {
double radius(double sagitta, double chord) { return (sagitta * sagitta + chord * chord / 4) / (2 * sagitta); }
} // namespace

// The outline is 11700 x 8700 picture units for 1170 x 870 microns: both scales 10.
TEST(TierArcs, RadiiAndCentresFromTheTierData)
{
    const struct {
        float dist, bph, bulge;
    } tiers[] = {{20, 10, 15}, {45, 6, 40}, {100, 25, 3}, {0, 0, 1}};
    for (const auto &t : tiers) {
        ProgramState s;
        makeDie(s);
        s.Tiers[0].Active = "Y";
        s.Tiers[0].FlatArc = "Arc";
        s.Tiers[0].BPH = t.bph;
        s.Tiers[0].Bulge = t.bulge;
        placeRing(s, 0, t.dist);
        // Whatever an earlier drawing left in the record plays no part.
        s.Tiers[0].ArcTopR = s.Tiers[0].ArcLeftR = 12345;
        const auto g = TierArcs(s, 0);
        ASSERT_TRUE(g.has_value());
        const double sag = 10.0 * t.bulge;
        const double chordTB = 11700 + 20.0 * t.dist + 10.0 * t.bph;
        const double chordLR = 8700 + 20.0 * t.dist + 10.0 * t.bph;
        const double R = radius(sag, chordTB), R2 = radius(sag, chordLR);
        EXPECT_NEAR(g->topBottomR, R, R * 1e-6) << t.dist;
        EXPECT_NEAR(g->leftRightR, R2, R2 * 1e-6) << t.dist;
        EXPECT_NEAR(g->topBottomChord, chordTB, 1e-3);
        // The outermost point of each arc lies the bulge plus half a BPH beyond the ring side.
        const Tier &tier = s.Tiers[0];
        const double half = 5.0 * t.bph;
        EXPECT_NEAR(g->topC - R, tier.RingY1 - sag - half, 1e-3);
        EXPECT_NEAR(g->bottomC + R, tier.RingY2 + sag + half, 1e-3);
        EXPECT_NEAR(g->leftC - R2, tier.RingX1 - sag - half, 1e-3);
        EXPECT_NEAR(g->rightC + R2, tier.RingX2 + sag + half, 1e-3);
        EXPECT_NEAR(g->centreX, 6000, 1e-6);
        EXPECT_NEAR(g->centreY, 4500, 1e-6);
    }
}

TEST(TierArcs, NoArcWithoutBulgeOrDieSize)
{
    ProgramState s;
    makeDie(s);
    makeTiers(s);
    EXPECT_FALSE(TierArcs(s, 0).has_value()); // bulge 0
    EXPECT_TRUE(TierArcs(s, 1).has_value());
    EXPECT_FALSE(TierDrawnAsArc(s, 0));
    EXPECT_TRUE(TierDrawnAsArc(s, 1));
    s.Tiers[3].Bulge = 5;
    s.Tiers[3].FlatArc = "Curved"; // neither Flat nor Arc: bent
    EXPECT_TRUE(TierDrawnAsArc(s, 3));
    s.DieWidth = "0";
    EXPECT_FALSE(TierArcs(s, 1).has_value());
}

TEST(TierArcs, DrawingStoresTheComputedGeometry)
{
    ProgramState s;
    makeDie(s);
    makeTiers(s);
    s.DieView.Tab = 1;
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    QPainter p(&img);
    DieCanvas c(p, s);
    DrawTierRing(c, 1);
    const auto g = TierArcs(s, 1);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(s.Tiers[1].ArcTopR, g->topBottomR);
    EXPECT_DOUBLE_EQ(s.Tiers[1].ArcLeftR, g->leftRightR);
    EXPECT_DOUBLE_EQ(s.Tiers[1].ArcBottomC, g->bottomC);
    EXPECT_DOUBLE_EQ(s.Tiers[1].ArcRightC, g->rightC);
}

TEST(SplitRingArcOffset, FullBulgeInTheMiddleNoneAtTheEnds)
{
    ProgramState s;
    makeDie(s);
    makeTiers(s);
    const auto g = TierArcs(s, 2);
    ASSERT_TRUE(g);
    RingSplit mid;
    mid.Tier = 2;
    mid.Edge = "t"; // lower case reads as T
    mid.Pos = 6000;
    RingSplit end = mid;
    end.Pos = float(6000 - g->topBottomChord / 2);
    RingSplit side = mid;
    side.Edge = "L";
    side.Pos = 4500;
    s.SplitRings = {mid, end, side};
    EXPECT_NEAR(SplitRingArcOffset(s, 0), 10 * s.Tiers[2].Bulge, 0.05);
    EXPECT_NEAR(SplitRingArcOffset(s, 1), 0, 0.5);
    EXPECT_NEAR(SplitRingArcOffset(s, 2), 10 * s.Tiers[2].Bulge, 0.05);
    // A tier without bulge has no arc to follow, whatever an earlier drawing stored.
    s.Tiers[2].Bulge = 0;
    s.Tiers[2].ArcTopR = 5000;
    EXPECT_FLOAT_EQ(SplitRingArcOffset(s, 0), 0);
}

TEST(TierRings, FlatDrawingKeepsStoredArcsAndSplitsNeedTheBondTab)
{
    ProgramState s;
    makeDie(s);
    makeTiers(s);
    s.DieView.Tab = 1;
    s.Tiers[2].Bulge = 0; // an "Arc" tier without bulge is drawn flat
    s.Tiers[2].ArcTopR = 5;
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        DieCanvas c(p, s);
        DrawTierRing(c, 2);
    }
    EXPECT_DOUBLE_EQ(s.Tiers[2].ArcTopR, 5);
    // Flat: the band's middle lies half a BPH outside the ring rectangle's top.
    const int y = int((s.Tiers[2].RingY1 - 50) / 15 + 100);
    EXPECT_EQ(QColor(img.pixel(500, y)), QColor(0xA0, 0xA0, 0xA0));

    RingSplit gap;
    gap.Tier = 0;
    gap.Edge = "B";
    gap.Pos = 5000;
    gap.Gap = 20;
    gap.BoxX1 = 1;
    gap.BoxX2 = 2;
    s.SplitRings = {gap};
    s.DieView.Tab = 0;
    {
        QPainter p(&img);
        DieCanvas c(p, s);
        DrawSplitRing(c, 0, DieColor::Yellow);
    }
    EXPECT_FLOAT_EQ(s.SplitRings[0].BoxX1, 1); // nothing drawn or stored on the die tab
    EXPECT_FLOAT_EQ(s.SplitRings[0].BoxX2, 2);
}

TEST(TierRings, GuideIsThinRingIsABand)
{
    ProgramState s;
    makeDie(s);
    makeTiers(s);
    s.DieView.Tab = 1;
    s.Tiers[1].Active.clear();
    s.Tiers[2].Active.clear();
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        DieCanvas c(p, s);
        DrawBackgroundLayer(c);
    }
    auto greyRun = [&](int x, float centreY) {
        int n = 0;
        const int yc = int(centreY / 15 + 100);
        for (int y = yc - 10; y <= yc + 10; ++y)
            n += QColor(img.pixel(x, y)) == QColor(0xA0, 0xA0, 0xA0);
        return n;
    };
    // Tier 0, ring style, BPH 10 microns = 100 picture units = 6.7 pixels at zoom 1.
    EXPECT_GE(greyRun(500, s.Tiers[0].RingY1 - 50), 6);
    // Tier 3, guide style: one pixel whatever its BPH.
    EXPECT_EQ(greyRun(500, s.Tiers[3].RingY1 - 50), 1);
    // The origin cross without an outline sits around the picture origin.
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    img.fill(Qt::black);
    {
        QPainter p(&img);
        DieCanvas c(p, s);
        DrawOriginCross(c);
    }
    EXPECT_EQ(QColor(img.pixel(100 + 20, 100)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(100, 100 - 20)), QColor(255, 0, 0));
}

// Tier values far out of range (a bond pad height of 1e23, a distance of -3e38) once reached int
// conversions in the ring drawing: the drawing clamps its pixel values and finishes.
TEST(TierArcs, ValuesFarOutOfRangeDrawWithoutFault)
{
    const struct {
        float dist, bph, bulge;
    } tiers[] = {{20, 1e23f, 15}, {-3e38f, 10, 15}, {3e38f, 3e38f, 3e38f}, {20, 10, -3e38f}, {1e-38f, 1e23f, 1e-38f}};
    for (const auto &t : tiers) {
        for (const char *shape : {"Flat", "Arc"}) {
            ProgramState s;
            makeDie(s);
            makeTiers(s);
            s.DieView.Tab = 1;
            s.Tiers[0].Active = "Y";
            s.Tiers[0].PadRing = "Ring";
            s.Tiers[0].FlatArc = shape;
            s.Tiers[0].BPH = t.bph;
            s.Tiers[0].Bulge = t.bulge;
            placeRing(s, 0, t.dist);
            QImage img(kViewW, kViewH, QImage::Format_RGB32);
            QPainter p(&img);
            DieCanvas c(p, s);
            DrawTierRing(c, 0);
            DrawBackgroundLayer(c);
        }
    }
}
