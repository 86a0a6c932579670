#include "fanout/FanOutGeometry.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "tiers/Snap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tess {

namespace {

using Pt = CornerTable::Point;

// A corner of the turned bond pad, k = 1..4, in picture units.
Pt corner(const DiePad &p, int k)
{
    static constexpr float DiePad::*xs[4] = {&DiePad::WBPCornerX1, &DiePad::WBPCornerX2, &DiePad::WBPCornerX3,
                                             &DiePad::WBPCornerX4};
    static constexpr float DiePad::*ys[4] = {&DiePad::WBPCornerY1, &DiePad::WBPCornerY2, &DiePad::WBPCornerY3,
                                             &DiePad::WBPCornerY4};
    const int i = k >= 1 && k <= 3 ? k - 1 : 3;
    return {p.*xs[i], p.*ys[i]};
}

// A picture point in user units.
Pt user(const ProgramState &s, Pt p)
{
    return {float(float(p.x) / s.ScaleX), float(float(p.y) / s.ScaleY)};
}

double dist(Pt a, Pt b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

const Tier *tierOf(const ProgramState &s, const DiePad &p)
{
    const int t = PadTierIndex(p).value_or(-1);
    return t < 0 ? nullptr : &s.Tiers[t];
}

void judge(ClearanceProbe *probe, float value, float rule)
{
    if (!probe)
        return;
    if (float(value + 0.001f) < rule || probe->effortMax)
        probe->shortClearance = true;
}

// The four turned corners of both bond pads of a pad-to-pad measure in user units, each taken
// once: corner k of a at qa[k - 1].
struct PairCorners {
    Pt qa[4], qb[4];
    PairCorners(const ProgramState &s, const DiePad &a, const DiePad &b, const CornerTable *table)
    {
        const Pt *ta = table ? table->find(s, a) : nullptr;
        const Pt *tb = table ? table->find(s, b) : nullptr;
        for (int k = 0; k < 4; ++k) {
            qa[k] = ta ? ta[k] : user(s, corner(a, k + 1));
            qb[k] = tb ? tb[k] : user(s, corner(b, k + 1));
        }
    }
};

// When the two turned bond pads touch or overlap: how far b must move along the side, in the
// direction that puts it after a, until they are clear (user units; 0 for pads that touch).
// -1 when a gap lies between them.
double overlapAlongSide(const PairCorners &pc, bool topBottom)
{
    const Pt *qa = pc.qa, *qb = pc.qb;
    // b comes after a: to the right on the top and bottom sides, upwards (smaller y) on the
    // left and right sides.
    const Pt u = topBottom ? Pt{1, 0} : Pt{0, -1};
    double need = -1;
    bool apart = false;
    for (const Pt *quad : {qa, qb}) {
        for (int e = 0; e < 2 && !apart; ++e) {
            const double ex = quad[e + 1].x - quad[e].x;
            const double ey = quad[e + 1].y - quad[e].y;
            const double len = std::hypot(ex, ey);
            if (!(len > 0))
                continue;
            const Pt n{-ey / len, ex / len};
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pa = qa[k].x * n.x + qa[k].y * n.y;
                const double pb = qb[k].x * n.x + qb[k].y * n.y;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            if (bmin > amax || bmax < amin) {
                apart = true;
                break;
            }
            const double k = u.x * n.x + u.y * n.y;
            double t = -1;
            if (k > 1e-12)
                t = (amax - bmin) / k;
            else if (k < -1e-12)
                t = (bmax - amin) / -k;
            if (t >= 0 && (need < 0 || t < need))
                need = t;
        }
        if (apart)
            break;
    }
    if (apart)
        return -1;
    return std::max(need, 0.0);
}

// Left and right sides: the corners of one pad against the facing edge of the other.
double padToPadLeftRight(const ProgramState &s, const DiePad &a, const PairCorners &pc, bool *zeroEdge)
{
    const Tier *ta = tierOf(s, a);
    const double c = ta ? double(ta->BPH) : 0.0;
    double m = double(s.NoNeighbour);
    // Corners 2 and 3 of b against corners 1 and 4 of a, and back: each distance serves twice.
    const double b2a1 = dist(pc.qb[1], pc.qa[0]), b2a4 = dist(pc.qb[1], pc.qa[3]);
    const double b3a1 = dist(pc.qb[2], pc.qa[0]), b3a4 = dist(pc.qb[2], pc.qa[3]);
    const double measures[4][2] = {{b2a1, b2a4}, {b3a1, b3a4}, {b3a1, b2a1}, {b3a4, b2a4}};
    for (const auto &ms : measures) {
        const double d1 = ms[0];
        const double d2 = ms[1];
        const double half = (d1 * d1 + d2 * d2 - c * c) / 2;
        const double q = d1 * d1 * d2 * d2 - half * half;
        if (q < 0)
            continue;
        double h;
        if (IsNonObtuseTriangle(d1, c, d2)) {
            if (c == 0) {
                *zeroEdge = true;
                return 0;
            }
            h = std::sqrt(q) / c;
        } else {
            h = std::min(d1, d2);
        }
        if (h < m)
            m = h;
    }
    return m;
}

float padToPadTopBottom(const ProgramState &s, const DiePad &a, const DiePad &b, const PairCorners &pc)
{
    const Tier *ta = tierOf(s, a);
    const Tier *tb = tierOf(s, b);
    float m = s.NoNeighbour;
    // Corners 1 and 2 of b against corners 4 and 3 of a, and back: each distance serves twice.
    const float b1a4 = float(dist(pc.qb[0], pc.qa[3])), b1a3 = float(dist(pc.qb[0], pc.qa[2]));
    const float b2a4 = float(dist(pc.qb[1], pc.qa[3])), b2a3 = float(dist(pc.qb[1], pc.qa[2]));
    struct Measure {
        float d1, d2;
        const Tier *t;
    };
    const Measure measures[4] = {
        {b1a4, b1a3, ta},
        {b2a4, b2a3, ta},
        {b1a4, b2a4, tb},
        {b1a3, b2a3, tb},
    };
    for (const Measure &ms : measures) {
        const float c = ms.t ? ms.t->BPH : 0.0f;
        const float d1 = ms.d1;
        const float d2 = ms.d2;
        if (!(float(d1 + d2) > c && float(c + d2) > d1 && float(c + d1) > d2))
            continue;
        const float h = FootOnEdge(s, d1, d2, c) ? TriangleHeight(d1, d2, c) : std::min(d1, d2);
        if (h < m)
            m = h;
    }
    return m;
}

// The angle of a segment in degrees in [0, 180); 90 for a segment without along extent.
double lineAngle(double along, double across, double pi)
{
    if (along == 0)
        return 90;
    double a = std::atan(across / along) * 180 / pi;
    if (a < 0)
        a += 180;
    return a;
}

int signOf(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Where lineAngle puts a segment, for ordering two of them without their arc tangents: the
// angle grows with the ratio across / along within a part, and part 0 ([0, 90)) lies below
// part 1 (exactly 90), which lies below part 2 ((90, 180)).
struct AngleKey {
    int part = 1;
    double ratio = 0;
    bool known = true; // false: a ratio too large or not a number; only the angles tell
};

AngleKey angleKey(double along, double across)
{
    if (along == 0)
        return {};
    const double r = across / along;
    if (!(std::fabs(r) < 1e8))
        return {0, r, false};
    return {r >= 0 ? 0 : 2, r, true};
}

// The sign of lineAngle(k1) - lineAngle(k2) where the two angles lie so far apart (1e-9
// radians) that their rounded arc tangents keep the order of the ratios; 2 where they do not.
int angleOrder(const AngleKey &k1, const AngleKey &k2)
{
    if (!k1.known || !k2.known)
        return 2;
    if (k1.part != k2.part)
        return k1.part < k2.part ? -1 : 1;
    if (k1.part == 1)
        return 0;
    const double apart = (k1.ratio - k2.ratio) / (1 + k1.ratio * k2.ratio);
    if (!(std::fabs(apart) > 1e-9))
        return 2;
    return apart > 0 ? 1 : -1;
}

} // namespace

void CornerTable::reset(const ProgramState &s)
{
    corners_.assign(s.Pads.size() * 4, Pt{});
    for (int j = 0; j < int(s.Pads.size()); ++j)
        take(s, j);
}

void CornerTable::take(const ProgramState &s, int j)
{
    if (j < 0 || size_t(j) * 4 >= corners_.size() || size_t(j) >= s.Pads.size())
        return;
    for (int k = 0; k < 4; ++k)
        corners_[size_t(j) * 4 + size_t(k)] = user(s, corner(s.Pads[size_t(j)], k + 1));
}

const Pt *CornerTable::find(const ProgramState &s, const DiePad &p) const
{
    if (s.ScaleX == 0 || s.ScaleY == 0 || s.Pads.empty() || corners_.size() != s.Pads.size() * 4)
        return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(&p);
    const auto first = reinterpret_cast<std::uintptr_t>(s.Pads.data());
    if (at < first || (at - first) % sizeof(DiePad) != 0)
        return nullptr;
    const size_t j = (at - first) / sizeof(DiePad);
    return j < s.Pads.size() ? &corners_[j * 4] : nullptr;
}

bool IsNonObtuseTriangle(double a, double b, double c)
{
    // Whether num / den >= 0, with 0 for den == 0. Over a positive den the quotient has the sign
    // of num unless it underflows to zero (or num is not a number): only then is it divided.
    auto nonNegative = [](double num, double den) {
        if (den > 0 && std::fabs(num) > den * 1e-290)
            return num > 0;
        return (den == 0 ? 0.0 : num / den) >= 0;
    };
    return nonNegative(b * b + c * c - a * a, 2 * b * c) && nonNegative(a * a + c * c - b * b, 2 * a * c)
           && nonNegative(a * a + b * b - c * c, 2 * a * b);
}

float TriangleHeight(float a, float b, float c)
{
    if (!(float(a + b) >= c && float(b + c) >= a && float(a + c) >= b) || c == 0)
        return 0;
    const float s = (a + b + c) / 2;
    const float area2 = s * (s - a) * (s - b) * (s - c);
    return float(2 / double(c) * std::sqrt(std::max(0.0, double(area2))));
}

float ArcSin(float x)
{
    if (x >= 1)
        return float(std::atan(1.0) * 2);
    if (x <= -1)
        return float(-std::atan(1.0) * 2);
    return float(std::atan(double(x) / std::sqrt(1 - double(x) * double(x))));
}

float ArcCos(float x)
{
    if (x >= 1)
        return 0;
    if (x <= -1)
        return float(std::atan(1.0) * 4);
    return float(std::atan(-double(x) / std::sqrt(1 - double(x) * double(x))) + 2 * std::atan(1.0));
}

namespace {

// The largest value ArcSin gives: an angle from it never exceeds a right angle of at least this.
const float kArcSinMax = float(std::atan(1.0) * 2);

// Whether ArcCos(x) exceeds the right angle `right`, read from the sign of x where the arc cosine
// lies clearly off a right angle (0 = it does not, 1 = it does); -1 where only the arc cosine
// itself can tell. ArcCos(x) is within 1e-6 of pi/2 - x there, and `right` is pi/2 rounded to float.
int arcCosBeyond(float x, float right)
{
    if (right != kArcSinMax)
        return -1;
    if (x > 1e-6f)
        return 0;
    if (x < -1e-6f)
        return 1;
    return -1;
}

// Whether the angle opposite b in the triangle a, b, c lies so clearly below a right angle that
// the float chain of arc cosine, arc sine and remainder cannot put it past one. The chain's
// error stays below 0.05 radians while no side is shorter than a twentieth of the longest; the
// angle asked for is at least 0.2 radians short of a right angle.
bool clearlyAcuteOpposite(float a, float b, float c)
{
    const double da = a, db = b, dc = c;
    const double longest = std::max({da, db, dc});
    const double shortest = std::min({da, db, dc});
    if (!(shortest > 0) || !(longest < 1e30) || shortest < longest / 20 || !(2 * longest < da + db + dc))
        return false;
    const double cosB = (da * da + dc * dc - db * db) / (2 * da * dc);
    return cosB > 0.2;
}

} // namespace

bool FootOnEdge(const ProgramState &s, float a, float b, float c)
{
    auto cosRule = [](float opp, float s1, float s2) {
        const float den = 2 * s1 * s2;
        return den == 0 ? 0.0f : (s1 * s1 + s2 * s2 - opp * opp) / den;
    };
    auto sinRule = [](float side, float angle, float opp) {
        return opp == 0 ? 0.0f : float(side * std::sin(double(angle)) / opp);
    };
    // An obtuse angle found first settles it without the other angles. The arc tangents are
    // taken only where the cosine's sign or the sides cannot settle the angle against a right
    // angle; every answer is the one the angles give.
    const float right = float(s.HalfPi);
    float angA, angB, angC;
    if (a > b && a > c) {
        const float cosA = cosRule(a, b, c);
        const int beyond = arcCosBeyond(cosA, right);
        if (beyond == 1)
            return false;
        if (beyond == 0 && clearlyAcuteOpposite(a, b, c))
            return true;
        angA = ArcCos(cosA);
        if (angA > right)
            return false;
        angC = ArcSin(sinRule(c, angA, a));
        angB = s.Pi - angA - angC;
    } else if (b > c && b >= a) {
        // The arc sine of the other end never passes a right angle of at least kArcSinMax.
        const float cosB = cosRule(b, a, c);
        const int beyond = arcCosBeyond(cosB, right);
        if (beyond >= 0)
            return beyond == 0;
        angB = ArcCos(cosB);
        if (angB > right)
            return false;
        if (right >= kArcSinMax)
            return true;
        angA = ArcSin(sinRule(a, angB, b));
    } else {
        if (right >= kArcSinMax && clearlyAcuteOpposite(a, b, c))
            return true;
        angC = ArcCos(cosRule(c, a, b));
        angA = ArcSin(sinRule(a, angC, c));
        if (angA > right)
            return false;
        angB = s.Pi - angA - angC;
    }
    return !(angA > right) && !(angB > right);
}

float PadToPadClearance(const ProgramState &s, const DiePad &a, const DiePad &b, ClearanceProbe *probe,
                        const CornerTable *table)
{
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return 0;
    const QChar side = PadSide(a);
    const bool topBottom = side == QLatin1Char('T') || side == QLatin1Char('B');
    const PairCorners pc(s, a, b, table);
    double m;
    if (topBottom) {
        m = padToPadTopBottom(s, a, b, pc);
        if (a.WBPX > b.WBPX)
            m = -m;
    } else {
        bool zeroEdge = false;
        m = padToPadLeftRight(s, a, pc, &zeroEdge);
        if (zeroEdge)
            return 0;
        if (a.WBPY < b.WBPY)
            m = -m;
    }
    // Overlapping bond pads are as far from clear as b has to travel.
    const double overlap = overlapAlongSide(pc, topBottom);
    if (overlap >= 0)
        m = -overlap;
    const float result = float(m);
    const Tier *ta = tierOf(s, a);
    judge(probe, result, ta ? ta->P2P : 0.0f);
    return result;
}

float WireToPadClearance(const ProgramState &s, const DiePad &p, const DiePad &q, ClearanceProbe *probe,
                         const CornerTable *table)
{
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return 0;
    const QChar side = PadSide(p);
    const bool topBottom = side == QLatin1Char('T') || side == QLatin1Char('B');
    // Side frame: along the side first, then across it.
    auto frame = [&](Pt pic) {
        const Pt u = user(s, pic);
        return topBottom ? Pt{u.x, u.y} : Pt{u.y, u.x};
    };
    const Pt S = frame(q.SBPUseOffset ? Pt{q.SBPSiteX, q.SBPSiteY} : Pt{q.WBPX, q.WBPY});
    Pt Dpic{q.X, q.Y};
    if (q.CBPUseOffset && !q.SDPad)
        Dpic = {q.CBPSiteX, q.CBPSiteY};
    else if (q.SDPUseOffset && q.SDPad)
        Dpic = {q.SDPSiteX, q.SDPSiteY};
    const Pt D = frame(Dpic);
    const double c = dist(S, D);
    const double pi = double(s.Pi);
    // The wire's angle is taken only where a corner's angle lies too near it to be ordered
    // without arc tangents.
    // The parts keep their order only while a degree is no more than pi / 180 radians.
    AngleKey keyW = angleKey(S.x - D.x, S.y - D.y);
    if (!(pi >= 3.141592653589793 && pi < 3.2))
        keyW.known = false;
    bool haveThetaW = false;
    double thetaW = 0;

    // Which way a positive angle difference points for this pair of pads.
    const bool seqRule = (side == 'T' || side == 'R') ? p.Seq < q.Seq : p.Seq > q.Seq;
    const int flip = (side == 'B' || side == 'R') ? -1 : 1;

    const Pt *userCorners = table ? table->find(s, p) : nullptr;
    double minH = double(s.NoNeighbour);
    double h[4];
    int sgn[4];
    for (int k = 0; k < 4; ++k) {
        Pt cp;
        if (userCorners)
            cp = topBottom ? userCorners[k] : Pt{userCorners[k].y, userCorners[k].x};
        else
            cp = frame(corner(p, k + 1));
        const double a = dist(D, cp);
        const double b = dist(S, cp);
        if (c > 0) {
            const double half = (a * a + b * b - c * c) / 2;
            const double qq = a * a * b * b - half * half;
            h[k] = qq >= 0 ? 2 * (std::sqrt(qq) / 2) / c : -1;
        } else {
            // A wire of no length is a point: the corner's distance from it.
            h[k] = a;
        }
        if (h[k] >= 0 && h[k] < minH)
            minH = h[k];
        int order = angleOrder(angleKey(D.x - cp.x, D.y - cp.y), keyW);
        if (order == 2) {
            if (!haveThetaW) {
                thetaW = lineAngle(S.x - D.x, S.y - D.y, pi);
                haveThetaW = true;
            }
            order = signOf(lineAngle(D.x - cp.x, D.y - cp.y, pi) - thetaW);
        }
        sgn[k] = (seqRule ? order : -order) * flip;
    }
    double d = sgn[3] * minH;
    // A wire running through the bond pad: the pad has to move across it by its deepest corner.
    bool ahead = false, behind = false;
    double deepest = 0;
    for (int k = 0; k < 4; ++k) {
        if (sgn[k] > 0)
            ahead = true;
        if (sgn[k] < 0) {
            behind = true;
            deepest = std::max(deepest, std::max(h[k], 0.0));
        }
    }
    if (ahead && behind)
        d = -deepest;
    const Tier *tq = tierOf(s, q);
    d -= (tq ? double(tq->Wire) : 0.0) / 2;
    const float result = float(d);
    const Tier *tp = tierOf(s, p);
    judge(probe, result, tp ? tp->W2P : 0.0f);
    return result;
}

int CountSelectedPads(const ProgramState &s)
{
    return int(std::count_if(s.Pads.begin(), s.Pads.end(), [](const DiePad &p) { return !p.Selected.isEmpty(); }));
}

} // namespace tess
