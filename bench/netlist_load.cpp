// Loading a net list of up to 50,000 nodes (reader, natural sort, the three reports, the
// Target view that makes the die component's pins the pads) and a pin list of 5,000 pins
// (reader, blank die with one pad per pin, the writer, the edge assignment). The sizes step
// by two, so a quadratic step would show as a fourfold time.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "netlist/NetListController.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// A board: the die U1 with a fifth of the nodes, the rest on resistors R1.. of two pins.
QStringList boardNetList(int nodes)
{
    QStringList l{"(PATH,bench(MAINHIER)", "(COMPONENTS"};
    const int diePins = nodes / 5;
    const int resistors = (nodes - diePins) / 2;
    l << "U1,DIE";
    for (int r = 1; r <= resistors; ++r)
        l << QStringLiteral("R%1,RES").arg(r);
    l << ")" << "(VALUES" << ")" << "(NODES";
    int node = 0;
    for (int n = 1; node < nodes; ++n) {
        l << QStringLiteral("(NET%1").arg(n);
        for (int k = 0; k < 5 && node < nodes; ++k, ++node) {
            if (node < diePins)
                l << QStringLiteral("U1,%1").arg(node + 1);
            else
                l << QStringLiteral("R%1,%2").arg((node - diePins) / 2 + 1).arg((node - diePins) % 2 + 1);
        }
        l << ")";
    }
    l << ")";
    return l;
}

void BM_LoadNetList(benchmark::State &st)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/bench.wrl";
    NetListController::WriteTextLines(path, boardNetList(int(st.range(0))));
    for (auto _ : st) {
        ProgramState s;
        ScriptedPrompter prompter;
        ViewHooks view;
        Services sv{s, prompter, view};
        NetListController nl{sv};
        s.NetListPath = path;
        if (!nl.DoDoLoadNetlist())
            st.SkipWithError("load failed");
        s.NetListTab.PartsText = "U1";
        nl.ShowNetListView(4); // the Target view: one pad per pin of U1
        benchmark::DoNotOptimize(s.Pads.size());
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_LoadNetList)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();

// The natural sort of 50,000 nodes of which one has a pin name of 100,000 digits: the keys are
// compared by their digit runs' values, so the long name costs its length, not every key's.
void BM_NaturalSortHugeName(benchmark::State &st)
{
    ProgramState s;
    for (int i = 0; i < 50000; ++i)
        s.NetNodes.push_back({QStringLiteral("R%1").arg(i / 2 + 1), QStringLiteral("NET%1").arg(i / 5 + 1),
                              QString::number(i % 2 + 1), {}, {}, {}});
    s.NetNodes[25000].Pin = QString(100000, u'7');
    for (auto _ : st) {
        BuildSortData(s);
        benchmark::DoNotOptimize(SortedNodes(s, NodeSort::ByNet).size());
        benchmark::DoNotOptimize(SortedNodes(s, NodeSort::ByRef).size());
    }
}
BENCHMARK(BM_NaturalSortHugeName)->Unit(benchmark::kMillisecond);

QStringList pinListText(int pins)
{
    QStringList l{"Component  U1", "Part  BENCH", "Die Width  10000", "Die Height  10000",
                  "Origin  Center", "Pin  Height  Width  X  Y  PkgPin  Type  Net  Shape"};
    const int perSide = pins / 4;
    for (int i = 0; i < pins; ++i) {
        const int side = i / perSide;
        const double along = -4900 + 9800.0 * (i % perSide) / perSide;
        const double x = side == 0 ? -4950 : side == 2 ? 4950 : along;
        const double y = side == 1 ? -4950 : side == 3 ? 4950 : along;
        l << QStringLiteral("%1  40  40  %2  %3  P%1  SIGNAL  N%1  Rectangle").arg(i + 1).arg(x).arg(y);
    }
    return l;
}

void BM_PinListPadsWriterEdges(benchmark::State &st)
{
    const QStringList text = pinListText(int(st.range(0)));
    for (auto _ : st) {
        ProgramState s;
        LoadPinList(s, text);
        s.DieOutlineEX = s.DieOutlineEY = 150000;
        s.DiePicWidth = s.DiePicHeight = 150000;
        s.DieWidth = s.PinListDieWidth;
        s.DieHeight = s.PinListDieHeight;
        s.Center = true;
        ComputeDieScale(s);
        for (const PinListPin &r : s.PinListPins)
            s.Pads.push_back(PadFromPinRow(s, r));
        QStringList out;
        PinListBody(s, out);
        GetEdges(s);
        benchmark::DoNotOptimize(out.size());
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_PinListPadsWriterEdges)->RangeMultiplier(2)->Range(1250, 5000)->Unit(benchmark::kMillisecond)->Complexity();

// The whole road in a script: pin list, net list made from it, blank die, one pad per pin,
// the Target view and the project saved (and opened again) beside the pin list.
void BM_LoadPinListCommand(benchmark::State &st)
{
    QTemporaryDir home, work;
    QImage blank(400, 400, QImage::Format_Indexed8);
    blank.setColorTable({qRgb(225, 225, 225)});
    blank.fill(0);
    blank.save(home.filePath("BlankDie.bmp"), "BMP");
    const QByteArray oldHome = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    NetListController::WriteTextLines(work.filePath("chip.PinList"), pinListText(int(st.range(0))));
    for (auto _ : st) {
        st.PauseTiming();
        for (const QString &f : QDir(work.path()).entryList({"Die_*.bmp", "chip.prj", "chip.wrl*"}))
            QFile::remove(work.filePath(f));
        ProgramState s;
        ScriptedPrompter prompter;
        ViewHooks view;
        Services sv{s, prompter, view};
        NetListController nl{sv};
        nl.InstallProjectHooks();
        s.ScriptRunning = true;
        s.PinListFromCommand = true;
        s.FilnFileName = work.filePath("chip.PinList");
        st.ResumeTiming();
        nl.LoadPinListCommand();
        if (s.Pads.size() != std::size_t(st.range(0)))
            st.SkipWithError("pads missing");
    }
    qputenv("TESSALINE_HOME", oldHome);
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_LoadPinListCommand)->RangeMultiplier(2)->Range(1250, 5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
