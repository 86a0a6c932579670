#pragma once

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutEngine.h"
#include "tiers/Snap.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tess::test {

// Puts a bond pad in shape as an axis-aligned box: the along-side extent as the caller left it,
// the across extent from the tier's height. Enough for designs whose wires run straight out.
inline void squareBondPad(ProgramState &s, int j)
{
    DiePad &p = s.Pads[size_t(j)];
    const int t = PadTierIndex(p).value_or(-1);
    if (t < 0)
        return;
    const float h = s.Tiers[size_t(t)].BPH;
    const char side = PadSide(p).toLatin1();
    if (side == 'L' || side == 'R') {
        p.WBPX1 = p.WBPX - s.ScaleX * h / 2;
        p.WBPX2 = p.WBPX + s.ScaleX * h / 2;
    } else {
        p.WBPY1 = p.WBPY - s.ScaleY * h / 2;
        p.WBPY2 = p.WBPY + s.ScaleY * h / 2;
    }
    p.WBPCornerX1 = p.WBPX1; p.WBPCornerY1 = p.WBPY1;
    p.WBPCornerX2 = p.WBPX1; p.WBPCornerY2 = p.WBPY2;
    p.WBPCornerX3 = p.WBPX2; p.WBPCornerY3 = p.WBPY2;
    p.WBPCornerX4 = p.WBPX2; p.WBPCornerY4 = p.WBPY1;
}

inline TierPlacement squarePlacement()
{
    TierPlacement t;
    t.orientBondPad = squareBondPad;
    t.snapToTier = squareBondPad;
    t.snapBondPadsToTier = [](Services &svc, const QString &) {
        for (int j = 0; j < int(svc.state.Pads.size()); ++j)
            squareBondPad(svc.state, j);
    };
    return t;
}

// A die of 400 x 400 user units drawn at 10 picture units per unit, its outline from 1000 to
// 5000 in both axes, with tier 1 active (distance 20, bond pads 10 along by 8 across, clearances 5).
class FanOutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(CreateRunLog(state, dir.path()));
        state.ScaleX = state.ScaleY = 10;
        state.DieOutlineSX = state.DieOutlineSY = 1000;
        state.DieOutlineEX = state.DieOutlineEY = 5000;
        state.DieWidth = state.DieHeight = QStringLiteral("400");
        state.DiePicWidth = state.DiePicHeight = 6000;
        state.DiePrecision = QStringLiteral("0.00");
        Tier &t = state.Tiers[0];
        t.Active = QStringLiteral("Y");
        t.Dist = 20;
        t.BPW = 10;
        t.BPH = 8;
        t.P2P = 5;
        t.W2P = 5;
        t.Wire = 1;
        t.MaxLen = 1000;
        t.MaxAngle = 90;
        engine.placement = squarePlacement();
    }

    // A die pad (10 x 10 units) centred at user (x, y) from the picture origin, its bond pad
    // centred at user (bx, by).
    DiePad &addPad(const QString &name, const char *edge, float x, float y, const char *tier, float bx, float by)
    {
        DiePad p;
        p.PadName = name;
        p.Edge = QString::fromLatin1(edge);
        p.Tier = QString::fromLatin1(tier);
        const float sx = state.ScaleX, sy = state.ScaleY;
        p.X1 = (x - 5) * sx;
        p.X2 = (x + 5) * sx;
        p.Y1 = (y - 5) * sy;
        p.Y2 = (y + 5) * sy;
        p.recomputeCentre();
        p.WBPX = bx * sx;
        p.WBPY = by * sy;
        const int t = PadTierIndex(p).value_or(-1);
        const float w = t < 0 ? 1 : state.Tiers[size_t(t)].BPW;
        const char side = PadSide(p).toLatin1();
        if (side == 'L' || side == 'R') {
            p.WBPY1 = p.WBPY - sy * w / 2;
            p.WBPY2 = p.WBPY + sy * w / 2;
        } else {
            p.WBPX1 = p.WBPX - sx * w / 2;
            p.WBPX2 = p.WBPX + sx * w / 2;
        }
        state.Pads.push_back(p);
        squareBondPad(state, int(state.Pads.size()) - 1);
        return state.Pads.back();
    }

    // The edge lists as the edge assignment leaves them, each side in the order the pads were
    // added, and Pads rebuilt side by side; then the run's side lists and groups.
    void formSides()
    {
        std::vector<DiePad> all;
        state.LeftPads.clear();
        state.BottomPads.clear();
        state.RightPads.clear();
        state.TopPads.clear();
        for (const DiePad &p : state.Pads) {
            switch (PadSide(p).toLatin1()) {
            case 'L': state.LeftPads.push_back(p); break;
            case 'B': state.BottomPads.push_back(p); break;
            case 'R': state.RightPads.push_back(p); break;
            default: state.TopPads.push_back(p); break;
            }
        }
        for (auto *list : {&state.LeftPads, &state.BottomPads, &state.RightPads, &state.TopPads})
            all.insert(all.end(), list->begin(), list->end());
        state.Pads = all;
        engine.SetTierBoundaries();
        engine.BeginSides();
        engine.FormFanOutGroups();
    }

    const DiePad *pad(const QString &name) const
    {
        for (const DiePad &p : state.Pads)
            if (p.PadName == name)
                return &p;
        return nullptr;
    }

    void saveAs(const QString &name)
    {
        state.CurrentProjectFile = dir.filePath(name);
        state.WorkFolder = dir.path() + QLatin1Char('/');
    }

    QByteArray readFile(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services svc{state, prompter, view};
    FanOutEngine engine{svc};
};

} // namespace tess::test
