#pragma once

// Placing substrate bond pads on their tiers: the arc offsets of an arced tier, the wire
// angle, snapping one bond pad across its side onto its tier with its turned corners and
// straight core, turning a bond pad where it stands, the wire ends (bond sites), and the
// batch snap of all or the selected pads. Pure logic over the program state; nothing here
// draws except the batch snap, which asks for one redraw at its end.

#include "core/DiePad.h"
#include "core/Records.h"

#include <QString>

#include <optional>

namespace tess {

struct ProgramState;
class ViewHooks;

// A number taken to the nearest whole number, a half going to the even neighbour; beyond int
// at int's ends, NaN at 0.
int RoundHalfEven(float value);

// The tier index of a tier text, 0..3. Empty for no text, and for a text that reads outside
// 0..3 (an imported file may carry one).
std::optional<int> TierIndexOfText(const QString &tier);

// The tier index of a pad, 0..3. Empty for a pad without tier, and for a tier text that
// reads outside 0..3: such a pad is treated as having none.
inline std::optional<int> PadTierIndex(const DiePad &pad)
{
    // The usual one-digit text is read here, without the number parser: the fan-out asks
    // this for every pad of every step.
    if (pad.Tier.size() == 1) {
        const char16_t c = pad.Tier.front().unicode();
        if (c >= u'0' && c < u'0' + TierCount)
            return int(c - u'0');
    }
    return TierIndexOfText(pad.Tier);
}

// The upper-cased first letter of a pad's side ('L', 'B', 'R', 'T'), or a null QChar.
inline QChar PadSide(const DiePad &pad)
{
    if (pad.Edge.isEmpty())
        return QChar();
    // The usual capital needs no case mapping.
    const QChar c = pad.Edge.front();
    return c.unicode() >= u'A' && c.unicode() <= u'Z' ? c : c.toUpper();
}

// The arc radii of a tier in picture units (top/bottom and left/right), computed from the
// tier's own values, the die outline and the die size; 0 when no arc can be formed.
struct TierArcRadii {
    double topBottom = 0;
    double leftRight = 0;
};
TierArcRadii ArcRadii(const ProgramState &state, int tier);

// How far an arc tier lies beyond its straight side at the middle of pad's die pad, picture
// units; 0 for a tier that is not an arc or lies outside 0..3. tier is rounded half to even.
float Snap2Tier(const ProgramState &state, float tier, int pad);
// The same at any point (x, y) of a side named "Left", "Right", "Top" or "Bottom".
float Extend2Tier(const ProgramState &state, int tier, const QString &side, float x, float y);

// The wire's angle to the normal of its die side, 0..90 degrees, into WBPRot. Nothing when
// a scale is 0.
void ComputeWireAngle(ProgramState &state, int pad);

// Places the pad's bond pad across its side onto its tier (flat or arc), refreshes its wire
// angle, turned corners, straight core and bond sites. The position along the side is the
// caller's. Nothing for a pad without tier or without a side letter.
void SnapToTier(ProgramState &state, int pad);

// Re-centres the bond pad's box across the side on its centre and turns it by the stored
// wire angle (turned corners and core); leaves the centre and the angle alone.
void OrientBondPad(ProgramState &state, int pad);

// A bond pad whose box and centre were moved: with Dynamic Snap pulled onto its tier,
// otherwise turned along the wire it has now (the angle first, then the corners and core),
// its wire ends following.
void SettleBondPad(ProgramState &state, int pad);
// A bond pad moved with its box so that its centre is (x, y), picture units, then settled.
void MoveBondPadTo(ProgramState &state, int pad, float x, float y);

// The straight core of a turned bond pad as OrientBondPad took it (centre, half extents, turn),
// to be stored later. The fan-out turns each bond pad many times a run and reads only its
// corners in between.
struct BondPadCore {
    float x = 0, y = 0, hx = 0, hy = 0, r = 0;
    bool pending = false;
};

// The box's own angle and half diagonal by its half extents, kept from one turn to the next:
// the bond pads of one tier differ only in the rounding of their edges.
class TurnCache {
public:
    bool find(float hx, float hy, float pi, float *phi, double *h) const;
    void store(float hx, float hy, float pi, float phi, double h);

private:
    struct Entry {
        unsigned hx = 0, hy = 0, pi = 0;
        float phi = 0;
        double h = 0;
        bool used = false;
    };
    static constexpr int kSize = 64;
    static unsigned slot(unsigned hx, unsigned hy);
    Entry entries_[kSize];
};

// OrientBondPad with the core left in `core` for StoreBondPadCore: the corners, and later the
// core, come out as OrientBondPad's, bit for bit. `core.pending` tells whether it has a core.
void OrientBondPadCorners(ProgramState &state, int pad, BondPadCore &core, TurnCache *cache);
void StoreBondPadCore(const ProgramState &state, DiePad &p, BondPadCore &core, TurnCache *cache);

// The wire ends of a pad: the substrate end from its bond pad, the die end from its die pad
// (or, on a stacked-die pad, from the Bond Site Editor's values while that editor is open).
void UpdateBondSites(ProgramState &state, int pad);
void UpdateStackedCBPSite(ProgramState &state, int pad);

// A bond-site offset v (microns) held so that a wire of width `wire` centred on the site stays
// within a pad of half size `boxHalf`. A pad narrower than the wire gives 0 rather than an
// offset of the other sign.
float ClampBondSiteOffset(float v, float boxHalf, float wire);

// Re-places the bond pads of all pads, or with mode exactly "S" of the selected ones, and
// redraws once at the end (background layer, then the die view). An empty pad list returns
// without a redraw.
void SnapBondPadsToTier(ProgramState &state, ViewHooks &view, const QString &mode);

} // namespace tess
