#include "FanOutFixture.h"

#include "fanout/FanOutGeometry.h"

#include <cmath>
#include <random>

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

// The foot test from the angles themselves (law of cosines, arc cosine, law of sines, arc
// sine, remainder), as the measures need it bit for bit; the shortcuts must answer alike.
bool footOnEdgeByAngles(const ProgramState &s, float a, float b, float c)
{
    auto cosRule = [](float opp, float s1, float s2) {
        const float den = 2 * s1 * s2;
        return den == 0 ? 0.0f : (s1 * s1 + s2 * s2 - opp * opp) / den;
    };
    auto sinRule = [](float side, float angle, float opp) {
        return opp == 0 ? 0.0f : float(side * std::sin(double(angle)) / opp);
    };
    const float right = float(s.HalfPi);
    float angA, angB, angC;
    if (a > b && a > c) {
        angA = ArcCos(cosRule(a, b, c));
        if (angA > right)
            return false;
        angC = ArcSin(sinRule(c, angA, a));
        angB = s.Pi - angA - angC;
    } else if (b > c && b >= a) {
        angB = ArcCos(cosRule(b, a, c));
        if (angB > right)
            return false;
        angA = ArcSin(sinRule(a, angB, b));
    } else {
        angC = ArcCos(cosRule(c, a, b));
        angA = ArcSin(sinRule(a, angC, c));
        if (angA > right)
            return false;
        angB = s.Pi - angA - angC;
    }
    return !(angA > right) && !(angB > right);
}

// Points all round an edge of length c, many of them where an angle at an end of the edge is
// within a hair of a right angle or the point lies on the edge's line, and sides that form no
// triangle at all.
TEST(FanOutTriangles, FootOnEdgeAnswersAsTheAnglesDo)
{
    const ProgramState s;
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> unit(0, 1);
    const float edges[] = {20, 120, 1, 1e-3f};
    const double hairs[] = {0, 1e-7, 1e-5, 1e-3, 0.1};
    long long checked = 0, mismatches = 0;
    auto check = [&](float a, float b, float c) {
        ++checked;
        if (FootOnEdge(s, a, b, c) != footOnEdgeByAngles(s, a, b, c) && ++mismatches <= 10)
            ADD_FAILURE() << "a " << a << " b " << b << " c " << c;
    };
    for (const float c : edges) {
        for (int i = 0; i < 20000; ++i) {
            const double hair = hairs[i % 5] * c * (unit(rng) - 0.5);
            double x, y;
            switch (i % 4) {
            case 0: x = c * (3 * unit(rng) - 1); y = c * 2 * unit(rng); break; // anywhere
            case 1: x = hair; y = c * 3 * unit(rng); break;                       // over one end
            case 2: x = c + hair; y = c * 3 * unit(rng); break;                   // over the other
            default: x = c * (3 * unit(rng) - 1); y = hair; break;                // on the line
            }
            const float a = float(std::hypot(x - c, y)); // opposite the end at the origin
            const float b = float(std::hypot(x, y));
            check(a, b, c);
            check(b, a, c);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const float a = float(100 * unit(rng)), b = float(100 * unit(rng));
        check(a, b, float(100 * unit(rng)));
        check(a, a, b);
        check(a, b, a + b);
        check(0, a, b);
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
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

// The wire-to-pad measure with every angle taken by its arc tangent, as the run needs it bit
// for bit (pads without bond-site offsets); the ordering shortcut must measure alike.
float wireToPadByAngles(const ProgramState &s, const DiePad &p, const DiePad &q)
{
    struct Pt {
        double x, y;
    };
    const bool topBottom = PadSide(p) == QLatin1Char('T') || PadSide(p) == QLatin1Char('B');
    auto frame = [&](float x, float y) {
        const Pt u{float(x / s.ScaleX), float(y / s.ScaleY)};
        return topBottom ? u : Pt{u.y, u.x};
    };
    auto dist = [](Pt a, Pt b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); };
    const double pi = double(s.Pi);
    auto angle = [pi](double along, double across) {
        if (along == 0)
            return 90.0;
        const double a = std::atan(across / along) * 180 / pi;
        return a < 0 ? a + 180 : a;
    };
    const Pt S = frame(q.WBPX, q.WBPY), D = frame(q.X, q.Y);
    const double c = dist(S, D);
    const double thetaW = angle(S.x - D.x, S.y - D.y);
    const QChar side = PadSide(p);
    const bool seqRule = (side == 'T' || side == 'R') ? p.Seq < q.Seq : p.Seq > q.Seq;
    const int flip = (side == 'B' || side == 'R') ? -1 : 1;
    const float xs[4] = {p.WBPCornerX1, p.WBPCornerX2, p.WBPCornerX3, p.WBPCornerX4};
    const float ys[4] = {p.WBPCornerY1, p.WBPCornerY2, p.WBPCornerY3, p.WBPCornerY4};
    double minH = double(s.NoNeighbour), h[4];
    int sgn[4];
    for (int k = 0; k < 4; ++k) {
        const Pt cp = frame(xs[k], ys[k]);
        const double a = dist(D, cp), b = dist(S, cp);
        if (c > 0) {
            const double half = (a * a + b * b - c * c) / 2;
            const double qq = a * a * b * b - half * half;
            h[k] = qq >= 0 ? 2 * (std::sqrt(qq) / 2) / c : -1;
        } else {
            h[k] = a;
        }
        if (h[k] >= 0 && h[k] < minH)
            minH = h[k];
        const double thetaC = angle(D.x - cp.x, D.y - cp.y);
        const double delta = seqRule ? thetaC - thetaW : thetaW - thetaC;
        sgn[k] = (delta > 0 ? 1 : delta < 0 ? -1 : 0) * flip;
    }
    double d = sgn[3] * minH, deepest = 0;
    bool ahead = false, behind = false;
    for (int k = 0; k < 4; ++k) {
        ahead = ahead || sgn[k] > 0;
        if (sgn[k] < 0) {
            behind = true;
            deepest = std::max(deepest, std::max(h[k], 0.0));
        }
    }
    if (ahead && behind)
        d = -deepest;
    return float(d - double(s.Tiers[size_t(PadTierIndex(q).value_or(0))].Wire) / 2);
}

// Die pads, bond pads and corners on a coarse grid of picture units, so that many corners lie
// exactly on the wire's line, straight above its die end or at its angle to the last bit.
TEST_F(FanOutGeometry, WireToPadMeasuresAsTheArcTangentsDo)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(-6, 6);
    const char *sides[] = {"T", "B", "L", "R"};
    int mismatches = 0;
    for (const float scale : {1.0f, 10.0f, 0.7f}) {
        state.ScaleX = state.ScaleY = scale;
        for (int i = 0; i < 40000; ++i) {
            state.Pads.clear();
            const char *side = sides[i % 4];
            DiePad &q = addPad(QStringLiteral("2"), side, float(grid(rng)), float(grid(rng)), "1", 0, 0);
            q.X = float(grid(rng)) * scale;
            q.Y = float(grid(rng)) * scale;
            q.WBPX = float(grid(rng)) * scale;
            q.WBPY = float(grid(rng)) * scale;
            q.Seq = i % 3;
            DiePad &p = addPad(QStringLiteral("1"), side, 0, 0, "0", 0, 0);
            p.Seq = 1;
            for (float *f : {&p.WBPCornerX1, &p.WBPCornerX2, &p.WBPCornerX3, &p.WBPCornerX4, &p.WBPCornerY1,
                             &p.WBPCornerY2, &p.WBPCornerY3, &p.WBPCornerY4})
                *f = float(grid(rng)) * scale;
            const float fast = WireToPadClearance(state, state.Pads[1], state.Pads[0]);
            const float slow = wireToPadByAngles(state, state.Pads[1], state.Pads[0]);
            if (!(fast == slow || (std::isnan(fast) && std::isnan(slow))) && ++mismatches <= 10)
                ADD_FAILURE() << "side " << side << " scale " << scale << " case " << i << ": " << fast << " vs "
                              << slow;
        }
    }
    EXPECT_EQ(mismatches, 0);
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
