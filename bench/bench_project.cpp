// Saving and opening a project of 5,000 pads (with stacked-die pads, split rings and tiers).
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include "core/ProjectFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {
constexpr int kPads = 5000;

void fillLargeDesign(ProgramState &s, const QString &folder)
{
    fixtures::fillRichDesign(s, folder);
    s.Pads.clear();
    s.Pads.reserve(kPads);
    for (int i = 0; i < kPads; ++i) {
        DiePad p = fixtures::samplePad(i);
        if (i % 10 == 0) {
            p.PadName = QStringLiteral("SD%1").arg(i);
            p.SDPad = true;
            p.SDX = float(i);
            p.SDEdge = QStringLiteral("T");
        }
        s.Pads.push_back(p);
    }
}

void BM_SaveProject5000(benchmark::State &st)
{
    QTemporaryDir dir;
    ProgramState s;
    fillLargeDesign(s, dir.path());
    const QString path = dir.path() + QStringLiteral("/large.prj");
    for (auto _ : st) {
        if (!WriteProjectFile(s, path))
            st.SkipWithError("write failed");
    }
    st.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveProject5000)->Unit(benchmark::kMillisecond);

void BM_OpenProject5000(benchmark::State &st)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/large.prj");
    {
        ProgramState s;
        fillLargeDesign(s, dir.path());
        if (!WriteProjectFile(s, path)) {
            st.SkipWithError("write failed");
            return;
        }
    }
    ScriptedPrompter prompter;
    ViewHooks view;
    for (auto _ : st) {
        ProgramState s;
        s.Hooks.fixStackedPadBoxes = [](Services &) {};
        s.ScriptRunning = true; // no run log
        Services svc{s, prompter, view};
        s.FilnFileName = path;
        if (!DoDoOpen(svc) || s.Pads.size() != size_t(kPads))
            st.SkipWithError("load failed");
    }
}
BENCHMARK(BM_OpenProject5000)->Unit(benchmark::kMillisecond);
} // namespace
