// Replaying a script of 10,000 command lines (option, view and logged-only commands) on a die
// of 2,000 pads, through the main window's controller, with the die view painted into an image as the window would paint it.
// Redraw requests only mark the view; it is painted when window events are let through,
// which a running script does at most every few tens of milliseconds. Also a script line of keys
// bound to keys thousands deep, which fails at the nesting bound, and 255 keys in front of a
// name of megabytes.
#include "commands/CommandInterpreter.h"
#include "commands/ScriptRunner.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "dieview/DieFixture.h"
#include "dieview/DieViewRenderer.h"
#include "mainwin/MainController.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

#include <sys/resource.h>

using namespace tess;
using namespace tess::testdie;

namespace {

// A window stand-in: requests mark the view, letting events through paints it.
class PaintingView : public MainView {
public:
    explicit PaintingView(ProgramState &s) : renderer(s), image(kViewW, kViewH, QImage::Format_RGB32) {}
    void drawDieData() override { dirty = true; }
    void drawBackgroundLayer() override { backgroundDirty = dirty = true; }
    void processEvents() override
    {
        if (backgroundDirty)
            renderer.rebuildBackground();
        if (dirty) {
            QPainter p(&image);
            renderer.paint(p, image.size());
            ++paints;
        }
        dirty = backgroundDirty = false;
    }
    DieViewRenderer renderer;
    QImage image;
    bool dirty = false, backgroundDirty = false;
    int paints = 0;
};

void makeLargeDie(ProgramState &s)
{
    makeDie(s);
    makeTiers(s);
    s.ColorCode = true;
    const float x1 = s.DieOutlineSX, x2 = s.DieOutlineEX, y1 = s.DieOutlineSY, y2 = s.DieOutlineEY;
    int n = 0;
    auto add = [&](float cx, float cy, const char *edge, float wx, float wy) {
        ++n;
        DiePad p = makePad(QString::number(n), n % 3 ? "Signal" : "Power", "Rectangle", cx, cy, 16, 16,
                           QString::fromLatin1(edge));
        giveBondPad(s, p, n % 4, wx, wy, 0);
        s.Pads.push_back(p);
    };
    for (int i = 0; i < 500; ++i) {
        const float fx = x1 + (x2 - x1) * (i + 0.5f) / 500, fy = y1 + (y2 - y1) * (i + 0.5f) / 500;
        add(x1 + 40, fy, "L", s.Tiers[0].RingX1 - 50, fy);
        add(fx, y2 - 40, "B", fx, s.Tiers[0].RingY2 + 50);
        add(x2 - 40, fy, "R", s.Tiers[0].RingX2 + 50, fy);
        add(fx, y1 + 40, "T", fx, s.Tiers[0].RingY1 - 50);
    }
    s.DieView.Tab = 1;
}

QByteArray makeScript(int lines)
{
    static const char *cycle[] = {"ZI>ZoomIn",
                                  "OPCC>OptionPadColorCode=No",
                                  "PANX>PanX=20",
                                  "OP>OptionPrecision=0.00",
                                  "PANY>PanY=-15",
                                  "VPN>ViewPinNumbers=No",
                                  "PR>PanRight",
                                  "OO>OptionOrigin=Center",
                                  "ZO>ZoomOut",
                                  "OPCC>OptionPadColorCode=Yes",
                                  "PL>PanLeft",
                                  "VPN>ViewPinNumbers=Yes",
                                  "* comment",
                                  "OP>OptionPrecision=0.000",
                                  "UD>Undo",
                                  "OO>OptionOrigin=LLC",
                                  "PAN>Pan=(-5:5)",
                                  "VSN>ViewSBPNumbers=Yes",
                                  "OCND>OptionClickAndDrag=No",
                                  "ZA>ZoomAll"};
    constexpr int n = int(sizeof cycle / sizeof *cycle);
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(cycle[i % n]) + "\r\n";
    return text;
}

// A program on a die that `fill` makes, its run log in `folder`, as each round starts it.
struct Program {
    Program(const std::function<void(ProgramState &)> &fill, const QString &folder)
        : filled((fill(s), CreateRunLog(s, folder), true)), view(s), main(s, prompter, &view),
          interp(s, prompter, main)
    {
        interp.context().provide(&main);
    }
    ProgramState s;
    bool filled; // the die made and the log created before the windows' stand-ins see the state
    ScriptedPrompter prompter;
    PaintingView view;
    MainController main;
    CommandInterpreter interp;
};

void replay(benchmark::State &st, int lines, int eventIntervalMs)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("replay.vud");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(makeScript(lines));
    }
    for (auto _ : st) {
        st.PauseTiming();
        std::optional<Program> p;
        p.emplace(makeLargeDie, dir.path());
        p->interp.scriptEventIntervalMs = eventIntervalMs;
        st.ResumeTiming();

        int failed = 0;
        p->interp.scriptLineFailed = [&](const QString &) { ++failed; };
        const ScriptEnd end = RunScriptFile(p->interp, script, QStringLiteral("*Run .vud File replay.vud"));
        if (end != ScriptEnd::Finished || failed != 0)
            st.SkipWithError("the script did not run every line");
        st.counters["paints"] = p->view.paints;
    }
    st.counters["lines_per_second"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void ReplayCoalesced(benchmark::State &st)
{
    replay(st, 10000, 40);
}

// For comparison: painting after every line, as without coalescing (fewer lines).
void ReplayPaintingEveryLine(benchmark::State &st)
{
    replay(st, 200, 0);
}

// One script line of keys bound to keys, FKEY5=FKEY5=...=ZA, far deeper than commands may run
// inside one another: it fails at that bound, after work that grows with the line's length.
void NestedKeys(benchmark::State &st)
{
    const int levels = int(st.range(0));
    QString line;
    for (int i = 0; i < levels; ++i)
        line += QStringLiteral("FKEY5=");
    line += QStringLiteral("ZA");
    QTemporaryDir dir;
    for (auto _ : st) {
        st.PauseTiming();
        std::optional<Program> p;
        p.emplace([](ProgramState &s) { makeDie(s); }, dir.path());
        st.ResumeTiming();

        if (p->interp.ExecuteCommand(line) || p->prompter.shown.size() != 1 || !p->s.FKeys[3].isEmpty())
            st.SkipWithError("the line did not fail at the nesting bound");
    }
}

// One line of 255 keys bound to keys (every key in turn) in front of a long quoted file name,
// run as a script line: its levels are read over one copy of the line. The peak of the
// process's memory is a counter (run the case alone for its own figure: the peak never falls).
void NestedKeysBeforeALongName(benchmark::State &st)
{
    const qsizetype nameBytes = qsizetype(st.range(0)) << 20;
    QString line;
    for (int i = 0; i < 255; ++i)
        line += QStringLiteral("FKEY%1=").arg(2 + i % 11);
    line += QStringLiteral("FIKLD=\"") + QString(nameBytes, QLatin1Char('a')) + QLatin1Char('"');
    QTemporaryDir dir;
    for (auto _ : st) {
        st.PauseTiming();
        std::optional<Program> p;
        p.emplace([](ProgramState &s) { makeDie(s); }, dir.path());
        st.ResumeTiming();

        // No file has that name: the line fails and leaves every key as it was.
        if (p->interp.ExecuteCommand(line) || !p->s.FKeys[0].isEmpty())
            st.SkipWithError("the line did not fail as a load of no file");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    st.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024;
    st.counters["line_MiB"] = double(line.size()) / (1 << 20);
}

} // namespace

BENCHMARK(NestedKeysBeforeALongName)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(NestedKeys)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReplayCoalesced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReplayPaintingEveryLine)->Unit(benchmark::kMillisecond)->UseRealTime();
