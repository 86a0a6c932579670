#pragma once

// A small die built in code: a picture of 800 x 600 pixels (12000 x 9000 picture units)
// shown at zoom 1 with its corner 100 pixels into a view of 1000 x 800 pixels, an outline
// just inside the picture, a die of 1170 x 870 microns (10 picture units per micron), four
// tiers (flat and arc, ring and guide style), pads of every type and shape with their bond
// pads and wires, a split gap and a stitch.

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "dieview/Navigation.h"

#include <QImage>

#include <cmath>

namespace tess::testdie {

constexpr int kViewW = 1000, kViewH = 800;
constexpr float kPicLeft = 1500, kPicTop = 1500; // view units: 100 pixels

inline void makeDie(ProgramState &s)
{
    s.DiePicture = QImage(800, 600, QImage::Format_RGB32);
    s.DiePicture.fill(QColor(0x30, 0x30, 0x30));
    s.DiePicFile = QStringLiteral("die.bmp");
    s.DieFileName = s.DiePicFile;
    s.DieOutlineSX = 150;
    s.DieOutlineSY = 150;
    s.DieOutlineEX = 11850;
    s.DieOutlineEY = 8850;
    s.DieWidth = QStringLiteral("1170");
    s.DieHeight = QStringLiteral("870");
    s.ScaleX = 10;
    s.ScaleY = 10;
    SetDieViewSize(s, kViewW * 15.0f, kViewH * 15.0f);
    PlaceDiePicture(s, 12000, 9000);
    s.DieView.PicLeft = kPicLeft;
    s.DieView.PicTop = kPicTop;
}

// Ring rectangle of a tier at a distance (microns) from the outline.
inline void placeRing(ProgramState &s, int t, float dist)
{
    Tier &tier = s.Tiers[size_t(t)];
    tier.Dist = dist;
    tier.RingX1 = s.DieOutlineSX - s.ScaleX * dist;
    tier.RingX2 = s.DieOutlineEX + s.ScaleX * dist;
    tier.RingY1 = s.DieOutlineSY - s.ScaleY * dist;
    tier.RingY2 = s.DieOutlineEY + s.ScaleY * dist;
}

inline void makeTiers(ProgramState &s)
{
    const char *ring[4] = {"Ring", "Guide", "Ring", "Guide"};
    const char *flat[4] = {"Flat", "Arc", "Arc", "Flat"};
    const float dist[4] = {20, 45, 70, 95};
    const float bulge[4] = {0, 15, 12, 0};
    const char *ends[4] = {"Flat", "Round", "Flat", "Round"};
    const char *ortho[4] = {"Ortho", "Ortho", "Angle", "Angle"};
    for (int t = 0; t < 4; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.PadRing = QString::fromLatin1(ring[t]);
        tier.FlatArc = QString::fromLatin1(flat[t]);
        tier.Bulge = bulge[t];
        tier.BPW = 6;
        tier.BPH = 10;
        tier.Wire = 1;
        tier.BPEnds = QString::fromLatin1(ends[t]);
        tier.OrthoAngle = QString::fromLatin1(ortho[t]);
        placeRing(s, t, dist[t]);
    }
}

inline DiePad makePad(const QString &name, const QString &typ, const QString &shape, float cx, float cy,
                      float w, float h, const QString &edge)
{
    DiePad p;
    p.PadName = name;
    p.PckagePin = QStringLiteral("P") + name;
    p.Typ = typ;
    p.Shape = shape;
    p.X1 = cx - w / 2;
    p.X2 = cx + w / 2;
    p.Y1 = cy - h / 2;
    p.Y2 = cy + h / 2;
    p.recomputeCentre();
    p.Edge = edge;
    return p;
}

// Gives a pad its bond pad on a tier at a centre, turned by an angle (degrees), with the
// corners and core of the rotated rectangle (length along the wire BPH, width BPW).
inline void giveBondPad(ProgramState &s, DiePad &p, int t, float wx, float wy, float angleDeg)
{
    const Tier &tier = s.Tiers[size_t(t)];
    p.Tier = QString::number(t);
    p.WBPX = wx;
    p.WBPY = wy;
    p.WBPRot = angleDeg;
    const bool lr = p.Edge == QLatin1String("L") || p.Edge == QLatin1String("R");
    // Axis along the wire: x on left and right, y on top and bottom; turned by the angle.
    const double a = angleDeg * M_PI / 180;
    double ax = lr ? std::cos(a) : std::sin(a), ay = lr ? -std::sin(a) : std::cos(a);
    const double nx = -ay, ny = ax;
    const double hl = s.ScaleX * tier.BPH / 2, hw = s.ScaleX * tier.BPW / 2, core = hl - hw;
    auto corner = [&](double along, double across, float &x, float &y) {
        x = float(wx + ax * along + nx * across);
        y = float(wy + ay * along + ny * across);
    };
    corner(-hl, -hw, p.WBPCornerX1, p.WBPCornerY1);
    corner(-hl, hw, p.WBPCornerX2, p.WBPCornerY2);
    corner(hl, hw, p.WBPCornerX3, p.WBPCornerY3);
    corner(hl, -hw, p.WBPCornerX4, p.WBPCornerY4);
    corner(-core, -hw, p.WBPCoreX1, p.WBPCoreY1);
    corner(-core, hw, p.WBPCoreX2, p.WBPCoreY2);
    corner(core, hw, p.WBPCoreX3, p.WBPCoreY3);
    corner(core, -hw, p.WBPCoreX4, p.WBPCoreY4);
}

// The sample design of the drawing tests and the README picture.
inline void makeSampleDesign(ProgramState &s)
{
    makeDie(s);
    makeTiers(s);
    s.ColorCode = true;
    // Left side: power rectangle on tier 0 (flat ring, flat ortho bond pad).
    DiePad p1 = makePad("1", "Power", "Rectangle", 600, 2000, 300, 300, "L");
    giveBondPad(s, p1, 0, s.Tiers[0].RingX1 - 50, 2000, 0);
    // Left side: ground round pad on tier 1 (arc guide, round ortho bond pad), selected.
    DiePad p2 = makePad("2", "Ground", "Oval", 600, 4000, 300, 300, "L");
    giveBondPad(s, p2, 1, s.Tiers[1].RingX1 - 50, 3900, 0);
    p2.Selected = QStringLiteral("Y");
    // Bottom side: signal rectangle on tier 2 (arc ring, flat angled bond pad).
    DiePad p3 = makePad("3", "Signal", "Rectangle", 4000, 8400, 300, 300, "B");
    giveBondPad(s, p3, 2, 3800, s.Tiers[2].RingY2 + 50, 10);
    // Right side: untyped rectangle on tier 3 (flat guide, round angled bond pad).
    DiePad p4 = makePad("4", "", "Rectangle", 11400, 6000, 300, 300, "R");
    giveBondPad(s, p4, 3, s.Tiers[3].RingX2 + 50, 6300, -15);
    // Top side: power pad without a tier, and a pad with a bond site offset.
    DiePad p5 = makePad("5", "POWER", "Rectangle", 6000, 600, 300, 300, "T");
    DiePad p6 = makePad("6", "Ground", "Rectangle", 8000, 600, 300, 300, "T");
    giveBondPad(s, p6, 0, 8000, s.Tiers[0].RingY1 - 50, 0);
    s.Pads = {p1, p2, p3, p4, p5, p6};
    // A gap in the flat ring of tier 0 on the top side, and one stitch.
    RingSplit gap;
    gap.Tier = 0;
    gap.Edge = QStringLiteral("T");
    gap.Pos = 3000;
    gap.Gap = 40;
    s.SplitRings = {gap};
    s.Stitches = {NamePair{QStringLiteral("5"), QStringLiteral("6"), false}};
    s.SD_FileName = QStringLiteral("stacked.kld");
    s.DieView.Tab = 1;
}

struct Env {
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{state, prompter, view};

    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &h : state.CommandHistory)
            out << h.Command;
        return out;
    }
};

} // namespace tess::testdie
