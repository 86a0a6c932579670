// Saving and opening a project of 5,000 pads (with stacked-die pads, split rings and tiers),
// and the floor of an open: the same file's bytes read, cut into lines and fields, and every
// number in them parsed by from_chars, with nothing stored. The open reports its time as a
// multiple of that floor ("xFloor": the median CPU time of one open over that of the floor,
// measured in the same run).
#include "BenchTiming.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include "core/ProjectFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <vector>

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

// Writes the large design's project file into the folder; its path, or empty on a failure.
QString writeLargeProject(const QString &folder)
{
    const QString path = folder + QStringLiteral("/large.prj");
    ProgramState s;
    fillLargeDesign(s, folder);
    return WriteProjectFile(s, path) ? path : QString();
}

// The floor: the bytes, their lines, the fields after each key's "=" (at "," or TAB), and a
// from_chars of every field; the number of numbers read.
size_t readFloor(const QString &path, double &sum)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    size_t numbers = 0;
    while (p < end) {
        const char *eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r')
            ++eol;
        const char *eq = static_cast<const char *>(std::memchr(p, '=', size_t(eol - p)));
        for (const char *field = eq ? eq + 1 : p; field <= eol;) {
            const char *fieldEnd = field;
            while (fieldEnd < eol && *fieldEnd != ',' && *fieldEnd != '\t')
                ++fieldEnd;
            double v = 0;
            if (std::from_chars(field, fieldEnd, v).ec == std::errc()) {
                sum += v;
                ++numbers;
            }
            field = fieldEnd + 1;
        }
        p = eol;
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return numbers;
}

using bench::median;
using bench::threadMs;

// The floor's CPU time in milliseconds: the median of a few runs.
double floorMs(const QString &path)
{
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        const double start = threadMs();
        double sum = 0;
        benchmark::DoNotOptimize(readFloor(path, sum));
        benchmark::DoNotOptimize(sum);
        runs.push_back(threadMs() - start);
    }
    return median(runs);
}

void BM_OpenProjectFloor5000(benchmark::State &st)
{
    QTemporaryDir dir;
    const QString path = writeLargeProject(dir.path());
    if (path.isEmpty()) {
        st.SkipWithError("write failed");
        return;
    }
    size_t numbers = 0;
    for (auto _ : st) {
        double sum = 0;
        numbers = readFloor(path, sum);
        benchmark::DoNotOptimize(sum);
    }
    st.counters["numbers"] = double(numbers);
}
BENCHMARK(BM_OpenProjectFloor5000)->Unit(benchmark::kMillisecond);

// The project file with LF alone after each line, as an editor may leave it.
bool toLfOnly(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    bytes.replace("\r\n", "\n");
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void openProject5000(benchmark::State &st, bool lfOnly)
{
    QTemporaryDir dir;
    const QString path = writeLargeProject(dir.path());
    if (path.isEmpty() || (lfOnly && !toLfOnly(path))) {
        st.SkipWithError("write failed");
        return;
    }
    ScriptedPrompter prompter;
    ViewHooks view;
    // Each open's own time, without making and letting go of the program state around it.
    std::vector<double> opens;
    for (auto _ : st) {
        ProgramState s;
        s.Hooks.fixStackedPadBoxes = [](Services &) {};
        s.ScriptRunning = true; // no run log
        Services svc{s, prompter, view};
        s.FilnFileName = path;
        const double start = threadMs();
        const bool ok = DoDoOpen(svc);
        opens.push_back(threadMs() - start);
        if (!ok || s.Pads.size() != size_t(kPads))
            st.SkipWithError("load failed");
    }
    if (!opens.empty())
        st.counters["xFloor"] = median(opens) / floorMs(path);
}

// Lines ended by CR-LF, as the program writes them, and by LF alone: both open as fast.
void BM_OpenProject5000(benchmark::State &st) { openProject5000(st, false); }
BENCHMARK(BM_OpenProject5000)->Unit(benchmark::kMillisecond);
void BM_OpenProjectLf5000(benchmark::State &st) { openProject5000(st, true); }
BENCHMARK(BM_OpenProjectLf5000)->Unit(benchmark::kMillisecond);

// Opening grows with the file: a project of n pads, one in ten of them on a stacked die with
// its stacked-die row and a stitch, one URL row and one split ring for every 100 pads. The
// pads read per second ("pads/s") stay the same from 10,000 to 100,000 pads.
void BM_OpenProjectScaled(benchmark::State &st)
{
    const int n = int(st.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scaled.prj");
    {
        ProgramState s;
        fixtures::fillRichDesign(s, dir.path());
        s.Pads.clear();
        s.Stitches.clear();
        s.SplitRings.clear();
        s.DocLinks.clear();
        s.Pads.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            DiePad p = fixtures::samplePad(i);
            if (i % 10 == 9) {
                p.PadName = QStringLiteral("SD%1").arg(i);
                p.SDPad = true;
                p.Placed = QStringLiteral("Y");
                p.SDX = float(i);
                p.SDEdge = QStringLiteral("L");
                s.Stitches.push_back({p.PadName, QString::number(i), false});
            }
            s.Pads.push_back(p);
        }
        for (int i = 0; i < n / 100; ++i) {
            s.DocLinks.push_back({QStringLiteral("Sheet %1").arg(i), QStringLiteral("https://example.com/%1.pdf").arg(i),
                                  QStringLiteral("rev %1").arg(i % 7)});
            RingSplit r;
            r.Tier = i % 4;
            r.Edge = QString(QLatin1Char("TLBR"[i % 4]));
            r.Pos = float(i) * 3.5f;
            r.Gap = 20;
            s.SplitRings.push_back(r);
        }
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
        s.ScriptRunning = true;
        Services svc{s, prompter, view};
        s.FilnFileName = path;
        if (!DoDoOpen(svc) || s.Pads.size() != size_t(n) || s.Stitches.size() != size_t(n / 10))
            st.SkipWithError("load failed");
        st.PauseTiming(); // the design is let go outside the clock
        {
            ProgramState gone = std::move(s);
        }
        malloc_trim(0);
        st.ResumeTiming();
    }
    st.counters["pads/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenProjectScaled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
