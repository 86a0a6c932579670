/*
 * Computes the shapes of the die attach pad from the settings, in picture units, for both the die
 * view and the KLD file, so the two agree on positions. The pad box comes from the die outline and
 * the margin, and the border frame from the pad box. Hatch lines divide that frame, and ring
 * connections run from it to the frame of the ring tier.
 */
#include "dieattach/DieAttachPattern.h"

#include "core/ProgramState.h"
#include "tiers/Snap.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {
// How far an arc ring lies beyond its straight side at a place; 0 where no arc can be formed.
double arcOffset(const ProgramState &s, int tier, const char *side, double x, double y)
{
    const double e = Extend2Tier(s, tier, QString::fromLatin1(side), float(x), float(y));
    // A result that is not finite counts as no arc, so the connection ends on the straight side.
    return std::isfinite(e) ? e : 0.0;
}
} // namespace

// Only the upper end is limited; zero and negative counts pass through, and the callers turn them
// away with their tests for less than 1.
int AttachCount(int count) { return std::min(count, kMaxAttachCount); }

bool AttachHasScale(const ProgramState &s) { return s.ScaleX != 0 && s.ScaleY != 0; }

AttachBox AttachPadBox(const ProgramState &s)
{
    // The margin is in user units and is scaled on each axis. An outline from 100 to 300 with
    // margin 4 and scale 10 gives 60 to 340; margin -2 shrinks it to 120 to 280.
    const double m = s.DieAttachStyleMargin;
    return {s.DieOutlineSX - m * s.ScaleX, s.DieOutlineSY - m * s.ScaleY, s.DieOutlineEX + m * s.ScaleX,
            s.DieOutlineEY + m * s.ScaleY};
}

AttachBox AttachBorderFrame(const ProgramState &s)
{
    // The centre line of the border: moved in by half the line width, so that the outer edge of
    // the stroke falls on the pad box. With width 1 and scale 10, a left edge at 60 becomes 65.
    AttachBox b = AttachPadBox(s);
    const double hw = s.DieAttachStyleWidth / 2.0;
    b.left += hw * s.ScaleX;
    b.top += hw * s.ScaleY;
    b.right -= hw * s.ScaleX;
    b.bottom -= hw * s.ScaleY;
    return b;
}

int AttachRingTier(const ProgramState &s)
{
    for (int t = 0; t < TierCount; ++t) {
        const Tier &tier = s.Tiers[size_t(t)];
        if (!tier.isActive())
            continue;
        // The first active tier decides alone: if it is not a ring the answer is -1, even when a
        // later tier is one.
        return tier.PadRing == QLatin1String("Ring") ? t : -1;
    }
    return -1;
}

AttachBox AttachRingFrame(const ProgramState &s, int t)
{
    // t is used as an index without a check, so callers must first turn away the -1 of
    // AttachRingTier.
    const Tier &tier = s.Tiers[size_t(t)];
    const double h = tier.BPH / 2.0;
    return {tier.RingX1 - h * s.ScaleX, tier.RingY1 - h * s.ScaleY, tier.RingX2 + h * s.ScaleX,
            tier.RingY2 + h * s.ScaleY};
}

std::vector<AttachSegment> AttachBorderLines(const ProgramState &s)
{
    const AttachBox f = AttachBorderFrame(s);
    return {{f.left, f.top, f.right, f.top},
            {f.left, f.bottom, f.right, f.bottom},
            {f.left, f.top, f.left, f.bottom},
            {f.right, f.top, f.right, f.bottom}};
}

std::vector<AttachSegment> AttachHatchRows(const ProgramState &s)
{
    std::vector<AttachSegment> out;
    const int r = AttachCount(s.DieAttachGrid[0]);
    if (r < 1)
        return out;
    const AttachBox f = AttachBorderFrame(s);
    // r lines make r + 1 equal gaps: 4 rows in a frame from 0 to 100 lie at 20, 40, 60 and 80,
    // never on the border itself.
    const double dy = (f.bottom - f.top) / (r + 1);
    out.reserve(size_t(r));
    for (int i = 1; i <= r; ++i) {
        const double y = f.top + i * dy;
        out.push_back({f.left, y, f.right, y});
    }
    return out;
}

std::vector<AttachSegment> AttachHatchColumns(const ProgramState &s)
{
    std::vector<AttachSegment> out;
    const int c = AttachCount(s.DieAttachGrid[1]);
    if (c < 1)
        return out;
    const AttachBox f = AttachBorderFrame(s);
    // Divided like the rows, with the first and last column one gap inside the border.
    const double dx = (f.right - f.left) / (c + 1);
    out.reserve(size_t(c));
    for (int i = 1; i <= c; ++i) {
        const double x = f.left + i * dx;
        out.push_back({x, f.top, x, f.bottom});
    }
    return out;
}

std::vector<AttachSegment> AttachCornerLines(const ProgramState &s, int tier)
{
    const AttachBox b = AttachBorderFrame(s);
    const AttachBox r = AttachRingFrame(s, tier);
    return {{b.left, b.top, r.left, r.top},
            {b.right, b.top, r.right, r.top},
            {b.left, b.bottom, r.left, r.bottom},
            {b.right, b.bottom, r.right, r.bottom}};
}

AttachSideLines AttachSideConnections(const ProgramState &s, int tier)
{
    AttachSideLines out;
    // The count is for each side of the pad, so 3 gives twelve lines, six in each list.
    const int n = AttachCount(s.DieAttachRingCount);
    if (n < 1)
        return out;
    const AttachBox b = AttachBorderFrame(s);
    const AttachBox r = AttachRingFrame(s, tier);
    const double d = s.Tiers[size_t(tier)].Dist;
    // The ends spread over the pad's frame widened by the tier's Dist at both ends, which makes
    // the lines fan out towards the ring.
    const double fanTop = b.top - d * s.ScaleY, fanBottom = b.bottom + d * s.ScaleY;
    const double fanLeft = b.left - d * s.ScaleX, fanRight = b.right + d * s.ScaleX;
    const bool ortho = s.DieAttachOrtho;
    out.leftRight.reserve(size_t(2 * n));
    out.topBottom.reserve(size_t(2 * n));
    for (int k = 1; k <= n; ++k) {
        const double startY = b.top + k * (b.bottom - b.top) / (n + 1);
        // For a side from 0 to 100, a widening of 20 and n = 3, the starts are 25, 50 and 75 and
        // the ends 15, 50 and 85. With Ortho each end keeps its start's y and the line is level.
        const double endY = ortho ? startY : fanTop + k * (fanBottom - fanTop) / (n + 1);
        // The right side takes the left side's arc offset: the ring is symmetric.
        const double e = arcOffset(s, tier, "Left", b.left, startY);
        out.leftRight.push_back({b.left, startY, r.left - e, endY});
        out.leftRight.push_back({b.right, startY, r.right + e, endY});
    }
    for (int k = 1; k <= n; ++k) {
        const double startX = b.left + k * (b.right - b.left) / (n + 1);
        const double endX = ortho ? startX : fanLeft + k * (fanRight - fanLeft) / (n + 1);
        // Taken at the top side and used for the bottom as well, where it is added because
        // outwards there means a larger y.
        const double e = arcOffset(s, tier, "Top", startX, b.top);
        out.topBottom.push_back({startX, b.top, endX, r.top - e});
        out.topBottom.push_back({startX, b.bottom, endX, r.bottom + e});
    }
    return out;
}

} // namespace tess
