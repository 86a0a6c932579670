// The fan-out of designs of 1,000 and 10,000 pads at Effort 0, 5 and 10: one run per iteration
// on a fresh copy of the design, bond pads straight out from their die pads. The counters give
// the steps made (all groups of all sides) and the steps per pad. And the fan-out of crowded
// dies (pads closer than their bond pads fit, in many groups that grow into each other) of
// 2,048 to 16,384 pads in stretches of 2 and of 4 with the sample's settings.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutEngine.h"

#include "fanout/CrowdedDie.h"
#include "fanout/FanOutFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// A square die with `pads` pads evenly along its four sides, 20 units apart, alternately on a
// signal tier and a power tier outside it; bond pads 15 wide on the signal tier, so every side
// has to spread its bond pads out.
void makeDesign(ProgramState &s, int pads, const QString &folder)
{
    const int perSide = pads / 4;
    const float pitch = 20;
    const float side = pitch * float(perSide + 1);
    s = ProgramState();
    s.ScaleX = s.ScaleY = 1;
    s.DieOutlineSX = s.DieOutlineSY = 1000;
    s.DieOutlineEX = s.DieOutlineEY = 1000 + side;
    s.DiePicWidth = s.DiePicHeight = 2000 + side;
    s.DieWidth = s.DieHeight = QString::number(double(side));
    s.CurrentProjectFile = folder + QStringLiteral("/bench.prj");
    s.WorkFolder = folder + QLatin1Char('/');
    for (int t = 0; t < 2; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.Dist = t == 0 ? 100 : 200;
        tier.BPW = t == 0 ? 10 : 15;
        tier.BPH = 20;
        tier.P2P = 3;
        tier.W2P = 3;
        tier.Wire = 1;
        tier.MaxLen = 1000;
        tier.MaxAngle = 60;
    }
    s.Pads.reserve(size_t(pads));
    const char *edges = "LBRT";
    for (int e = 0; e < 4; ++e) {
        for (int i = 0; i < perSide; ++i) {
            DiePad p;
            p.PadName = QString::number(e * perSide + i + 1);
            p.Edge = QString(QLatin1Char(edges[e]));
            const float along = 1000 + pitch * float(i + 1);
            const float in = 1000 + 10, out = 1000 + side - 10;
            const float x = e == 0 ? in : e == 2 ? out : along;
            const float y = e == 3 ? in : e == 1 ? out : along;
            p.X1 = x - 4;
            p.X2 = x + 4;
            p.Y1 = y - 4;
            p.Y2 = y + 4;
            p.recomputeCentre();
            const int t = i % 2 == 0 ? 1 : 0;
            p.Tier = QString::number(t);
            // The bond pad straight out on its tier.
            const float out2 = s.Tiers[size_t(t)].Dist + s.Tiers[size_t(t)].BPH / 2;
            p.WBPX = e == 0 ? 1000 - out2 : e == 2 ? 1000 + side + out2 : x;
            p.WBPY = e == 3 ? 1000 - out2 : e == 1 ? 1000 + side + out2 : y;
            s.Pads.push_back(p);
        }
    }
}

void BM_FanOut(benchmark::State &st)
{
    QTemporaryDir dir;
    ProgramState design;
    makeDesign(design, int(st.range(0)), dir.path());
    ScriptedPrompter prompter;
    ViewHooks view;
    long long steps = 0;
    // The copy lives outside the loop, so the last run's design is let go while the clock stands.
    ProgramState s;
    for (auto _ : st) {
        st.PauseTiming();
        s = design;
        Services svc{s, prompter, view};
        FanOutEngine engine(svc);
        // Without the tier subsystem's placement the bond pads are kept as axis-aligned boxes.
        if (!engine.placement.complete())
            engine.placement = test::squarePlacement();
        engine.settings = FanOutSettings{};
        engine.settings.Left = engine.settings.Right = engine.settings.Top = engine.settings.Bottom = true;
        engine.settings.All = engine.settings.CenterGroups = engine.settings.Accelerate = true;
        engine.settings.Effort = int(st.range(1));
        // Straight out onto the tiers first, as "Clear Fanout Before Executing" does.
        engine.ClearFanOut();
        st.ResumeTiming();
        if (!engine.ExecuteFanOut()) {
            st.SkipWithError(qPrintable(QStringLiteral("the run did not complete: ") + prompter.messages().join(QLatin1Char(' '))));
            break;
        }
        steps = engine.StepsRun;
    }
    st.counters["steps"] = double(steps);
    st.counters["pads"] = double(st.range(0));
}
BENCHMARK(BM_FanOut)
    ->ArgsProduct({{1000, 10000}, {0, 5, 10}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime() // the sides' worker threads count too
    ->UseRealTime()           // the time a user waits
    ->Iterations(3);

void BM_FanOutCrowded(benchmark::State &st)
{
    QTemporaryDir dir;
    ProgramState design;
    test::CrowdedDie die;
    die.pads = int(st.range(0));
    die.stretch = int(st.range(1));
    test::makeCrowdedDie(design, die, dir.path());
    ScriptedPrompter prompter;
    ViewHooks view;
    long long steps = 0;
    qint64 reportBytes = 0;
    ProgramState s;
    for (auto _ : st) {
        st.PauseTiming();
        s = design;
        Services svc{s, prompter, view};
        FanOutEngine engine(svc);
        engine.settings = test::sampleFanOutSettings();
        engine.ClearFanOut();
        st.ResumeTiming();
        if (!engine.ExecuteFanOut()) {
            st.SkipWithError(qPrintable(QStringLiteral("the run did not complete: ") + prompter.messages().join(QLatin1Char(' '))));
            break;
        }
        steps = engine.StepsRun;
        reportBytes = QFileInfo(engine.FanOutStatisticsFile()).size();
    }
    st.counters["steps"] = double(steps);
    st.counters["reportBytes"] = double(reportBytes);
}
// Pads of all sides, pads in a stretch. Sides of up to 1,024 pads (4,096 pads in all) combine one
// pair of groups at a time and step the whole side again after each; longer sides combine at once
// after their 32nd combining.
BENCHMARK(BM_FanOutCrowded)
    ->ArgsProduct({{2048, 4096, 8192, 16384}, {2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace
