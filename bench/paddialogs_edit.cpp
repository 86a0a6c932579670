// The many-pad edits of the pad dialogs on a large die: Quick Edit's side change re-inserting
// a quarter of the pads, and the merge of split pads' bond pads (run after every drag step and
// at the end of each fan-out). Run at several pad counts to show how the cost grows.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "paddialogs/QedController.h"
#include "tiers/MergedBondPads.h"

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// `count` pads on the four sides of a 3000 micron die, in side order, each on tier 1.
void makeDie(ProgramState &s, int count)
{
    s.DieOutlineSX = s.DieOutlineSY = 0;
    s.DieOutlineEX = s.DieOutlineEY = 30000;
    s.DieWidth = s.DieHeight = QStringLiteral("3000");
    s.ScaleX = s.ScaleY = 10;
    Tier &tier = s.Tiers[0];
    tier.Active = QStringLiteral("Y");
    tier.Dist = 100;
    tier.BPH = 40;
    tier.BPW = 12;
    const int perSide = count / 4;
    s.Pads.clear();
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < perSide; ++k) {
            const float along = 600 + k * (28800.0f / perSide);
            const float x = side == 0 ? 300 : side == 2 ? 29700 : (side == 1 ? along : 30000 - along);
            const float y = side == 1 ? 29700 : side == 3 ? 300 : (side == 0 ? along : 30000 - along);
            DiePad p;
            // Runs of three segments "Na", "Nb", "Nc" that share their bond pad.
            p.PadName = QString::number(s.Pads.size() / 3 + 1) + QChar(char16_t('a' + s.Pads.size() % 3));
            p.MergeSBP = true;
            p.X1 = x - 8;
            p.X2 = x + 8;
            p.Y1 = y - 8;
            p.Y2 = y + 8;
            p.recomputeCentre();
            p.Edge = QString(QLatin1Char("LBRT"[side]));
            p.Tier = QStringLiteral("0");
            p.WBPX = x;
            p.WBPY = y;
            s.Pads.push_back(p);
        }
    }
}

void QuickEditSideChange(benchmark::State &st)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    QedController q(sv);
    q.toolTab = [] { return 1; };
    for (auto _ : st) {
        st.PauseTiming();
        makeDie(s, int(st.range(0)));
        for (size_t i = 0; i < s.Pads.size(); i += 4)
            s.Pads[i].Selected = QStringLiteral("Y");
        q.load();
        q.FrmLd();
        st.ResumeTiming();
        q.HandleQuickEditButton(0); // to the top side
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(QuickEditSideChange)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void MergeSplitBondPads(benchmark::State &st)
{
    ProgramState s;
    makeDie(s, int(st.range(0)));
    for (auto _ : st)
        CleanMerge(s);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(MergeSplitBondPads)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
