// The open tool windows following the design after a command, on 20,000 pads: Properties on a
// pad's page, Tier Assignment, Quick Edit, the Bond Site Editor and CBP Split and Join open.
// Nothing changed (a click that changed nothing, a zoom), and one pad renamed (a manual
// renumbering's click: the tree, the page and the lists follow it).
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "editors/BondSiteController.h"
#include "mainwin/MainController.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "properties/PropController.h"
#include "tiers/AssignController.h"

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

constexpr int kPads = 20'000;

struct Design {
    ProgramState state;
    ScriptedPrompter prompter;
    MainController controller{state, prompter};

    Design()
    {
        state.ScaleX = state.ScaleY = 1;
        state.Pads.reserve(kPads);
        for (int i = 0; i < kPads; ++i) {
            DiePad p;
            p.PadName = QString::number(i + 1);
            p.PckagePin = QStringLiteral("P%1").arg(i + 1);
            p.Net = QStringLiteral("N%1").arg(i % 500);
            p.Tier = QString::number(i % 3);
            p.Edge = QStringLiteral("TLBR").mid(i * 4 / kPads, 1);
            p.X1 = float(i);
            p.X2 = float(i) + 10;
            p.Y1 = 0;
            p.Y2 = 10;
            p.X = (p.X1 + p.X2) / 2;
            p.Y = 5;
            p.Selected = i % 7 == 0 ? QStringLiteral("Y") : QString();
            state.Pads.push_back(std::move(p));
        }
        for (int t = 0; t < 3; ++t)
            state.Tiers[size_t(t)].Active = QStringLiteral("Y");
        PropController &prop = controller.prop();
        prop.show(false);
        prop.LoadForm(QString());
        prop.NodeClick(QStringLiteral("Pad5"));
        controller.assign().LoadTierLists();
        controller.qed().show(true);
        controller.bondSite().show(true);
        controller.splitJoin().show(true);
        controller.FollowDesign();
    }
};

void BM_FollowNothingChanged(benchmark::State &st)
{
    Design d;
    for (auto _ : st)
        d.controller.FollowDesign();
}

void BM_FollowOnePadRenamed(benchmark::State &st)
{
    Design d;
    int turn = 0;
    for (auto _ : st) {
        d.state.Pads[6].PadName = (++turn % 2) ? QStringLiteral("x7") : QStringLiteral("7");
        d.controller.FollowDesign();
    }
}

} // namespace

BENCHMARK(BM_FollowNothingChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowOnePadRenamed)->Unit(benchmark::kMillisecond);
