/*
 * Runs the drawing functions against a SceneRecorder, which keeps the facets, discs and strips it
 * receives, so that geometry, colours and counts can be compared as plain numbers. The first cases
 * call single helpers with worked values; the later ones fill a ViewModel and pass it to
 * BuildScene. Those pick facets by index and so depend on the drawing order, in which the base
 * die's faces come first. BuildScene also writes into the model it is given, and some cases read
 * that back.
 */
#include "viewer/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

namespace {

// Compares by component, so a failure shows which axis is off. A NaN fails too, since no
// comparison with it holds.
void expectNear(const Vec3 &a, const Vec3 &b, const char *what, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Covers the points that no case compares one by one, where a division by a zero length would
// leave NaN or infinity.
bool allFinite(const SceneRecorder &r)
{
    auto ok = [](const Vec3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto &f : r.facets)
        for (const Vec3 &v : f.corners)
            if (!ok(v) || !ok(f.normal))
                return false;
    for (const auto &d : r.discs)
        for (const Vec3 &v : d)
            if (!ok(v))
                return false;
    for (const auto &s : r.strips)
        for (const Vec3 &v : s.points)
            if (!ok(v))
                return false;
    return true;
}

// The die spans 4 by 3 in plan about the origin and is 0.5 high. Its six faces are the 6u in the
// counts of the cases below. Loop height 1 and extension 2 equal the arguments in KnownWireLoop,
// so a wire with the same ends gets the same points.
ViewModel wireBondModel()
{
    ViewModel m;
    m.ViewScale = 1;
    m.CompW = 4;
    m.CompL = 3;
    m.CompZ = 0.5f;
    m.ViewTechnology = "WIRE_BOND";
    m.setup.BaseLoopHeight = 1;
    m.setup.BaseExtension = 2;
    return m;
}

} // namespace

TEST(ViewerScene, UnitFacetNormalAndColourNames)
{
    SceneRecorder r;
    // Corners that run counter-clockwise in plan must give a normal that points up. Swapping y and
    // h mirrors the axes, so the cross product of the first two edges, taken in scene axes, would
    // point down.
    scene::DrawFacet(r, {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}}, "Green");
    ASSERT_EQ(r.facets.size(), 1u);
    const auto &f = r.facets[0];
    EXPECT_EQ(f.corners[2], (Vec3{1, 0, 1})) << "plan (x, y, h) goes to (x, h, y)";
    EXPECT_EQ(f.normal, (Vec3{0, 1, 0}));
    EXPECT_EQ(f.colour, (Rgb{0, 1, 0}));

    // The first three corners lie on one line, so their cross product has length 0 and cannot be
    // scaled to 1; the fourth corner, off the line, does not change that.
    scene::DrawFacet(r, {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 1, 0}}, "green");
    EXPECT_EQ(r.facets[1].normal, (Vec3{0, 0, 0})) << "collinear corners: zero normal, facet kept";
    EXPECT_EQ(r.facets[1].colour, (Rgb{0, 0, 0})) << "names compare exactly";
    EXPECT_EQ(ColourByName("DarkCyan"), (Rgb{0, 0.5f, 0.5f}));
}

TEST(ViewerScene, DiscAndSnap)
{
    SceneRecorder r;
    // The last argument is a diameter: 0.2 puts the rim 0.1 from the centre, at z = -1.9. The rim
    // points are 10 degrees apart, so index 9 is at 90 degrees and index 36 closes the circle.
    scene::DrawCircle(r, 1, -2, 0.5f, 0.2f);
    ASSERT_EQ(r.discs.size(), 1u);
    expectNear(r.discs[0][0], {1, 0.5f, -1.9f}, "rim start");
    expectNear(r.discs[0][36], r.discs[0][0], "the last point repeats the first");
    expectNear(r.discs[0][9], {1.1f, 0.5f, -2}, "a quarter turn");

    EXPECT_FLOAT_EQ(scene::Snap("B", 0, 0, 5, 1, 3), 0);
    EXPECT_FLOAT_EQ(scene::Snap("B", 0, 0, 5, 1, 0), 1);
    EXPECT_FLOAT_EQ(scene::Snap("L", 100, 0, 5, 1, 0), 1);
}

TEST(ViewerScene, KnownWireLoop)
{
    // In plan the ends are 3 and 4 apart, a distance of 5 in direction (0.6, 0.8). Extension 2
    // puts point 5 at x = 1.2, y = 1 + 1.6 = 2.6, and loop height 1 lifts it to 1 + 1 = 2. Plan y
    // is negated, hence z = -2.6.
    const auto p = scene::WireLoop({0, 1, 1}, {3, 5, 0}, 1, 2);
    const Vec3 expected[7] = {{0, 1, -1},      {0, 1.4f, -1},    {0.06f, 1.6f, -1.08f}, {0.12f, 1.8f, -1.16f},
                              {0.36f, 2, -1.48f}, {1.2f, 2, -2.6f}, {3, 0, -5}};
    for (int k = 0; k < 7; ++k)
        expectNear(p[k], expected[k], "loop point");

    // Ends one above the other: a vertical loop, never NaN.
    const auto v = scene::WireLoop({1, 1, 1}, {1, 1, 0}, 1, 2);
    // The plan distance is 0 here, so there is no direction to extend in and the points must stay
    // above the start.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(v[k].x, 1);
        EXPECT_EQ(v[k].z, -1);
    }
}

TEST(ViewerScene, TurnedBondPadCorners)
{
    ViewPad p;
    p.SBPX = 1;
    p.SBPY = 2;
    p.SBPWidth = 0.2f;
    p.SBPLength = 0.4f;
    p.SBPShape = "Rectangle";
    std::array<float, 4> x{}, y{};
    struct Case {
        const char *edge;
        float rot;
        float x[4], y[4];
    };
    // For edge B the width 0.2 lies along x and the length 0.4 along y. Edge L turns this a
    // quarter clockwise: corner 0, at (-0.1, -0.2) from the centre, goes to (-0.2, 0.1). The last
    // row reaches the same corners through SBPRot 90, with the edge in lower case.
    const Case cases[] = {
        {"B", 0, {0.9f, 0.9f, 1.1f, 1.1f}, {1.8f, 2.2f, 2.2f, 1.8f}},
        {"L", 0, {0.8f, 1.2f, 1.2f, 0.8f}, {2.1f, 2.1f, 1.9f, 1.9f}},
        {"b", 90, {0.8f, 1.2f, 1.2f, 0.8f}, {2.1f, 2.1f, 1.9f, 1.9f}},
    };
    for (const Case &c : cases) {
        p.Edge = c.edge;
        p.SBPRot = c.rot;
        ASSERT_TRUE(scene::BondPadCorners(p, x, y)) << c.edge;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(x[k], c.x[k], 1e-5) << c.edge << " corner " << k;
            EXPECT_NEAR(y[k], c.y[k], 1e-5) << c.edge << " corner " << k;
        }
    }
    p.Edge = "B";
    p.SBPRot = 0;
    p.SBPShape = "Round"; // the straight middle part only
    ASSERT_TRUE(scene::BondPadCorners(p, x, y));
    // The rounded ends take half the width each, so 0.4 - 0.2 = 0.2 of the length is left, from
    // 1.9 to 2.1.
    EXPECT_NEAR(y[0], 1.9f, 1e-5);
    EXPECT_NEAR(y[1], 2.1f, 1e-5);

    // An unknown edge or a zero length gives no outline, so a caller must test the result before
    // it uses x and y.
    p.Edge = "X";
    EXPECT_FALSE(scene::BondPadCorners(p, x, y));
    p.Edge = "B";
    p.SBPLength = 0;
    EXPECT_FALSE(scene::BondPadCorners(p, x, y));
}

TEST(ViewerScene, DieBodiesAndPads)
{
    ViewModel m = wireBondModel();
    ViewPad pad;
    pad.X = 1;
    pad.Y = 2;
    pad.Z = 0.5f;
    pad.SizeX = 0.4f;
    pad.SizeY = 0.2f;
    pad.Shape = "Rectangle";
    m.ViewPads.push_back(pad);
    SceneRecorder r;
    BuildScene(m, {}, r);
    ASSERT_EQ(r.facets.size(), 7u);
    EXPECT_EQ(r.facets[0].corners[0], (Vec3{2, 0.5f, 1.5f}));
    EXPECT_EQ(r.facets[0].colour, (Rgb{1, 1, 1})) << "white die top on black";
    EXPECT_EQ(r.facets[0].normal, (Vec3{0, 1, 0}));
    // The die's centre is at height 0.25. The dot product of a face's normal with the line from
    // there to a corner would be negative if the face pointed inward.
    for (int k = 1; k < 6; ++k)
        EXPECT_GE(r.facets[k].normal.x * r.facets[k].corners[0].x + r.facets[k].normal.y * (r.facets[k].corners[0].y - 0.25f) +
                      r.facets[k].normal.z * r.facets[k].corners[0].z,
                  0.0f)
            << "face " << k << " faces out of the block";
    // The pad's plan y of 2 is drawn at z = -2, and the pad lies 0.001 above the die top so that
    // the two do not share a plane.
    const auto &p = r.facets[6];
    expectNear(p.corners[0], {1.2f, 0.501f, -1.9f}, "pad corner");
    expectNear(p.corners[2], {0.8f, 0.501f, -2.1f}, "pad corner");
    EXPECT_EQ(p.normal, (Vec3{0, 1, 0}));
    EXPECT_EQ(p.colour, (Rgb{0, 0, 1}));

    SceneRecorder white;
    BuildScene(m, {.darkBackground = false}, white);
    EXPECT_EQ(white.facets[0].colour, (Rgb{0, 1, 1}));

    m.ViewTechnology = "FLIP_CHIP";
    m.ViewPads[0].Shape = "round";
    m.ViewRings.push_back({0, 1, 1, 0, 0.1f, "Flat", 0});
    SceneRecorder flip;
    BuildScene(m, {}, flip);
    EXPECT_EQ(flip.facets.size(), 5u + 1u) << "no bottom face, no rings";
    EXPECT_EQ(flip.discs.size(), 2u) << "a round flip-chip pad has a second disc under the top";
}

TEST(ViewerScene, StackedDieTurnsWithItsPads)
{
    ViewModel m = wireBondModel();
    m.SDCompW = 2;
    m.SDCompL = 1;
    m.SDCompZ = 0.3f;
    m.SDRotation = 90;
    ViewPad sd;
    sd.X = 0;
    sd.Y = 0;
    sd.Z = 0.5f;
    sd.SizeX = 0.2f;
    sd.SizeY = 0.1f;
    sd.Shape = "RECTANGLE";
    m.ViewSDPads.push_back(sd);
    SceneRecorder r;
    BuildScene(m, {}, r);
    ASSERT_EQ(r.facets.size(), 6u + 5u + 1u);
    // The stacked top is at 0.5 + 0.3 = 0.8. Turned by 90 degrees, the 2 by 1 outline reaches 0.5
    // along x and 1 along z.
    const auto &top = r.facets[6];
    expectNear(top.corners[0], {-0.5f, 0.8f, 1}, "turned top corner 2");
    expectNear(top.corners[2], {0.5f, 0.8f, -1}, "turned top corner 0");
    EXPECT_NEAR(r.facets.back().corners[0].y, 0.801f, 1e-6);
    // The turned outline is stored in the model: half of SizeY, 0.05, now lies along x in place of
    // half of SizeX, 0.1.
    EXPECT_NEAR(m.ViewSDPads[0].CornerX[1], 0.05f, 1e-6) << "pad outlines turn with the die";
}

TEST(ViewerScene, RingsAndBands)
{
    ViewModel m = wireBondModel();
    m.ViewRings.push_back({0, 10, 10, 0, 2, "Flat", 0});
    SceneRecorder flat;
    BuildScene(m, {}, flat);
    // Four sides with an upper and a lower facet each make 8. Width 2 reaches 1 to either side of
    // the line, so side Y1 covers z 9 to 11. Ring coordinates keep their sign, unlike a pad's y.
    ASSERT_EQ(flat.facets.size(), 6u + 8u);
    const auto &y1 = flat.facets[6];
    expectNear(y1.corners[0], {-1, -0.001f, 9}, "band along Y1");
    expectNear(y1.corners[2], {11, -0.001f, 11}, "band along Y1");
    EXPECT_GT(y1.normal.y, 0.99f) << "upper face lit from above";
    EXPECT_LT(flat.facets[7].normal.y, -0.99f) << "lower face lit from below";
    // This side stops at z = 1, half the width short of the corner, while side Y1 runs on past its
    // corners.
    expectNear(flat.facets[10].corners[1], {-1, -0.001f, 1}, "band along X1");

    m.ViewRings[0] = {0, 10, 10, 0, 2, "arc", 1};
    SceneRecorder arc;
    BuildScene(m, {}, arc);
    // 4 sides * 99 pieces * 2 facets = 792. The kind is matched in lower case here and as "Arc" in
    // the split ring case.
    EXPECT_EQ(arc.facets.size(), 6u + 792u);
    // The first piece of side Y1 starts on the corner; the middle bows out by the bulge.
    EXPECT_NEAR(arc.facets[6].corners[0].z, 10 - 1, 1e-5);
    // Piece 49 is the middle one of 0 to 98; its outer edge lies at 10 plus the bulge 1 plus half
    // the width 1.
    EXPECT_NEAR(arc.facets[6 + 2 * 49].corners[3].z, 10 + 1 + 1, 0.01);

    m.ViewRings[0].Bulge = 0; // no radius: drawn flat
    SceneRecorder bulgeless;
    BuildScene(m, {}, bulgeless);
    EXPECT_EQ(bulgeless.facets.size(), 6u + 8u);
    EXPECT_TRUE(allFinite(bulgeless));
}

TEST(ViewerScene, SplitRingStretchesAndAttach)
{
    ViewModel m = wireBondModel();
    // Three entries lead to two stretches: the one marked "b" adds no facets of its own.
    ViewSplitRing s{"3", 0, 10, 10, 0, 2, "Flat", 0, {{"B", 2, 4}, {"L", 8, 3}, {"b", 1, 2}}};
    m.ViewSplitRings.push_back(s);
    m.ViewDAPItems.push_back({"Line", 5, 2, 1, 2, 2});
    m.ViewDAPItems.push_back({"Line", -4, 1, -2, 3, 0});
    SceneRecorder r;
    BuildScene(m, {}, r);
    // Attach pad first (two rows, two facets each), then the split ring's two stretches.
    ASSERT_EQ(r.facets.size(), 6u + 4u + 4u);
    expectNear(r.facets[6].corners[0], {0, -0.001f, 1}, "horizontal attach row");
    expectNear(r.facets[6].corners[2], {6, -0.001f, 3}, "horizontal attach row");
    // The ends are reordered in the model itself, with the smaller x but the larger y first: X1
    // goes from 5 to 1, Y1 from 1 to 3.
    EXPECT_EQ(m.ViewDAPItems[0].X1, 1) << "the row's ends are put in order";
    EXPECT_EQ(m.ViewDAPItems[1].Y1, 3);
    expectNear(r.facets[10].corners[0], {1, -0.001f, 9}, "stretch B");
    // The L entry runs from 8 to 3 and loses half the width, 1, at each end, which leaves z 7 to
    // 4.
    expectNear(r.facets[12].corners[0], {-1, -0.001f, 7}, "stretch L");
    expectNear(r.facets[12].corners[2], {1, -0.001f, 4}, "stretch L");

    m.ViewSplitRings[0].Kind = "Arc";
    m.ViewSplitRings[0].Bulge = 1;
    SceneRecorder arc;
    BuildScene(m, {}, arc);
    EXPECT_EQ(arc.facets.size(), 6u + 4u + 2u * 99u * 2u);
}

TEST(ViewerScene, BondPadsAndWires)
{
    ViewModel m = wireBondModel();
    ViewPad p;
    p.Name = "A1";
    p.Edge = "B";
    p.SBPX = 1;
    p.SBPY = 2;
    p.SBPWidth = 0.2f;
    p.SBPLength = 0.4f;
    p.SBPShape = "Round";
    p.WirePadX = 0;
    p.WirePadY = 1;
    p.WirePadZ = 1;
    p.WirePinX = 3;
    p.WirePinY = 5;
    m.ViewPads.push_back(p);
    ViewPad odd = p; // no outline of its own: passed over, not drawn with A1's corners
    odd.Name = "A2";
    odd.Edge = "?";
    odd.WirePadX = odd.WirePadY = 0; // and no wire
    m.ViewPads.push_back(odd);
    m.ViewStitches.push_back({"S:A1", 0, 0, 0, 0, 0, 0});

    SceneRecorder r;
    BuildScene(m, {}, r);
    EXPECT_EQ(r.facets.size(), 6u + 2u) << "one bond pad: underside and top";
    EXPECT_EQ(r.discs.size(), 4u) << "two end caps under and on top";
    ASSERT_EQ(r.strips.size(), 2u) << "the wire of A1 and the stitch, all of whose coordinates are 0";
    expectNear(r.strips[0].points[5], {1.2f, 2, -2.6f}, "wire run");
    EXPECT_EQ(r.strips[0].colour, (Rgb{1, 1, 0}));
    EXPECT_EQ(r.strips[0].width, 2);
    EXPECT_TRUE(allFinite(r));

    SceneRecorder white;
    // The filter compares whole names, so the stitch "S:A1" is left out although it contains A1.
    BuildScene(m, {.darkBackground = false, .wireShown = [](const QString &n) { return n == "A1"; }}, white);
    ASSERT_EQ(white.strips.size(), 1u) << "only the marked wire";
    EXPECT_EQ(white.strips[0].colour, (Rgb{0, 0, 0}));
    // After the six die faces, index 6 is the bond pad's underside and 7 its top.
    EXPECT_EQ(white.facets[7].colour, ColourByName("Gray")) << "bond pad top grey on white";
}

TEST(ViewerScene, StackedWireToTheBaseDieEdge)
{
    ViewModel m = wireBondModel();
    m.CompL = 6;
    // An extension of -1 stands for the distance to the base die's edge. CompL 6 puts that edge at
    // y = 3, one unit from the wire's start at y = 2.
    m.setup.StackExtension = -1;
    m.setup.StackLoopHeight = 1;
    ViewPad p;
    p.Edge = "T";
    p.WirePadX = 0;
    p.WirePadY = 2;
    p.WirePinY = 6;
    p.SBPX = 0;
    p.SBPY = 6;
    m.ViewSDPads.push_back(p);
    ViewPad parallel = p; // runs along the edge it should cross
    // SBPY now equals WirePadY, so y does not change between those points and never reaches 3. The
    // wire must still be drawn, with finite points.
    parallel.SBPY = 2;
    parallel.WirePinX = 4;
    m.ViewSDPads.push_back(parallel);
    SceneRecorder r;
    BuildScene(m, {}, r);
    ASSERT_EQ(r.strips.size(), 2u);
    EXPECT_NEAR(r.strips[0].points[5].z, -3, 1e-5) << "extension 1 toward y = 3";
    EXPECT_TRUE(allFinite(r));
}
