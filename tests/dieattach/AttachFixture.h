#pragma once

// A die of 1000 x 800 microns at 2.4 picture units per micron, its outline away from the
// picture's corner (so a value that forgot the outline's place shows), on the bond pad tab,
// with a ring tier 100 microns out (bond pad height 20) behind an inactive first tier.

#include "core/ProgramState.h"

namespace tess::testattach {

inline void placeRing(ProgramState &s, int t, float dist)
{
    Tier &tier = s.Tiers[size_t(t)];
    tier.Dist = dist;
    tier.RingX1 = s.DieOutlineSX - s.ScaleX * dist;
    tier.RingX2 = s.DieOutlineEX + s.ScaleX * dist;
    tier.RingY1 = s.DieOutlineSY - s.ScaleY * dist;
    tier.RingY2 = s.DieOutlineEY + s.ScaleY * dist;
}

inline void makeAttachDesign(ProgramState &s)
{
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 2000;
    s.DieOutlineEX = 1000 + 2.4f * 1000;
    s.DieOutlineEY = 2000 + 2.4f * 800;
    s.DieWidth = QStringLiteral("1000");
    s.DieHeight = QStringLiteral("800");
    s.ScaleX = 2.4f;
    s.ScaleY = 2.4f;
    s.DiePrecision = QStringLiteral("0.000");
    s.DieView.Tab = 1;
    s.ViewDieAttachPad = true;
    s.PickedPads = {-1, -1};
    Tier &t = s.Tiers[1];
    t.Active = QStringLiteral("Y");
    t.PadRing = QStringLiteral("Ring");
    t.FlatArc = QStringLiteral("Flat");
    t.BPH = 20;
    t.BPW = 8;
    placeRing(s, 1, 100);
    s.DieAttachStyleMargin = 50;
    s.DieAttachStyleWidth = 10;
    s.DieAttachRingWidth = 4;
}

} // namespace tess::testattach
