#pragma once

// A small wire-bond design made by hand: a die of 1000 x 800 microns (10 picture units per
// micron, lower-left origin), a flat ring tier with a split gap on its top side, an arc ring
// tier, a left pad and a round bottom pad on tiers, a right pad with a long name and net,
// an untiered top pad, a stacked die with one pad and two stitches (one to a missing pad).

#include "core/ProgramState.h"

#include <QString>

namespace tess::exfix {

// Picture units of a user point of the fixture's die.
inline float px(float ux) { return 100 + ux * 10; }
inline float py(float uy) { return 100 + (800 - uy) * 10; }

inline DiePad pad(const QString &name, const QString &edge, float ux, float uy, float wx, float wy)
{
    DiePad p;
    p.PadName = name;
    p.Edge = edge;
    p.X1 = px(ux - wx / 2);
    p.X2 = px(ux + wx / 2);
    p.Y1 = py(uy + wy / 2);
    p.Y2 = py(uy - wy / 2);
    p.recomputeCentre();
    p.Shape = QStringLiteral("Rectangle");
    return p;
}

inline void bondPad(DiePad &p, int tier, float ux, float uy, float rot)
{
    p.Tier = QString::number(tier);
    p.WBPX = px(ux);
    p.WBPY = py(uy);
    p.WBPRot = rot;
    const bool lr = p.Edge == QLatin1String("L") || p.Edge == QLatin1String("R");
    const float along = 10 * 10 / 2.0f, across = 20 * 10 / 2.0f; // BPW 10, BPH 20
    p.WBPX1 = p.WBPX - (lr ? across : along);
    p.WBPX2 = p.WBPX + (lr ? across : along);
    p.WBPY1 = p.WBPY - (lr ? along : across);
    p.WBPY2 = p.WBPY + (lr ? along : across);
}

inline void makeDesign(ProgramState &s)
{
    s.DieWidth = QStringLiteral("1000");
    s.DieHeight = QStringLiteral("800");
    s.DieThickness = QStringLiteral("200");
    s.DieOutlineSX = 100;
    s.DieOutlineSY = 100;
    s.DieOutlineEX = 10100;
    s.DieOutlineEY = 8100;
    s.ScaleX = 10;
    s.ScaleY = 10;
    s.DiePicWidth = 10200; // the picture around the outline: GetEdges finds the sides by it
    s.DiePicHeight = 8200;
    s.Part = QStringLiteral("CHIP");
    s.PinList = QStringLiteral("/no/such/folder/chip.PinList");
    s.DiePicFile = QStringLiteral("/pictures/die.bmp");

    Tier &t0 = s.Tiers[0];
    t0.Active = QStringLiteral("Y");
    t0.PadRing = QStringLiteral("Ring");
    t0.FlatArc = QStringLiteral("Flat");
    t0.Dist = 100;
    t0.BPH = 20;
    t0.BPW = 10;
    t0.BPEnds = QStringLiteral("Flat");
    t0.Net = QStringLiteral("Signal");
    t0.RingX1 = -900;
    t0.RingX2 = 11100;
    t0.RingY1 = -900;
    t0.RingY2 = 9100;
    Tier &t1 = s.Tiers[1];
    t1.Active = QStringLiteral("Y");
    t1.PadRing = QStringLiteral("Ring");
    t1.FlatArc = QStringLiteral("Arc");
    t1.Dist = 150;
    t1.Bulge = 15;
    t1.BPH = 20;
    t1.BPW = 10;
    t1.BPEnds = QStringLiteral("Round");
    t1.RingX1 = -1400;
    t1.RingX2 = 11600;
    t1.RingY1 = -1400;
    t1.RingY2 = 9600;

    RingSplit gap;
    gap.Tier = 0;
    gap.Edge = QStringLiteral("T");
    gap.Pos = px(500);
    gap.Gap = 100;
    s.SplitRings.push_back(gap);

    DiePad p1 = pad(QStringLiteral("1"), QStringLiteral("L"), 30, 400, 60, 40);
    p1.Net = QStringLiteral("VDD");
    p1.Typ = QStringLiteral("Power");
    p1.PckagePin = QStringLiteral("A1");
    bondPad(p1, 0, -110, 420, 5);
    DiePad p2 = pad(QStringLiteral("2"), QStringLiteral("B"), 500, 20, 40, 60);
    p2.Shape = QStringLiteral("Oval");
    bondPad(p2, 1, 480, -130, 10);
    DiePad p3 = pad(QStringLiteral("LONGPADNAME13"), QStringLiteral("R"), 970, 400, 60, 40);
    p3.Net = QStringLiteral("NET_OF_14CHARS");
    bondPad(p3, 0, 1110, 400, 0);
    DiePad p4 = pad(QStringLiteral("4"), QStringLiteral("T"), 500, 780, 40, 40);
    p4.Net = QStringLiteral("GND");
    DiePad s1 = pad(QStringLiteral("S1"), QStringLiteral("T"), 500, 600, 30, 30);
    s1.SDPad = true;
    s1.SDX = s1.X;
    s1.SDY = s1.Y;
    s1.Net = QStringLiteral("NETS1");
    s.Pads = {p1, p2, p3, p4, s1};

    s.SD_FileName = QStringLiteral("/designs/top.kld");
    s.SD_Part = QStringLiteral("TOP");
    s.SD_Width = QStringLiteral("600");
    s.SD_Height = QStringLiteral("400");
    s.SD_Thick = QStringLiteral("150");
    s.SD_Rotation = 90;
    s.SD_DDSX = 3100;
    s.SD_DDEX = 9100;
    s.SD_DDSY = 2100;
    s.SD_DDEY = 6100;
    s.Stitches.push_back({QStringLiteral("S1"), QStringLiteral("4")});
    s.Stitches.push_back({QStringLiteral("SD9"), QStringLiteral("4")});
}

} // namespace tess::exfix
