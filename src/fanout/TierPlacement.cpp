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
    return p;
}

} // namespace tess
