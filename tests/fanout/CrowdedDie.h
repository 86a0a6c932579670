#pragma once

// A die whose pads stand closer than their bond pads fit: stretches of pads 24 um apart with a
// wider gap between them, so every stretch starts as a fan-out group of its own and most of
// them grow into their neighbours and are combined. Four tiers as the sample design's (bond
// pads 60 um wide, 15 um apart), each stretch's pads dealt over them; bond pads straight out.

#include "core/ProgramState.h"
#include "fanout/FanOutEngine.h"
#include "tiers/Snap.h"

#include <QString>

#include <algorithm>
#include <array>

namespace tess::test {

struct CrowdedDie {
    int pads = 2048;      // all sides together
    int stretch = 4;      // pads 24 um apart in a row
    float pitch = 24;     // um
    float gap = 48;       // um between two stretches
    const char *tiers = "3120"; // tier digit of the pads along a side, repeated
    // Pads of the left, bottom, right and top side; all 0: pads / 4 on each.
    std::array<int, 4> sides{};
    // Bond pads put off their die pads along the side, up to this far (um) either way, by a
    // pattern of the pad's place: a design fanned out before.
    float offset = 0;
    // The pads listed in the side order of the fan-out (counterclockwise), so that keeping the
    // pin order keeps that order; otherwise every side is listed left to right or top to bottom.
    bool listedAround = false;
};

// The sample's fan-out settings: clear, centre, accelerate, Effort 5, Tier Over Run 20 %, all
// sides, all pads.
inline FanOutSettings sampleFanOutSettings()
{
    FanOutSettings s;
    s.Clear = s.CenterGroups = s.Accelerate = true;
    s.Left = s.Right = s.Top = s.Bottom = s.All = true;
    s.Effort = 5;
    s.TierOverRun = 20;
    return s;
}

inline void makeCrowdedDie(ProgramState &s, const CrowdedDie &d, const QString &folder)
{
    std::array<int, 4> counts = d.sides;
    if (counts == std::array<int, 4>{})
        counts.fill(d.pads / 4);
    const int perSide = *std::max_element(counts.begin(), counts.end());
    const int stretches = (perSide + d.stretch - 1) / d.stretch;
    const float run = float(stretches) * (float(d.stretch - 1) * d.pitch + d.gap);
    const float side = run + 2 * d.gap;
    const float scale = 2.4f; // picture units per um, as the sample's die picture
    s = ProgramState();
    s.ScaleX = s.ScaleY = scale;
    s.DieOutlineSX = s.DieOutlineSY = 0;
    s.DieOutlineEX = s.DieOutlineEY = side * scale;
    s.DiePicWidth = s.DiePicHeight = side * scale;
    s.DieWidth = s.DieHeight = QString::number(double(side));
    s.DiePrecision = QStringLiteral("0.000");
    s.CurrentProjectFile = folder + QStringLiteral("/crowded.prj");
    s.WorkFolder = folder + QLatin1Char('/');
    for (int t = 0; t < 4; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.PadRing = QStringLiteral("Ring");
        tier.FlatArc = QStringLiteral("Flat");
        tier.OrthoAngle = QStringLiteral("Angle");
        tier.BPEnds = QStringLiteral("Round");
        tier.Dist = 300 + 200 * float(t);
        tier.BPW = 60;
        tier.BPH = 120;
        tier.Wire = 25;
        tier.W2W = 10;
        tier.W2P = 10;
        tier.P2P = 15;
        tier.MaxLen = 2500;
        tier.MaxAngle = 45;
    }
    const int patternLength = int(qstrlen(d.tiers));
    const char *edges = "LBRT";
    s.Pads.reserve(size_t(counts[0] + counts[1] + counts[2] + counts[3]));
    int name = 0;
    for (int e = 0; e < 4; ++e) {
        float along = d.gap + d.gap / 2;
        for (int i = 0; i < counts[size_t(e)]; ++i) {
            if (i > 0)
                along += i % d.stretch == 0 ? d.gap : d.pitch;
            DiePad p;
            p.PadName = QString::number(++name);
            p.Edge = QString(QLatin1Char(edges[e]));
            p.Tier = QString(QLatin1Char(d.tiers[i % patternLength]));
            const float in = 40, out = side - 40;
            const float a = d.listedAround && (e == 2 || e == 3) ? side - along : along;
            const float x = (e == 0 ? in : e == 2 ? out : a) * scale;
            const float y = (e == 3 ? in : e == 1 ? out : a) * scale;
            p.X1 = x - 9 * scale;
            p.X2 = x + 9 * scale;
            p.Y1 = y - 9 * scale;
            p.Y2 = y + 9 * scale;
            p.recomputeCentre();
            const float off = d.offset * float(int((i * 7 + e) % 5) - 2) / 2 * scale;
            p.WBPX = x + (e == 1 || e == 3 ? off : 0);
            p.WBPY = y + (e == 0 || e == 2 ? off : 0);
            s.Pads.push_back(p);
        }
    }
    for (int j = 0; j < int(s.Pads.size()); ++j)
        SnapToTier(s, j);
}

} // namespace tess::test
