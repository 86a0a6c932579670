/*
 * Fills a table of callables that forwards each placement step to the tier and merged-pad
 * routines, so that whoever holds the table can run a step without calling those routines by name.
 */
#include "core/ProgramState.h"
#include "fanout/FanOutEngine.h"
#include "tiers/MergedBondPads.h"
#include "tiers/Snap.h"

namespace tess {

TierPlacement standardTierPlacement()
{
    TierPlacement p;
    p.orientBondPad = [](ProgramState &s, int pad) { OrientBondPad(s, pad); };
    p.snapToTier = [](ProgramState &s, int pad) { SnapToTier(s, pad); };
    p.snapBondPadsToTier = [](Services &sv, const QString &mode) { SnapBondPadsToTier(sv.state, sv.view, mode); };
    p.cleanMerge = [](Services &sv) { CleanMerge(sv.state); };
    p.orientBondPadCorners = [](ProgramState &s, int pad, BondPadCore &core, TurnCache &cache) {
        OrientBondPadCorners(s, pad, core, &cache);
    };
    p.storeBondPadCore = [](ProgramState &s, int pad, BondPadCore &core, TurnCache &cache) {
        // This hook indexes the pad list itself, so a bad index must stop before the reference is
        // formed.
        if (pad >= 0 && size_t(pad) < s.Pads.size())
            StoreBondPadCore(s, s.Pads[size_t(pad)], core, &cache);
    };
    return p;
}

} // namespace tess
