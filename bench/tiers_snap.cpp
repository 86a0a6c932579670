// Snapping the bond pads of a large die onto four tiers (flat and arc) with one redraw, and
// the Tier Assignment window's Apply over all pads. Both are run at several pad counts, so
// the figures show whether the cost grows linearly with the pads.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "tiers/AssignController.h"
#include "tiers/Snap.h"

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// A square die of 30000 picture units (3000 microns) with `count` pads spread evenly over
// its four sides, every pad on one of four tiers (tiers 2 and 4 are arcs).
void makeDie(ProgramState &s, int count)
{
    s.DieOutlineSX = s.DieOutlineSY = 0;
    s.DieOutlineEX = s.DieOutlineEY = 30000;
    s.DieWidth = s.DieHeight = QStringLiteral("3000");
    s.ScaleX = s.ScaleY = 10;
    for (int t = 0; t < 4; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.Dist = 100.0f + 60 * t;
        tier.BPH = 40;
        tier.BPW = 12;
        tier.FlatArc = t % 2 ? QStringLiteral("Arc") : QStringLiteral("Flat");
        tier.Bulge = t % 2 ? 30.0f : 0.0f;
        tier.Net = QStringLiteral("Signal");
    }
    const int perSide = count / 4;
    s.Pads.clear();
    s.Pads.reserve(size_t(count));
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
            const float along = 600 + k * (28800.0f / perSide);
            float x = 0, y = 0;
            switch (side) {
            case 0: x = 300, y = along; break;
            case 1: x = along, y = 29700; break;
            case 2: x = 29700, y = along; break;
            default: x = along, y = 300; break;
            }
            DiePad p;
            p.PadName = QString::number(s.Pads.size() + 1);
            p.Net = QStringLiteral("N%1").arg(s.Pads.size() % 97);
            p.X1 = x - 8;
            p.X2 = x + 8;
            p.Y1 = y - 8;
            p.Y2 = y + 8;
            p.recomputeCentre();
            p.Edge = QString(QLatin1Char("LBRT"[side]));
            p.Tier = QString::number(k % 4);
            p.WBPX = x + (k % 5) * 40 - 80;
            p.WBPY = y + (k % 5) * 40 - 80;
            s.Pads.push_back(p);
        }
    }
}

class CountingHooks : public ViewHooks {
public:
    void drawDieData() override { ++redraws; }
    int redraws = 0;
};

void BM_SnapAllPads(benchmark::State &st)
{
    ProgramState s;
    makeDie(s, int(st.range(0)));
    CountingHooks view;
    for (auto _ : st)
        SnapBondPadsToTier(s, view, QStringLiteral("A"));
    st.counters["redraws_per_snap"] = double(view.redraws) / double(st.iterations());
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_SnapAllPads)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

// Apply with every pad's key in one of the four tier lists (by pad name).
void BM_ApplyTiers(benchmark::State &st)
{
    ProgramState s;
    makeDie(s, int(st.range(0)));
    ScriptedPrompter prompter;
    CountingHooks view;
    AssignController a(Services{s, prompter, view});
    a.getEdges = [&s] { GetEdges(s); };
    a.Auto = false;
    for (const DiePad &p : s.Pads)
        a.Lst[size_t(p.Tier.toInt() + 1)].push_back({p.PadName, false});
    for (auto _ : st)
        a.HandleTierAssignButton(AssignController::Apply);
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_ApplyTiers)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
