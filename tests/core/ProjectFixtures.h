/*
 * Builds repeatable design data for tests. samplePad derives a pad purely from its index, so equal
 * indices give equal pads. fillRichDesign writes into the caller's state: it sets plain settings
 * and four tiers, appends links, pads and stitches, then edits chosen pads by position. Those
 * positions hold only if the pad list is empty on entry, so pass a fresh state; a second call on
 * the same one would append twelve more pads and re-edit the first ones.
 */
#pragma once

#include "core/ProgramState.h"

#include <QString>

#include <utility>

namespace tess::fixtures {

// A pad with every saved member filled with values derived from its index.
inline DiePad samplePad(int i)
{
    DiePad p;
    // Float arithmetic keeps the fractions below: for i = 1, f / 3 adds 0.333 to WBPX, where i / 3
    // would add 0.
    const float f = float(i);
    // Net names repeat from index 37 on: pads 0 and 37 both get N0.
    p.Net = QStringLiteral("N%1").arg(i % 37);
    p.PadName = QString::number(i + 1);
    p.PckagePin = QStringLiteral("P%1").arg(i);
    p.Typ = (i % 3 == 0) ? QStringLiteral("Power") : (i % 3 == 1 ? QStringLiteral("Ground") : QStringLiteral("Signal"));
    p.X1 = 100 + f * 12.5f;
    p.Y1 = 40.25f + f;
    p.X2 = p.X1 + 60;
    p.Y2 = p.Y1 + 80.125f;
    // Comes after the box is set, so that the centre is not worked out from earlier coordinates.
    p.recomputeCentre();
    static const char *edges[] = {"T", "L", "B", "R"};
    // Edge and Tier both follow i % 4, so they stay paired: pad 6 gets B and tier 2.
    p.Edge = QString::fromLatin1(edges[i % 4]);
    p.Tier = QString::number(i % 4);
    p.WBPX = 1000 + f / 3;
    p.WBPY = -500 - f / 7;
    p.WBPAux = f * 0.001f;
    p.WBPRot = -45.5f + f / 11;
    p.WBPX1 = p.WBPX - 10; p.WBPX2 = p.WBPX + 10;
    p.WBPY1 = p.WBPY - 20; p.WBPY2 = p.WBPY + 20;
    p.WBPCornerX1 = 1.1f * f; p.WBPCornerX2 = 2.2f * f; p.WBPCornerX3 = 3.3f * f; p.WBPCornerX4 = 4.4f * f;
    p.WBPCornerY1 = -1.1f * f; p.WBPCornerY2 = -2.2f * f; p.WBPCornerY3 = -3.3f * f; p.WBPCornerY4 = -4.4f * f;
    p.WBPCoreX1 = 0.5f * f; p.WBPCoreX2 = 0.25f * f; p.WBPCoreX3 = 0.125f * f; p.WBPCoreX4 = 12345.678f;
    // A float cannot hold 123456789 exactly and stores 123456792, so compare read-back values with
    // the stored member, not with the literal.
    p.WBPCoreY1 = 1e-6f * f; p.WBPCoreY2 = 123456789.0f; p.WBPCoreY3 = -0.375f; p.WBPCoreY4 = 7.0f / 3.0f;
    p.Shape = (i % 2) ? QStringLiteral("Oval") : QStringLiteral("Rectangle");
    return p;
}

// A design that uses every part of the project file.
inline void fillRichDesign(ProgramState &s, const QString &folder)
{
    s.DieWidth = QStringLiteral("3500.5");
    s.DieHeight = QStringLiteral("2800");
    s.DieThickness = QStringLiteral("250");
    s.DieOutlineSX = 120; s.DieOutlineSY = 80.5f; s.DieOutlineEX = 7120; s.DieOutlineEY = 5680.25f;
    // The float literals matter: integer division would give 1 instead of about 1.237.
    s.BMPwidth = 7300; s.BMPheight = 5900; s.BMPratio = 7300.0f / 5900.0f;
    s.Center = true;
    s.Technology = false;
    s.ClickDrag = true;
    s.DynamicSnap = true;
    s.ToolTip = false;
    s.ColorCode = true;
    s.ViewDieAttachPad = false;
    s.ViewSBPNumbers = false;
    s.ToolsAlwaysOnTop = true;
    s.Bias = QStringLiteral("VSS");
    s.DiePrecision = QStringLiteral("0.00");
    s.DieFontSize = QStringLiteral("10");
    s.Part = QStringLiteral("U1");
    s.PinOpt = 2;
    s.DieAttachStyle = QStringLiteral("Hatch");
    s.DieAttachGrid = {3, 4};
    s.DieAttachStyleWidth = 12.345f;
    s.DieAttachStyleMargin = 5;
    s.DieAttachRing = QStringLiteral("Both");
    s.DieAttachRingWidth = 7.5f;
    s.DieAttachRingCount = 2;
    s.DieAttachOrtho = true;

    const char *nets[] = {"Signal", "Power", "Ground", "Signal"};
    for (int t = 0; t < 4; ++t) {
        Tier &tier = s.Tiers[t];
        tier.Active = QStringLiteral("Active");
        tier.Net = QString::fromLatin1(nets[t]);
        // Only the Power and Ground tiers, 1 and 2, get a name; the Signal tiers keep a null
        // string.
        tier.NetName = t == 1 ? QStringLiteral("VDD") : (t == 2 ? QStringLiteral("GND") : QString());
        tier.PadRing = t % 2 ? QStringLiteral("Ring") : QStringLiteral("Guide");
        tier.FlatArc = t == 3 ? QStringLiteral("Arc") : QStringLiteral("Flat");
        tier.OrthoAngle = t == 0 ? QStringLiteral("Ortho") : QStringLiteral("Angle");
        tier.BPEnds = t % 2 ? QStringLiteral("Round") : QStringLiteral("Flat");
        // Terms multiplied by t are zero on tier 0; tier 3 gets W2W 13, P2P 2.25 and Dist 800.
        tier.Wire = 25.4f; tier.W2W = 10 + t; tier.W2P = 12.5f; tier.P2P = 0.75f * t;
        tier.Dist = 200.0f * (t + 1); tier.Bulge = t * 33.3f;
        tier.BPW = 60; tier.BPH = 120.5f; tier.BPOffset = -5.25f;
        tier.MaxLen = 4000; tier.MaxAngle = 45;
    }

    s.DocLinks.push_back({QStringLiteral("Data sheet"), QStringLiteral("https://example.com/ds.pdf"),
                          QStringLiteral("rev B")});
    // The slash is added here, so pass the folder without a trailing one. The file is only named,
    // not created.
    s.DocLinks.push_back({QStringLiteral("Padring notes"), folder + QStringLiteral("/notes.txt"), QString()});
    s.FKeys[0] = QStringLiteral("ZA>ZoomAll");
    s.FKeys[10] = QStringLiteral("FSP>FileSaveProject=x.prj");

    for (int i = 0; i < 12; ++i)
        s.Pads.push_back(samplePad(i));
    // Split pad with its segments.
    s.Pads[2].SplitSuffix = QStringLiteral("a"); s.Pads[2].SplitPos = QStringLiteral("F"); s.Pads[2].MergeSBP = true;
    s.Pads[3].SplitSuffix = QStringLiteral("b"); s.Pads[3].SplitPos = QStringLiteral("L"); s.Pads[3].MergeSBP = true;
    // Bond site offsets.
    DiePad &o = s.Pads[4];
    // The site values are fixed literals, not position plus offset: this pad's WBPX is about
    // 1001.33 and SBPOffsetX is 3, yet SBPSiteX is 1001.
    o.CBPOffsetX = 1.5f; o.CBPOffsetY = -2.25f; o.CBPUseOffset = true; o.CBPSiteX = 151.5f; o.CBPSiteY = 80.75f;
    o.SBPOffsetX = 3; o.SBPOffsetY = 4; o.SBPUseOffset = true; o.SBPSiteX = 1001; o.SBPSiteY = -499;
    o.SDPOffsetX = 0.5f; o.SDPOffsetY = 0.25f; o.SDPUseOffset = true; o.SDPSiteX = 10; o.SDPSiteY = 20;
    o.BDPOffsetX = -1; o.BDPOffsetY = -3; o.BDPUseOffset = true; o.BDPSiteX = 30; o.BDPSiteY = 40;
    // A net name holding the field separator.
    s.Pads[5].Net = QStringLiteral("DATA<3,0>");
    // Stacked-die pads.
    for (int i = 8; i < 12; ++i) {
        // A reference, so the edits reach the stored pad. samplePad puts Y2 80.125 above Y1, so
        // the swap below takes place for all four pads.
        DiePad &p = s.Pads[i];
        p.PadName = QStringLiteral("SD%1").arg(i);
        p.SDPad = true;
        p.PlaceBefore = (i % 2) == 0;
        p.Placed = QStringLiteral("Y");
        p.SDX = 2000 + i; p.SDY = 3000 - i;
        // Needs SDX and SDY set first: pad 8 is at 2008, 2992, so its box runs from 1993 to 2023
        // and from 2967 to 3017.
        p.SDBoxX1 = p.SDX - 15; p.SDBoxX2 = p.SDX + 15; p.SDBoxY1 = p.SDY - 25; p.SDBoxY2 = p.SDY + 25;
        p.SDCornerX1 = 1; p.SDCornerY1 = 2; p.SDCornerX2 = 3; p.SDCornerY2 = 4;
        p.SDCornerX3 = 5; p.SDCornerY3 = 6; p.SDCornerX4 = 7.5f; p.SDCornerY4 = 8.25f;
        p.SDEdge = QStringLiteral("L");
        p.SDSiteEdge = QStringLiteral("B");
        // As the stacked-die loader gives the box: Y1 the larger picture y.
        if (p.Y1 < p.Y2)
            std::swap(p.Y1, p.Y2);
    }
    s.SD_FileName = folder + QStringLiteral("/second.kld");
    s.SD_Part = QStringLiteral("MEM1");
    s.SD_Width = QStringLiteral("1200"); s.SD_Height = QStringLiteral("900"); s.SD_Thick = QStringLiteral("100");
    s.SD_Flip = true;
    s.SD_DDSX = 1500; s.SD_DDSY = 2500; s.SD_DDEX = 3900; s.SD_DDEY = 4300;
    s.SD_Bias = QStringLiteral("GND");
    s.SD_Rotation = 12.5f;
    s.SD_LLx = 1; s.SD_LLy = 2; s.SD_LRx = 3; s.SD_LRy = 4; s.SD_URx = 5; s.SD_URy = 6; s.SD_ULx = 7; s.SD_ULy = 8;
    // SD8 and SD9 must match the names given to pads 8 and 9 in the loop above.
    s.Stitches.push_back({QStringLiteral("SD8"), QStringLiteral("1"), false});
    s.Stitches.push_back({QStringLiteral("SD9"), QStringLiteral("2"), false});

    RingSplit r1; r1.Tier = 1; r1.Edge = QStringLiteral("T"); r1.Pos = 2500.5f; r1.Gap = 50;
    RingSplit r2; r2.Tier = 3; r2.Edge = QStringLiteral("L"); r2.Pos = 1000; r2.Gap = 12.5f;
    // Assigned, not appended, so any earlier splits in the state are replaced.
    s.SplitRings = {r1, r2};
}

} // namespace tess::fixtures
