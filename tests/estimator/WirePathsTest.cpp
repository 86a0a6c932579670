#include "estimator/EstimatorKld.h"
#include "estimator/WirePaths.h"
#include "EstimatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zeph;
using namespace zephtest;

namespace {

struct P {
    double x, y, z;
};

// The points of a path: each segment's start, then the last segment's end.
std::vector<P> points(const WirePath &w)
{
    std::vector<P> out;
    for (const auto &s : w.Segments)
        out.push_back({s.X1, s.Y1, s.Z1});
    out.push_back({w.Segments.back().X2, w.Segments.back().Y2, w.Segments.back().Z2});
    return out;
}

void expectPoints(const WirePath &w, const std::vector<P> &expected)
{
    const auto got = points(w);
    ASSERT_EQ(got.size(), expected.size()) << w.Label.toStdString();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-3) << w.Label.toStdString() << " point " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-3) << w.Label.toStdString() << " point " << i;
        EXPECT_NEAR(got[i].z, expected[i].z, 1e-3) << w.Label.toStdString() << " point " << i;
    }
}

} // namespace

TEST(WirePaths, SmallDesignPointByPoint)
{
    EstDesign d;
    ASSERT_TRUE(readEstimatorKld(fixture("small.kld"), d));
    const auto paths = buildWirePaths(d, smallSetup());
    ASSERT_EQ(paths.size(), 3u);

    // Base wire from (0, 480, 200) to (0, 900, 0): height 200, extension 200, step 200 + 200.
    // The final run of 456.508 is cut once, 400 from the loop's end.
    EXPECT_EQ(paths[0].Label, "T1");
    EXPECT_FALSE(paths[0].StackFlag);
    EXPECT_FALSE(paths[0].StitchFlag);
    const double t = 400.0 / std::hypot(220.0, 400.0);
    expectPoints(paths[0], {{0, -480, 200},
                            {0, -480, 280},
                            {0, -490, 320},
                            {0, -500, 360},
                            {0, -540, 400},
                            {0, -680, 400},
                            {0, -680 - 220 * t, 400 - 400 * t},
                            {0, -900, 0}});

    // Stacked-die wire on the right edge, extension to the base die's edge: |600 x (100 - 500) / (100 - 700)| = 400.
    // Step 150 + 100 + 200 = 450 against a run of 492.4: one cut.
    EXPECT_EQ(paths[1].Label, "S1");
    EXPECT_TRUE(paths[1].StackFlag);
    const double u = 450.0 / std::hypot(200.0, 450.0);
    expectPoints(paths[1], {{100, 0, 350},
                            {100, 0, 390},
                            {120, 0, 410},
                            {140, 0, 430},
                            {220, 0, 450},
                            {500, 0, 450},
                            {500 + 200 * u, 0, 450 - 450 * u},
                            {700, 0, 0}});

    // Stitch: extension 50, run 353.6 below the step, so seven points.
    EXPECT_EQ(paths[2].Label, "(S2:L1)");
    EXPECT_TRUE(paths[2].StitchFlag);
    expectPoints(paths[2], {{-100, 0, 350},
                            {-100, 0, 390},
                            {-102.5, 0, 410},
                            {-105, 0, 430},
                            {-115, 0, 450},
                            {-150, 0, 450},
                            {-400, 0, 200}});
}

TEST(WirePaths, FinalRunCutting)
{
    struct Case {
        float run;
        size_t points;
    };
    // Level wire at height 0 with no loop rise beyond H = 1; run measured from point 5.
    for (const Case c : {Case{10.0f, 7}, Case{9.0f, 7}, Case{25.0f, 9}}) {
        const auto p = wirePoints(0, 0, 0, 0 + c.run, 0, 1, 1, 0, 10, QStringLiteral("w"));
        EXPECT_EQ(p.size(), c.points) << c.run;
    }
    // 2.5 steps: points at S and 2S from point 5.
    const auto p = wirePoints(0, 0, 1, 25, 0, 1, 0, 0, 10, QStringLiteral("w"));
    ASSERT_EQ(p.size(), 9u);
    EXPECT_FLOAT_EQ(p[6].X, 10);
    EXPECT_FLOAT_EQ(p[7].X, 20);
    EXPECT_FLOAT_EQ(p[8].X, 25);
    // A step of 0 or less cuts nothing.
    EXPECT_EQ(wirePoints(0, 0, 0, 100, 0, 0, 1, 0, 0, QStringLiteral("w")).size(), 7u);
}

TEST(WirePaths, LoopHeightsAndSkippedPads)
{
    EstDesign d;
    d.CompZ = 10;
    d.SDCompZ = 5;
    EstPad a;
    a.Name = QStringLiteral("A");
    a.PadEndX = 1;
    a.PinEndX = 100;
    EstPad none; // no wire row
    none.Name = QStringLiteral("N");
    EstPad origin; // wire starting at the origin counts as none
    origin.Name = QStringLiteral("O");
    origin.PinEndX = 50;
    d.EstCBPs = {a, none, origin};
    EstPad s = a;
    s.Name = QStringLiteral("S");
    d.EstSDPads = {s};
    SetupValues v;
    v.BaseLoopHeight = 0.5f;
    v.StackLoopHeight = 0.5f;
    v.StackExtension = 3;
    const auto paths = buildWirePaths(d, v);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_FLOAT_EQ(paths[0].Segments[3].Z2, 1.0f);  // base loop raised to 1
    EXPECT_FLOAT_EQ(paths[1].Segments[3].Z2, 0.5f);  // stacked loop kept
    EXPECT_FLOAT_EQ(paths[1].Segments[4].X2, 4.0f);  // its own extension
}

TEST(WirePaths, EdgeExtension)
{
    EstPad p;
    p.Name = QStringLiteral("E");
    p.PadEndX = 100;
    p.SBPX = 300;
    struct Case {
        const char *edge;
        float x, sbpx, y, sbpy;
        std::optional<float> e;
    };
    const Case cases[] = {
        {"R", 100, 300, 0, 0, 100.0f},
        {"L", -100, -300, 0, 0, 100.0f},
        {"T", 0, 0, 50, 250, 150.0f},
        {"B", 0, 0, -50, -250, 150.0f},
        {"r", 100, 300, 0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        p.Edge = QString::fromLatin1(c.edge);
        p.PadEndX = c.x;
        p.SBPX = c.sbpx;
        p.PadEndY = c.y;
        p.SBPY = c.sbpy;
        const auto e = edgeExtension(p, 400, 400);
        ASSERT_EQ(e.has_value(), c.e.has_value()) << c.edge;
        if (e)
            EXPECT_FLOAT_EQ(*e, *c.e) << c.edge;
    }

    // A pad on no known side takes the extension of the stacked-die wire before it.
    EstDesign d;
    d.CompW = 400;
    d.CompL = 400;
    d.CompZ = 10;
    d.SDCompZ = 10;
    EstPad first;
    first.Name = QStringLiteral("F");
    first.Edge = QStringLiteral("R");
    first.PadEndX = 100;
    first.SBPX = 300;
    first.PinEndX = 300;
    EstPad odd = first;
    odd.Name = QStringLiteral("X");
    odd.Edge = QStringLiteral("?");
    odd.SBPX = 900;
    d.EstSDPads = {odd, first, odd};
    SetupValues v;
    v.StackLoopHeight = 10;
    v.StackExtension = -1;
    const auto paths = buildWirePaths(d, v);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_FLOAT_EQ(paths[0].Segments[4].X2, 100.0f); // none computed yet: 0
    EXPECT_FLOAT_EQ(paths[1].Segments[4].X2, 200.0f);
    EXPECT_FLOAT_EQ(paths[2].Segments[4].X2, 200.0f);
}

TEST(WirePaths, DegeneratePathsNameTheWire)
{
    EstDesign d;
    d.CompZ = 10;
    EstPad a;
    a.Name = QStringLiteral("Q7");
    a.PadEndX = 5;
    a.PinEndX = 5; // end straight below the start
    a.PinEndZ = -100;
    d.EstCBPs = {a};
    SetupValues v;
    v.BaseLoopHeight = 10;
    try {
        buildWirePaths(d, v);
        FAIL() << "no fault";
    } catch (const RunFault &f) {
        EXPECT_TRUE(f.text().contains(QStringLiteral("Q7")));
    }

    EstPad s = a;
    s.Name = QStringLiteral("S9");
    s.Edge = QStringLiteral("R");
    s.PinEndX = 50;
    s.SBPX = 5; // level with the pad: no edge crossing
    d.EstCBPs.clear();
    d.EstSDPads = {s};
    v.StackLoopHeight = 10;
    v.StackExtension = -1;
    EXPECT_THROW(buildWirePaths(d, v), RunFault);

    // Heights at the ends of a single's range: the final run has no finite length to cut.
    EstPad far = a;
    far.Name = QStringLiteral("Z3");
    far.PinEndX = 50;
    far.PadEndZ = 3e38f;
    far.PinEndZ = -3e38f;
    d.EstSDPads.clear();
    d.EstCBPs = {far};
    try {
        buildWirePaths(d, v);
        FAIL() << "no fault";
    } catch (const RunFault &f) {
        EXPECT_TRUE(f.text().contains(QStringLiteral("Z3")));
    }
}

TEST(WirePaths, PointsInAllAreBounded)
{
    // With a step of 1 micron each wire makes about 900,000 points: two fit, the third is refused.
    EstDesign d;
    d.CompZ = 0;
    SetupValues v;
    v.BaseLoopHeight = 0;
    for (const char *name : {"A1", "A2", "A3"}) {
        EstPad p;
        p.Name = QString::fromLatin1(name);
        p.PadEndX = 1;
        p.PinEndX = 900001;
        d.EstCBPs.push_back(p);
    }
    try {
        buildWirePaths(d, v);
        FAIL() << "no fault";
    } catch (const RunFault &f) {
        EXPECT_TRUE(f.text().startsWith(QStringLiteral("Wire A3: "))) << f.text().toStdString();
    }
    d.EstCBPs.pop_back();
    const auto paths = buildWirePaths(d, v);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_GT(paths[1].Segments.size(), 800000u);
}

TEST(WirePaths, StepsTooSmallForTheCoordinatesAreRefused)
{
    // Each case ends promptly with a fault naming the wire, never a walk that cannot shorten.
    struct Case {
        const char *what;
        float x0, x1, z, step;
    };
    const Case cases[] = {
        {"far out: a step of 2 below the spacing of 8 at x = 1e8", 1e8f, 1e8f + 1000, 1, 2},
        {"ordinary place, tiny step, short run", 500, 500.05f, 1, 1.2e-7f},
        {"ordinary place, tiny step, long run", 500, 1500, 1, 1.2e-7f},
        {"a step below a denormal's reach", 0, 10, 0, 1e-40f},
    };
    for (const Case &c : cases) {
        try {
            wirePoints(c.x0, 0, c.z, c.x1, 0, 0, 1, 1, c.step, QStringLiteral("W1"));
            ADD_FAILURE() << c.what << ": no fault";
        } catch (const RunFault &f) {
            EXPECT_TRUE(f.text().startsWith(QStringLiteral("Wire W1: "))) << c.what << ": " << f.text().toStdString();
        }
    }

    // The same through the design: the base step is CompZ + BaseLoopHeight.
    EstDesign d;
    d.CompZ = -0.9999999f;
    EstPad p;
    p.Name = QStringLiteral("W7");
    p.PadEndX = 500;
    p.PinEndX = 500.02f;
    d.EstCBPs = {p};
    SetupValues v;
    v.BaseLoopHeight = 1;
    v.BaseExtension = 0;
    try {
        buildWirePaths(d, v);
        FAIL() << "no fault";
    } catch (const RunFault &f) {
        EXPECT_TRUE(f.text().startsWith(QStringLiteral("Wire W7: "))) << f.text().toStdString();
    }
}

TEST(WirePaths, PointLimitHoldsAtItsEdge)
{
    // A level run of 95 with a step of 10: 6 points to the loop's end, 9 cuts and the end.
    EstDesign d;
    d.CompZ = 5;
    EstPad p;
    p.Name = QStringLiteral("P1");
    p.PadEndX = 1;
    p.PinEndX = 96;
    p.PadEndZ = 0;
    d.EstCBPs = {p};
    SetupValues v;
    v.BaseLoopHeight = 5;
    v.BaseExtension = 0;
    const auto full = buildWirePaths(d, v);
    ASSERT_EQ(full.size(), 1u);
    const size_t points = full[0].Segments.size() + 1;
    EXPECT_EQ(points, 16u);
    EXPECT_EQ(buildWirePaths(d, v, points).size(), 1u);

    // One point short, and far short, the wire is refused with the limit named.
    for (size_t limit : {points - 1, size_t(7), size_t(1), size_t(0)}) {
        try {
            buildWirePaths(d, v, limit);
            ADD_FAILURE() << limit << ": no fault";
        } catch (const RunFault &f) {
            EXPECT_TRUE(f.text().startsWith(QStringLiteral("Wire P1: the wires' paths need more than %1 points")
                                                .arg(limit)))
                << f.text().toStdString();
        }
    }

    // The limit counts every wire's points, so the second wire is the one refused.
    EstPad q = p;
    q.Name = QStringLiteral("P2");
    d.EstCBPs.push_back(q);
    try {
        buildWirePaths(d, v, 2 * points - 1);
        FAIL() << "no fault";
    } catch (const RunFault &f) {
        EXPECT_TRUE(f.text().startsWith(QStringLiteral("Wire P2: "))) << f.text().toStdString();
    }
    EXPECT_EQ(buildWirePaths(d, v, 2 * points).size(), 2u);
}
