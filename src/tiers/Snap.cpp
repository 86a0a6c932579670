/*
 * Works out where a bond pad sits outside the die and how it is turned along its wire. SnapToTier
 * is the full chain: centre and edges across the side, the shift onto an arc, the wire angle, the
 * turned corners and core, then the bond sites. Each step reads what earlier ones stored in the
 * pad, so their order matters. SettleBondPad chooses between that chain and a turn in place, and
 * SnapBondPadsToTier runs it over many pads. Places are in picture units; tier distances and sizes
 * are brought to them by ScaleX or ScaleY.
 */
#include "tiers/Snap.h"

#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dieview/DieDraw.h"
#include "editing/PadEdges.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace tess {

namespace {

bool isSide(QChar c)
{
    return c == QLatin1Char('L') || c == QLatin1Char('B') || c == QLatin1Char('R') || c == QLatin1Char('T');
}

bool leftOrRight(QChar c) { return c == QLatin1Char('L') || c == QLatin1Char('R'); }

float sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// A tier marked Arc but without a bulge counts as flat here.
bool isArcTier(const Tier &t) { return t.Bulge > 0 && t.FlatArc == QLatin1String("Arc"); }

// The box edges across the side, centred on the bond pad's centre with the tier's BPH.
void setAcrossEdges(const ProgramState &s, DiePad &p, QChar side, float bph)
{
    if (leftOrRight(side)) {
        const float half = s.ScaleX * bph / 2;
        p.WBPX1 = p.WBPX - half;
        p.WBPX2 = p.WBPX + half;
    } else {
        const float half = s.ScaleY * bph / 2;
        p.WBPY1 = p.WBPY - half;
        p.WBPY2 = p.WBPY + half;
    }
}

// Four corners of a rectangle with half extents (hx, hy) about (cx, cy), turned by r. A zero
// hy takes a quarter turn with the sign of hx rather than dividing by it.
void turnedCorners(float cx, float cy, float hx, float hy, float r, float pi, const std::array<float *, 4> &xs,
                   const std::array<float *, 4> &ys, TurnCache *cache = nullptr)
{
    float phi;
    double h;
    // The angle and half diagonal depend on the extents alone, not on centre or turn, so they can
    // be reused. They are stored in the types they are computed in, which makes a cached result
    // equal to a fresh one bit for bit.
    if (!cache || !cache->find(hx, hy, pi, &phi, &h)) {
        phi = hy != 0 ? float(std::atan(hx / hy)) : sgn(hx) * pi / 2;
        h = std::sqrt(double(hx) * hx + double(hy) * hy);
        if (cache)
            cache->store(hx, hy, pi, phi, h);
    }
    // The corners run round the box: with hx 3, hy 4 and no turn, h is 5 and they come out at (-3,
    // -4), (-3, 4), (3, 4) and (3, -4) from the centre. Two negative extents give the same
    // corners, because their quotient and their squares do not change.
    const float sigma = phi + r;
    const float delta = r - phi;
    *xs[0] = float(cx - h * std::sin(sigma));
    *ys[0] = float(cy - h * std::cos(sigma));
    *xs[1] = float(cx + h * std::sin(delta));
    *ys[1] = float(cy + h * std::cos(delta));
    const float opposite1 = sigma + pi;
    *xs[2] = float(cx - h * std::sin(opposite1));
    *ys[2] = float(cy - h * std::cos(opposite1));
    const float opposite2 = 2 * pi + delta;
    *xs[3] = float(cx - h * std::sin(opposite2));
    *ys[3] = float(cy - h * std::cos(opposite2));
}

// The straight core's half extents: shortened across the side by half the width along it at
// each end.
void coreExtents(QChar side, float hx, float hy, float *cx, float *cy)
{
    *cx = leftOrRight(side) ? hx - hy : hx;
    *cy = leftOrRight(side) ? hy : hy - hx;
}

// The turned rectangle from the stored box, turned by r; its straight core too unless `core`
// takes it for later.
void storeTurnedBox(const ProgramState &s, DiePad &p, QChar side, float r, BondPadCore *core = nullptr,
                    TurnCache *cache = nullptr)
{
    // Edge 1 is the lower one, so both half extents normally come out negative. The core keeps
    // that sign: on a left side with extents -60 and -20, its half extents are -40 and -20.
    const float hx = (p.WBPX1 - p.WBPX2) / 2;
    const float hy = (p.WBPY1 - p.WBPY2) / 2;
    turnedCorners(p.WBPX, p.WBPY, hx, hy, r, s.Pi, {&p.WBPCornerX1, &p.WBPCornerX2, &p.WBPCornerX3, &p.WBPCornerX4},
                  {&p.WBPCornerY1, &p.WBPCornerY2, &p.WBPCornerY3, &p.WBPCornerY4}, cache);
    float cx, cy;
    coreExtents(side, hx, hy, &cx, &cy);
    // The core is copied with its centre and turn, so storing it later does not depend on the
    // pad's box at that time.
    if (core) {
        *core = {p.WBPX, p.WBPY, cx, cy, r, true};
        return;
    }
    turnedCorners(p.WBPX, p.WBPY, cx, cy, r, s.Pi, {&p.WBPCoreX1, &p.WBPCoreX2, &p.WBPCoreX3, &p.WBPCoreX4},
                  {&p.WBPCoreY1, &p.WBPCoreY2, &p.WBPCoreY3, &p.WBPCoreY4});
}

// The height of the arc above its straight side at distance d from the side's middle: the full sag
// at d = 0, less as d grows. With sag 25, radius 100 and d 60 the root is 80, the arc has dropped
// by 20, and 5 remains. The absolute value keeps the root real when d exceeds the radius.
double arcOffset(float sag, float radius, float d)
{
    const double R = radius;
    return sag - (R - std::sqrt(std::fabs(R * R - double(d) * d)));
}

bool validPad(const ProgramState &s, int i) { return i >= 0 && size_t(i) < s.Pads.size(); }

} // namespace

int RoundHalfEven(float value)
{
    // Counts and pixels typed into a script can be anything: beyond int they stop at its ends.
    const double r = std::nearbyint(double(value));
    // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
    if (std::isnan(r))
        return 0;
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(r);
}

std::optional<int> TierIndexOfText(const QString &tier)
{
    if (tier.isEmpty())
        return std::nullopt;
    // A text that reads 3.4 rounds to tier 3, while 3.5 goes to 4, the even neighbour, and gives
    // nothing.
    const float n = TextToNumber(tier);
    if (!std::isfinite(n) || std::fabs(n) > 1000)
        return std::nullopt;
    const int t = RoundHalfEven(n);
    if (t < 0 || t >= TierCount)
        return std::nullopt;
    return t;
}

TierArcRadii ArcRadii(const ProgramState &s, int tier)
{
    const auto g = TierArcs(s, tier);
    if (!g)
        return {};
    return {g->topBottomR, g->leftRightR};
}

float Snap2Tier(const ProgramState &s, float tier, int pad)
{
    const int t = RoundHalfEven(tier);
    if (t < 0 || t >= TierCount)
        return 0;
    const Tier &tr = s.Tiers[size_t(t)];
    if (tr.Bulge == 0 || tr.FlatArc == QLatin1String("Flat") || !validPad(s, pad))
        return 0;
    const DiePad &p = s.Pads[size_t(pad)];
    const TierArcRadii radii = ArcRadii(s, t);
    float sag, R, m, pos;
    if (leftOrRight(PadSide(p))) {
        sag = s.ScaleX * tr.Bulge;
        R = float(radii.leftRight);
        m = (s.DieOutlineSY + s.DieOutlineEY) / 2;
        pos = (p.Y1 + p.Y2) / 2;
    } else {
        sag = s.ScaleY * tr.Bulge;
        R = float(radii.topBottom);
        m = (s.DieOutlineSX + s.DieOutlineEX) / 2;
        pos = (p.X1 + p.X2) / 2;
    }
    // The sign of m - pos does not matter, since the distance is squared: pads equally far on
    // either side of the die's middle get the same offset.
    return float(arcOffset(sag, R, m - pos));
}

float Extend2Tier(const ProgramState &s, int tier, const QString &side, float x, float y)
{
    if (tier < 0 || tier >= TierCount)
        return 0;
    const Tier &tr = s.Tiers[size_t(tier)];
    if (tr.Bulge == 0 || tr.FlatArc == QLatin1String("Flat"))
        return 0;
    const TierArcRadii radii = ArcRadii(s, tier);
    float sag, R, d;
    // The names are compared whole and with their case; a side other than these two is measured as
    // top or bottom.
    if (side == QLatin1String("Left") || side == QLatin1String("Right")) {
        sag = s.ScaleX * tr.Bulge;
        R = float(radii.leftRight);
        d = y - (s.DieOutlineSY + s.DieOutlineEY) / 2;
    } else {
        sag = s.ScaleY * tr.Bulge;
        R = float(radii.topBottom);
        d = x - (s.DieOutlineSX + s.DieOutlineEX) / 2;
    }
    // The root is narrowed to float before the subtraction, unlike in arcOffset, so the last
    // digits of the two may differ.
    const float root = float(std::sqrt(std::fabs(double(R) * R - double(d) * d)));
    return sag - (R - root);
}

void ComputeWireAngle(ProgramState &s, int pad)
{
    if (s.ScaleX == 0 || s.ScaleY == 0 || !validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    const float x = p.SDPad ? p.SDX : p.X;
    const float y = p.SDPad ? p.SDY : p.Y;
    // Each distance is divided by its own scale first, because with unequal scales the angle seen
    // in the picture is not the wire's real one.
    const float dx = std::fabs(x - p.WBPX) / s.ScaleX;
    const float dy = std::fabs(y - p.WBPY) / s.ScaleY;
    const bool lr = leftOrRight(PadSide(p));
    float rot;
    if (dy != 0)
        rot = float(std::atan(double(dx) / double(dy)) * 180 / double(s.Pi));
    else
        rot = lr ? 90 : 0;
    // The arctangent measures from the vertical, which is the normal of a top or bottom side; left
    // and right sides need the complement. Real distances of 30 across and 40 down give 36.87
    // degrees on a top side and 53.13 on a left one. A level wire on a left or right side goes
    // from 90 to 0.
    if (lr)
        rot = 90 - rot;
    // The angle carries no sign. The direction of the turn is worked out again from the positions
    // wherever the box is turned.
    p.WBPRot = rot;
}

void SnapToTier(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    const auto t = PadTierIndex(p);
    if (!t)
        return;
    const QChar side = PadSide(p);
    if (!isSide(side))
        return;
    const Tier &tier = s.Tiers[size_t(*t)];
    const bool lr = leftOrRight(side);
    // The tier's inner edge lies Dist outside the die outline and the centre half a bond pad
    // further. With a left outline at 100, scale 2, Dist 10 and BPH 4, dist is 20 and half is 4:
    // the centre lands at 76 and the edges at 72 and 80.
    const float scale = lr ? s.ScaleX : s.ScaleY; // across the side
    const float half = scale * tier.BPH / 2;
    const float dist = scale * tier.Dist;
    if (side == QLatin1Char('L'))
        p.WBPX = s.DieOutlineSX - dist - half;
    else if (side == QLatin1Char('R'))
        p.WBPX = s.DieOutlineEX + dist + half;
    else if (side == QLatin1Char('T'))
        p.WBPY = s.DieOutlineSY - dist - half;
    else
        p.WBPY = s.DieOutlineEY + dist + half;
    setAcrossEdges(s, p, side, tier.BPH);

    if (isArcTier(tier)) {
        const TierArcRadii radii = ArcRadii(s, *t);
        const float sag = scale * tier.Bulge;
        const float R = float(lr ? radii.leftRight : radii.topBottom);
        // The place along the side is read from the box edges, not from the centre, so a caller
        // that moves the bond pad along its side has to move both.
        const float d = lr ? (p.WBPY1 + p.WBPY2) / 2 - (s.DieOutlineSY + s.DieOutlineEY) / 2
                           : (p.WBPX1 + p.WBPX2) / 2 - (s.DieOutlineSX + s.DieOutlineEX) / 2;
        // The inner edge goes onto the arc: the arc's height here plus half a bond pad, in
        // the scale of the axis across the side.
        const float A = float(arcOffset(sag, R, d) + half);
        // The half in A cancels the half added here, so the centre moves outward by the arc's
        // offset alone: from 76 with an offset of 5 it goes to 71, and the inner edge from 80 to
        // 75.
        if (side == QLatin1Char('L'))
            p.WBPX = p.WBPX + half - A;
        else if (side == QLatin1Char('R'))
            p.WBPX = p.WBPX + A - half;
        else if (side == QLatin1Char('T'))
            p.WBPY = p.WBPY + half - A;
        else
            p.WBPY = p.WBPY + A - half;
        // The centre has moved, so the edges taken for the flat tier no longer fit it.
        setAcrossEdges(s, p, side, tier.BPH);
    }

    // This has to wait for the final centre, arc shift included. With a zero scale the pad keeps
    // the angle it had.
    ComputeWireAngle(s, pad);

    const float rx = p.SDPad ? p.SDX : p.X;
    const float ry = p.SDPad ? p.SDY : p.Y;
    // A positive turn runs counter-clockwise in the picture, where y grows downward. A left bond
    // pad that stands higher than its die end must raise its outer end, which is a clockwise turn,
    // hence the minus; the other sides follow by symmetry.
    float r = std::fabs(p.WBPRot) * s.Pi / 180;
    if ((side == QLatin1Char('L') && p.WBPY < ry) || (side == QLatin1Char('B') && p.WBPX < rx)
        || (side == QLatin1Char('R') && p.WBPY > ry) || (side == QLatin1Char('T') && p.WBPX > rx))
        r = -r;
    storeTurnedBox(s, p, side, r);
    // The substrate site is turned with the bond pad and reads its centre and WBPRot, so it comes
    // last.
    UpdateBondSites(s, pad);
}

namespace {

// The turn of OrientBondPad; false for a pad it leaves alone.
bool orientBondPad(ProgramState &s, int pad, BondPadCore *core, TurnCache *cache)
{
    if (!validPad(s, pad))
        return false;
    DiePad &p = s.Pads[size_t(pad)];
    if (p.Tier.isEmpty())
        return false;
    const QChar side = PadSide(p);
    if (!isSide(side))
        return false;
    const auto t = PadTierIndex(p);
    if (!t)
        return false;
    // The centre may have been moved without its box; the turn below is built from the edges, so
    // they are brought back around it first.
    setAcrossEdges(s, p, side, s.Tiers[size_t(*t)].BPH);
    float theta = s.Pi / 180 * p.WBPRot;
    if ((side == QLatin1Char('L') && p.WBPY < p.Y) || (side == QLatin1Char('B') && p.WBPX < p.X)
        || (side == QLatin1Char('R') && p.WBPY > p.Y) || (side == QLatin1Char('T') && p.WBPX > p.X))
        theta = -theta;
    storeTurnedBox(s, p, side, theta, core, cache);
    return true;
}

} // namespace

void OrientBondPad(ProgramState &s, int pad)
{
    orientBondPad(s, pad, nullptr, nullptr);
}

void SettleBondPad(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return;
    // SnapToTier refreshes the angle, corners, core and sites itself, so nothing is left to do
    // after it.
    if (s.DynamicSnap) {
        SnapToTier(s, pad);
        return;
    }
    // The turn uses the stored WBPRot and the sites follow both, so the angle must be renewed
    // first.
    ComputeWireAngle(s, pad);
    OrientBondPad(s, pad);
    UpdateBondSites(s, pad);
}

void MoveBondPadTo(ProgramState &s, int pad, float x, float y)
{
    if (!validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    // The shift is taken before the centre is overwritten. Moving both edge pairs by it keeps the
    // size of the box along its side, which settling does not set again.
    const float dx = x - p.WBPX, dy = y - p.WBPY;
    p.WBPX1 += dx;
    p.WBPX2 += dx;
    p.WBPY1 += dy;
    p.WBPY2 += dy;
    // The centre is the place asked for, not the box's middle again: a logged place replays to it.
    p.WBPX = x;
    p.WBPY = y;
    SettleBondPad(s, pad);
}

// The extents' bits mixed so that round numbers (low bits all 0) spread over the table.
unsigned TurnCache::slot(unsigned hx, unsigned hy)
{
    // The shift by 26 leaves the top 6 of 32 bits, a slot from 0 to 63. It must be changed
    // together with kSize.
    return ((hx * 0x9E3779B1u) ^ (hy * 0x85EBCA77u)) >> 26;
}

bool TurnCache::find(float hx, float hy, float pi, float *phi, double *h) const
{
    unsigned bx, by, bp;
    std::memcpy(&bx, &hx, sizeof bx);
    std::memcpy(&by, &hy, sizeof by);
    std::memcpy(&bp, &pi, sizeof bp);
    const Entry &e = entries_[slot(bx, by)];
    // Bits are compared, not float values, so a hit means exactly the same input. Pi takes no part
    // in choosing the slot and is therefore checked here.
    if (!e.used || e.hx != bx || e.hy != by || e.pi != bp)
        return false;
    *phi = e.phi;
    *h = e.h;
    return true;
}

void TurnCache::store(float hx, float hy, float pi, float phi, double h)
{
    Entry e;
    std::memcpy(&e.hx, &hx, sizeof e.hx);
    std::memcpy(&e.hy, &hy, sizeof e.hy);
    std::memcpy(&e.pi, &pi, sizeof e.pi);
    e.phi = phi;
    e.h = h;
    e.used = true;
    // Each slot holds one entry: extents that fall on the same slot replace each other, which
    // costs a recalculation but cannot give a wrong result.
    entries_[slot(e.hx, e.hy)] = e;
}

void OrientBondPadCorners(ProgramState &s, int pad, BondPadCore &core, TurnCache *cache)
{
    // Cleared before the turn, so a pad that is left alone does not carry over a core taken from
    // an earlier one; StoreBondPadCore then leaves its stored core as it is.
    core.pending = false;
    orientBondPad(s, pad, &core, cache);
}

void StoreBondPadCore(const ProgramState &s, DiePad &p, BondPadCore &core, TurnCache *cache)
{
    if (!core.pending)
        return;
    turnedCorners(core.x, core.y, core.hx, core.hy, core.r, s.Pi,
                  {&p.WBPCoreX1, &p.WBPCoreX2, &p.WBPCoreX3, &p.WBPCoreX4},
                  {&p.WBPCoreY1, &p.WBPCoreY2, &p.WBPCoreY3, &p.WBPCoreY4}, cache);
    // A second call without a new turn does nothing.
    core.pending = false;
}

void UpdateBondSites(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    const QChar side = PadSide(p);
    if (p.SBPUseOffset) {
        // The offset is given as for an unturned top side. The base angle brings it to the pad's
        // side (90 left, 180 bottom, 270 right, 0 otherwise) and the wire angle is added or taken
        // off: a left pad with WBPRot 30 gets 120 when its bond pad lies below the die pad, else
        // 60.
        float a;
        if (side == QLatin1Char('L'))
            a = p.WBPY > p.Y ? 90 + p.WBPRot : 90 - p.WBPRot;
        else if (side == QLatin1Char('B'))
            a = p.WBPX > p.X ? 180 + p.WBPRot : 180 - p.WBPRot;
        else if (side == QLatin1Char('R'))
            a = p.WBPY > p.Y ? 270 - p.WBPRot : 270 + p.WBPRot;
        else
            a = p.WBPX > p.X ? -p.WBPRot : p.WBPRot;
        const FloatPoint site =
            RotatePoint(p.WBPX + s.ScaleX * p.SBPOffsetX, p.WBPY + s.ScaleY * p.SBPOffsetY, p.WBPX, p.WBPY, a);
        p.SBPSiteX = site.x;
        p.SBPSiteY = site.y;
    }
    // The two wire ends are independent: a pad may use an offset at the die end without one at the
    // substrate end.
    if (!p.CBPUseOffset)
        return;
    if (p.SDPad) {
        UpdateStackedCBPSite(s, pad);
        return;
    }
    PlaceDieBondSite(s, p);
}

float ClampBondSiteOffset(float v, float boxHalf, float wire)
{
    if (std::fabs(v) + wire / 2 <= boxHalf)
        return v;
    // With a half box of 30 and a wire of 20 there is room for 20 either way: 15 stays, -25
    // becomes -20. With a half box of 8 the room would be -2, so the site goes to the centre.
    const float room = boxHalf - wire / 2;
    return room > 0 ? sgn(v) * room : 0;
}

namespace {

// An offset typed in the Bond Site Editor, held inside the stacked-die pad's box less half
// a wire. An empty box keeps the pad's offset.
void takeClampedOffset(float &offset, const QString &text, float boxHalf, float wire)
{
    if (!text.isEmpty())
        offset = ClampBondSiteOffset(TextToNumber(text), boxHalf, wire);
}

} // namespace

void UpdateStackedCBPSite(ProgramState &s, int pad)
{
    if (!validPad(s, pad))
        return;
    DiePad &p = s.Pads[size_t(pad)];
    // Pads that are not selected keep their site, whether the editor is open or not.
    if (p.Selected.isEmpty())
        return;
    // Only an open editor hands over its entries; otherwise the pad keeps its own.
    const auto &editor = s.BondSiteEditor;
    if (editor.Open) {
        const float wire = s.Tiers[0].Wire;
        // The box is in picture units and the offset in microns, so the half width is divided by
        // the scale: 80 units at scale 2 leave a half width of 20 microns. With a zero scale the
        // old offset stays.
        if (s.ScaleX != 0)
            takeClampedOffset(p.CBPOffsetX, editor.CBPOffsetX, std::fabs(p.SDBoxX1 - p.SDBoxX2) / 2 / s.ScaleX, wire);
        if (s.ScaleY != 0)
            takeClampedOffset(p.CBPOffsetY, editor.CBPOffsetY, std::fabs(p.SDBoxY1 - p.SDBoxY2) / 2 / s.ScaleY, wire);
        p.CBPUseOffset = editor.CBPUseOffset;
    }
    const QChar side = p.SDSiteEdge.isEmpty() ? QChar() : p.SDSiteEdge.at(0).toUpper();
    if (!isSide(side) || !p.CBPUseOffset)
        return;
    // The offset is turned by quarter turns from the top side. With both scales 1, an offset of
    // (3, 4) becomes (-4, 3) on the left, (-3, -4) at the bottom and (4, -3) on the right. Each
    // part keeps the scale of the axis it was given on, even where it lands on the other one.
    float dx, dy;
    if (side == QLatin1Char('T')) {
        dx = s.ScaleX * p.CBPOffsetX;
        dy = s.ScaleY * p.CBPOffsetY;
    } else if (side == QLatin1Char('L')) {
        dx = -s.ScaleY * p.CBPOffsetY;
        dy = s.ScaleX * p.CBPOffsetX;
    } else if (side == QLatin1Char('B')) {
        dx = -s.ScaleX * p.CBPOffsetX;
        dy = -s.ScaleY * p.CBPOffsetY;
    } else {
        dx = s.ScaleY * p.CBPOffsetY;
        dy = -s.ScaleX * p.CBPOffsetX;
    }
    // The site was laid out for an unturned stacked die; this turns it about the pad's own centre
    // along with that die.
    const FloatPoint site = RotatePoint(p.SDX + dx, p.SDY + dy, p.SDX, p.SDY, -s.SD_Rotation);
    p.CBPSiteX = site.x;
    p.CBPSiteY = site.y;
}

void SnapBondPadsToTier(ProgramState &s, ViewHooks &view, const QString &mode)
{
    if (s.Pads.empty())
        return;
    const bool selectedOnly = mode == QLatin1String("S");
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (selectedOnly && p.Selected.isEmpty())
            continue;
        // A pad without tier (or with a tier text outside 0..3) is placed with Tier 1's values.
        const int t = PadTierIndex(p).value_or(0);
        const Tier &tier = s.Tiers[size_t(t)];
        const QChar side = PadSide(p);
        const float h = tier.BPH / 2, w = tier.BPW / 2;
        if (isSide(side)) {
            // The edges along the side are set from BPW here, before SnapToTier, which reads them
            // to find the place on the arc and does not set them itself.
            if (leftOrRight(side)) {
                p.WBPY1 = p.WBPY - s.ScaleY * w;
                p.WBPY2 = p.WBPY + s.ScaleY * w;
                if (side == QLatin1Char('L'))
                    p.WBPX = s.DieOutlineSX - s.ScaleX * tier.Dist - s.ScaleX * h;
                else
                    p.WBPX = s.DieOutlineEX + s.ScaleX * tier.Dist + s.ScaleX * h;
            } else {
                p.WBPX1 = p.WBPX - s.ScaleX * w;
                p.WBPX2 = p.WBPX + s.ScaleX * w;
                if (side == QLatin1Char('T'))
                    p.WBPY = s.DieOutlineSY - s.ScaleY * tier.Dist - s.ScaleY * h;
                else
                    p.WBPY = s.DieOutlineEY + s.ScaleY * tier.Dist + s.ScaleY * h;
            }
            setAcrossEdges(s, p, side, tier.BPH);
            if (isArcTier(tier)) {
                const float off = Snap2Tier(s, float(t), i);
                if (side == QLatin1Char('L'))
                    p.WBPX = p.WBPX - off + s.ScaleX * h;
                else if (side == QLatin1Char('R'))
                    p.WBPX = p.WBPX + off - s.ScaleX * h;
                else if (side == QLatin1Char('T'))
                    p.WBPY = p.WBPY - off + s.ScaleY * h;
                else
                    p.WBPY = p.WBPY + off - s.ScaleY * h;
                setAcrossEdges(s, p, side, tier.BPH);
            }
        }
        // For a pad with a tier this works out the placement across the side afresh, with the arc
        // taken at the bond pad's middle instead of the die pad's. A pad without one is passed
        // over and keeps the placement made above.
        SnapToTier(s, i);
    }
    view.drawBackgroundLayer();
    view.drawDieData();
}

} // namespace tess
