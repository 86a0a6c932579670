// Reading and writing the numbers of a large die: 10,000 pad rows split and read, and
// 10,000 pad positions written as user coordinates; a long line of quoted names split.
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/QuotedText.h"
#include "core/TextHelpers.h"

#include <benchmark/benchmark.h>

using namespace tess;

static void SplitAndReadPadRows(benchmark::State &state)
{
    QStringList rows;
    for (int i = 0; i < 10000; ++i)
        rows << QStringLiteral("%1,VDD%2,Signal,%3,%4,%5,%6,0,1,Y,T,2")
                    .arg(i)
                    .arg(i % 17)
                    .arg(1000.25 + i, 0, 'f', 3)
                    .arg(2000.5 + i, 0, 'f', 3)
                    .arg(1100.125 + i, 0, 'f', 3)
                    .arg(2100.75 + i, 0, 'f', 3);
    for (auto _ : state) {
        double sum = 0;
        for (const QString &row : rows) {
            const QStringList t = SplitLine(row, QLatin1Char(','));
            for (int k = 3; k < 7; ++k)
                sum += TextToNumber(t.at(k));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(SplitAndReadPadRows)->Unit(benchmark::kMillisecond);

static void WritePadCoordinates(benchmark::State &state)
{
    ProgramState s;
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 2000;
    s.DieOutlineEX = 31000;
    s.DieOutlineEY = 32000;
    s.DieWidth = "10000";
    s.DieHeight = "10000";
    s.ScaleX = ScaleFor(30000, 10000);
    s.ScaleY = ScaleFor(30000, 10000);
    const CoordFrame f = CoordFrame::of(s);
    for (auto _ : state) {
        qsizetype len = 0;
        for (int i = 0; i < 10000; ++i) {
            len += XToText(f, 1000.0f + 2.9f * float(i)).size();
            len += YToText(f, 2000.0f + 2.9f * float(i)).size();
        }
        benchmark::DoNotOptimize(len);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(WritePadCoordinates)->Unit(benchmark::kMillisecond);

// One line of quoted fields, the worst a reader of quoted names meets: every field opens with a
// quote, and the quotes in them pair up so that each open quote is read on to the next field's.
// The time grows with the line's length, not with its square.
static void SplitQuotedLineOfLength(benchmark::State &state)
{
    const int fields = int(state.range(0));
    QStringList parts;
    for (int i = 0; i < fields; ++i)
        parts << (i % 2 ? QStringLiteral("\"a \"\"b\"\", c\"") : QStringLiteral("\"\"\"x\"y"));
    const QString line = parts.join(QLatin1Char(','));
    for (auto _ : state) {
        const QStringList t = SplitQuotedLine(line, QLatin1Char(','));
        benchmark::DoNotOptimize(t.size());
    }
    state.SetComplexityN(line.size());
    state.SetBytesProcessed(state.iterations() * line.size() * 2);
}
BENCHMARK(SplitQuotedLineOfLength)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity();
