// The Bond Site Editor's group operations: the offsets of the value boxes applied to the
// chosen pads, each held on its pad, and put back to none.

#include "editors/BondSiteController.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "editors/StackedDie.h"
#include "tiers/Snap.h"

#include <cmath>
#include <limits>

namespace tess {

namespace {

// A value held back by the clamp, as the box shows it in the precision, and no further out:
// Apply again reads the box, and must keep what the first Apply stored.
float inPrecision(float v, const QString &precision)
{
    // The value goes through text and back so that it equals what the box will show, digit for
    // digit.
    float r = TextToNumber(FormatNumber(v, precision));
    // Rounding to the shown decimals can land beyond the clamp. With two decimals, 12.346 shows as
    // 12.35, so one step of 0.01 is taken off and 12.34 is kept; copysign makes -12.346 end at
    // -12.34 in the same way.
    if (std::fabs(r) > std::fabs(v)) {
        const double step = std::pow(10.0, -PrecisionDecimals(precision));
        r = TextToNumber(FormatNumber(float(double(r) - std::copysign(step, double(v))), precision));
    }
    return r;
}

// One axis of a value box into an offset: an empty box keeps the offset.
void takeOffset(float &offset, const QString &text, float half, float wire, const QString &precision,
                bool negate = false)
{
    // The read-out empties a box when the chosen pads differ in that value, so each pad must keep
    // its own here.
    if (text.isEmpty())
        return;
    const float typed = TextToNumber(text);
    float v = ClampBondSiteOffset(typed, half, wire);
    // Only a value the clamp changed is rounded; a typed value within the limit is stored as
    // parsed.
    if (v != typed)
        v = inPrecision(v, precision);
    offset = negate ? -v : v;
}

// Half of a box side in microns; with no die scale there is nothing to hold the offset to.
float half(float a, float b, float scale)
{
    // Corners 100 and 160 at scale 2 give 60 / 2 / 2 = 15. The absolute value makes the order of
    // the corners irrelevant.
    return scale != 0 ? std::fabs(a - b) / 2 / scale : std::numeric_limits<float>::infinity();
}

} // namespace

// PL[i] is taken to be the line of s.Pads[i], so the list must be in step with the pads before
// this runs. Chosen stacked-die pads are passed over, as the read-out takes the CBP values from
// the other pads only.
void BondSiteController::ApplyCBP()
{
    ProgramState &s = services_.state;
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (PL[size_t(i)].checked) {
            if (p.SDPad)
                continue;
            // A pad without a tier index is held by the wire of the first tier, so s.Tiers must
            // not be empty.
            const float wire = s.Tiers[size_t(PadTierIndex(p).value_or(0))].Wire;
            takeOffset(p.CBPOffsetX, Dat[2], half(p.X2, p.X1, s.ScaleX), wire, s.DiePrecision);
            takeOffset(p.CBPOffsetY, Dat[3], half(p.Y2, p.Y1, s.ScaleY), wire, s.DiePrecision);
            p.CBPUseOffset = Chk[1];
        }
        SnapToTier(s, i);
    }
}

void BondSiteController::ApplySBP()
{
    ProgramState &s = services_.state;
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        const Tier &t = s.Tiers[size_t(PadTierIndex(p).value_or(0))];
        // The limit here comes from the tier's own BPW and BPH, which are used without the die
        // scale.
        takeOffset(p.SBPOffsetX, Dat[0], t.BPW / 2, t.Wire, s.DiePrecision);
        takeOffset(p.SBPOffsetY, Dat[1], t.BPH / 2, t.Wire, s.DiePrecision);
        p.SBPUseOffset = Chk[0];
        SnapToTier(s, i);
    }
}

void BondSiteController::ApplyBDP()
{
    ProgramState &s = services_.state;
    const float wire = s.Tiers[0].Wire;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        takeOffset(p.BDPOffsetX, Dat[4], half(p.X2, p.X1, s.ScaleX), wire, s.DiePrecision);
        // The Y offset is stored with its sign turned, and PlLstUD1 turns it back: 5 in the box is
        // stored as -5 and shown as 5.
        takeOffset(p.BDPOffsetY, Dat[5], half(p.Y2, p.Y1, s.ScaleY), wire, s.DiePrecision, true);
        p.BDPUseOffset = Chk[6];
        if (!p.BDPUseOffset)
            continue;
        // Only the first letter counts, in either case; an edge that is not T, L, B or R leaves
        // the site where it was.
        const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
        const float ox = p.BDPOffsetX, oy = p.BDPOffsetY;
        // The offset turns with the edge. With both scales 2, ox 3 and oy -1, a pad at (100, 50)
        // gets its site at (94, 52) on T and at (102, 56) on L; B and R mirror T and L.
        if (e == QLatin1Char('T')) {
            p.BDPSiteX = p.X - s.ScaleX * ox;
            p.BDPSiteY = p.Y - s.ScaleY * oy;
        } else if (e == QLatin1Char('L')) {
            p.BDPSiteX = p.X - s.ScaleY * oy;
            p.BDPSiteY = p.Y + s.ScaleX * ox;
        } else if (e == QLatin1Char('B')) {
            p.BDPSiteX = p.X + s.ScaleX * ox;
            p.BDPSiteY = p.Y + s.ScaleY * oy;
        } else if (e == QLatin1Char('R')) {
            p.BDPSiteX = p.X + s.ScaleY * oy;
            p.BDPSiteY = p.Y - s.ScaleX * ox;
        }
    }
    redraw(false);
}

void BondSiteController::ApplySDP()
{
    ProgramState &s = services_.state;
    const float wire = s.Tiers[0].Wire;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        // Box 7 holds X and box 6 holds Y, the reverse of the other groups; PlLstUD1 fills them in
        // the same order.
        takeOffset(p.SDPOffsetX, Dat[7], half(p.X2, p.X1, s.ScaleX), wire, s.DiePrecision);
        takeOffset(p.SDPOffsetY, Dat[6], half(p.Y2, p.Y1, s.ScaleY), wire, s.DiePrecision);
        p.SDPUseOffset = Chk[7];
        if (p.SDPUseOffset)
            SetSDPSite(s, p);
    }
    redraw(false);
}

void BondSiteController::snapAll()
{
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i)
        SnapToTier(services_.state, i);
}

// Group must be 0 to 3: the switch takes other values as SDP, but the tick table below has four
// entries.
void BondSiteController::ResetGroup(int group)
{
    ProgramState &s = services_.state;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        switch (group) {
        case 0: p.SBPOffsetX = p.SBPOffsetY = 0; break;
        case 1: p.CBPOffsetX = p.CBPOffsetY = 0; break;
        case 2:
            p.BDPOffsetX = p.BDPOffsetY = 0;
            p.BDPSiteX = p.X;
            p.BDPSiteY = p.Y;
            break;
        default:
            p.SDPOffsetX = p.SDPOffsetY = 0;
            p.SDPSiteX = p.SDX;
            p.SDPSiteY = p.SDY;
            break;
        }
    }
    // SBP and CBP have no site to put back here, so the pads are snapped again, after the offsets
    // are zero.
    if (group <= 1)
        snapAll();
    static constexpr int useBox[] = {0, 1, 6, 7};
    Chk[size_t(useBox[group])] = false;
    // Needed even after snapAll, which synced before the tick above was cleared.
    SyncSnapEntries();
}

void BondSiteController::ResetTab(int tab)
{
    ProgramState &s = services_.state;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        if (tab == 0) {
            p.SBPOffsetX = p.SBPOffsetY = p.CBPOffsetX = p.CBPOffsetY = 0;
            p.SBPUseOffset = p.CBPUseOffset = false;
        } else {
            p.SDPOffsetX = p.SDPOffsetY = 0;
            p.SDPSiteX = p.SDX;
            p.SDPSiteY = p.SDY;
            p.BDPOffsetX = p.BDPOffsetY = 0;
            p.BDPSiteX = p.X;
            p.BDPSiteY = p.Y;
            p.SDPUseOffset = p.BDPUseOffset = false;
        }
    }
    // One pass after the loop is enough, since snapAll covers every line of the list and not just
    // the chosen ones.
    if (tab == 0)
        snapAll();
}

} // namespace tess
