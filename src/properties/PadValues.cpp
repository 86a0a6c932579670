/*
 * Works out what is shown for a pad, and wire statistics for each tier, from picture coordinates
 * and the X and Y scales. ComputePadValues() takes its angles from SignedWireAngle() and
 * StitchAngle() and leaves the state alone. ComputeTierStatistics() writes its results into the
 * state and reads the angle stored in each pad, so that angle must be up to date before the call.
 */
#include "properties/PadValues.h"

#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "tiers/Snap.h"

#include <cmath>

namespace tess {

namespace {

float padPointX(const DiePad &p) { return p.SDPad ? p.SDX : p.X; }
float padPointY(const DiePad &p) { return p.SDPad ? p.SDY : p.Y; }

} // namespace

float SignedWireAngle(const ProgramState &s, const DiePad &p)
{
    const CoordFrame f = CoordFrame::of(s);
    const float px = padPointX(p), py = padPointY(p);
    const double a = std::fabs(double(UserX(f, px)) - UserX(f, p.WBPX));
    const double b = std::fabs(double(UserY(f, py)) - UserY(f, p.WBPY));
    const QChar side = PadSide(p);
    float rot = 0;
    // A level wire has b = 0 and would divide by zero; for a left or right pad the angle 0 left
    // here means straight outward.
    if (b != 0) {
        // Measured from the vertical, so it suits top and bottom pads directly: a = 3 and b = 4
        // give 36.87 degrees.
        rot = float(std::atan(a / b) * 180 / s.Pi);
        if ((side == QLatin1Char('T') && px > p.WBPX) || (side == QLatin1Char('B') && px < p.WBPX))
            rot = -rot;
    }
    if (side == QLatin1Char('L') || side == QLatin1Char('R')) {
        // Side pads measure from the horizontal instead: a = 4 and b = 3 give 53.13 above and
        // 36.87 here.
        if (rot != 0)
            rot = 90 - rot;
        if ((side == QLatin1Char('L') && py < p.WBPY) || (side == QLatin1Char('R') && py > p.WBPY))
            rot = -rot;
    }
    return rot;
}

float StitchAngle(const ProgramState &s, const DiePad &sd, const DiePad &base)
{
    const double pi = s.Pi;
    const double dx = double(base.X) / s.ScaleX - double(sd.SDX) / s.ScaleX;
    // Subtracted the other way round from dx, so that a base pad with the smaller Y counts as
    // lying above. Both scales must be nonzero; ComputePadValues() checks this before calling.
    const double dy = double(sd.SDY) / s.ScaleY - double(base.Y) / s.ScaleY;
    double theta = dx != 0 ? std::atan(dy / dx) : 0;
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    // atan() covers only -90 to 90 degrees, so the signs pick the quadrant: dx = -10, dy = 10
    // gives -45, and adding 180 makes 135. The cases with a zero difference set the angle
    // outright.
    if (sy == 1 && sx == -1)
        theta += pi;
    else if (sy == -1 && sx == -1)
        theta += pi;
    else if (sy == -1 && sx == 1)
        theta += 2 * pi;
    else if (sy == 1 && sx == 0)
        theta = pi / 2;
    else if (sy == -1 && sx == 0)
        theta = 3 * pi / 2;
    else if (sy == 0 && sx == 1)
        theta = 0;
    else if (sy == 0 && sx == -1)
        theta = pi;
    double deg = theta * 180 / pi + s.SD_Rotation;
    // One turn either way is enough as long as SD_Rotation itself stays within -360 to 360.
    if (deg > 360)
        deg -= 360;
    if (deg < 0)
        deg += 360;
    // Measures from the side's outward direction: on the top side 45 stays 45 and 135 becomes -45.
    // The right side points at 0, where the circle wraps, hence its two branches: 350 gives 10 and
    // 30 gives -30.
    if (sd.SDEdge == QLatin1String("T"))
        deg = 90 - deg;
    else if (sd.SDEdge == QLatin1String("L"))
        deg = 180 - deg;
    else if (sd.SDEdge == QLatin1String("B"))
        deg = 270 - deg;
    else if (sd.SDEdge == QLatin1String("R"))
        deg = deg > 90 ? 360 - deg : -deg;
    return float(deg);
}

std::array<QString, 17> ComputePadValues(const ProgramState &s, int pad, bool sdPropMode)
{
    std::array<QString, 17> t;
    // An unknown pad or a zero scale yields seventeen empty texts, which also keeps the divisions
    // below from a zero divisor.
    if (pad < 0 || pad >= int(s.Pads.size()) || s.ScaleX == 0 || s.ScaleY == 0)
        return t;
    const DiePad &p = s.Pads[size_t(pad)];
    const CoordFrame f = CoordFrame::of(s);
    const QString &prec = s.DiePrecision;
    auto num = [&](double v) { return FormatDouble(v, prec); };
    const float px = padPointX(p), py = padPointY(p);

    t[0] = p.PadName;
    t[1] = p.PckagePin;
    t[2] = p.Net;
    t[3] = p.Typ;
    t[4] = num(std::fabs(double(p.Y1) - p.Y2) / s.ScaleY);
    t[5] = num(std::fabs(double(p.X1) - p.X2) / s.ScaleX);
    t[6] = num(UserX(f, px));
    t[7] = num(UserY(f, py));
    t[8] = p.Edge;

    const std::optional<int> tier = PadTierIndex(p);
    // Tier 0 only stands in for a missing tier so that the reference is valid; the texts taken
    // from it are cleared further down.
    const Tier &tr = s.Tiers[size_t(tier.value_or(0))];
    t[9] = num(tr.BPH);
    t[10] = num(tr.BPW);
    t[11] = num(UserX(f, p.WBPX));
    t[12] = num(UserY(f, p.WBPY));
    t[13] = p.Edge;
    // Shown with its sign, never stored: the pad keeps the angle its bond pad was turned by,
    // so looking at a pad changes nothing of the design.
    const float rot = SignedWireAngle(s, p);
    t[14] = tr.OrthoAngle == QLatin1String("Ortho") ? num(0) : num(rot);
    t[15] = num(rot);
    const double lx = double(UserX(f, px)) - UserX(f, p.WBPX);
    const double ly = double(UserY(f, py)) - UserY(f, p.WBPY);
    t[16] = num(std::sqrt(lx * lx + ly * ly));
    // Runs before the stitch part, so a pad without tier can still get its stitch values.
    if (!tier)
        for (int i = 9; i <= 16; ++i)
            t[size_t(i)].clear();

    if (!sdPropMode)
        return t;
    // The first stitch whose partner is found by name wins; one naming no existing pad is passed
    // over. Text 14 is not rewritten here and keeps its earlier content.
    for (const NamePair &stitch : s.Stitches) {
        if (stitch.Name1 != p.PadName)
            continue;
        for (const DiePad &b : s.Pads) {
            if (b.PadName != stitch.Name2)
                continue;
            t[0] = p.PadName + QLatin1Char('-') + b.PadName;
            t[9] = num(std::fabs(double(b.Y1) - b.Y2) / s.ScaleY);
            t[10] = num(std::fabs(double(b.X1) - b.X2) / s.ScaleX);
            t[11] = num(UserX(f, b.X));
            t[12] = num(UserY(f, b.Y));
            t[13] = p.Edge;
            const double sx = double(p.SDX) / s.ScaleX - double(b.X) / s.ScaleX;
            const double sy = double(p.SDY) / s.ScaleY - double(b.Y) / s.ScaleY;
            t[16] = num(std::sqrt(sx * sx + sy * sy));
            t[15] = num(StitchAngle(s, p, b));
            return t;
        }
    }
    return t;
}

void ComputeTierStatistics(ProgramState &s)
{
    for (int t = 0; t < TierCount; ++t) {
        s.StatMaxLenPin[size_t(t)].clear();
        s.StatMinLenPin[size_t(t)].clear();
        s.StatMaxAnglePin[size_t(t)].clear();
        s.StatMaxLen[size_t(t)] = 0;
        s.StatLenError[size_t(t)] = 0;
        s.StatMaxAngle[size_t(t)] = 0;
        s.StatAngleError[size_t(t)] = 0;
        // The minimum starts at a limit instead of 0, or no length could be below it; a tier
        // without measured pads keeps this value.
        s.StatMinLen[size_t(t)] = s.NoNeighbour;
    }
    const bool scaled = s.ScaleX != 0 && s.ScaleY != 0;
    for (const DiePad &p : s.Pads) {
        const std::optional<int> tier = PadTierIndex(p);
        if (!tier)
            continue;
        const size_t t = size_t(*tier);
        if (scaled) {
            const double dx = (double(p.X) - p.WBPX) / s.ScaleX;
            const double dy = (double(p.Y) - p.WBPY) / s.ScaleY;
            const float len = float(std::sqrt(dx * dx + dy * dy));
            // Strict comparisons, here and for the minimum: among equal lengths the first pad
            // keeps its name.
            if (len > s.StatMaxLen[t]) {
                s.StatMaxLen[t] = len;
                s.StatMaxLenPin[t] = p.PadName;
            }
            if (len < s.StatMinLen[t]) {
                s.StatMinLen[t] = len;
                s.StatMinLenPin[t] = p.PadName;
            }
        }
        // Compared by size but stored with its sign, so -30 replaces 20.
        if (std::fabs(s.StatMaxAngle[t]) < std::fabs(p.WBPRot)) {
            s.StatMaxAngle[t] = p.WBPRot;
            s.StatMaxAnglePin[t] = p.PadName;
        }
    }
    for (int t = 0; t < TierCount; ++t) {
        // Needs the finished maximum, so it follows the pad loop. Above 0 the longest wire exceeds
        // the limit: 5.5 against 5 gives 0.5.
        s.StatLenError[size_t(t)] = s.StatMaxLen[size_t(t)] - s.Tiers[size_t(t)].MaxLen;
        s.StatAngleError[size_t(t)] = s.StatMaxAngle[size_t(t)] - s.Tiers[size_t(t)].MaxAngle;
    }
}

} // namespace tess
