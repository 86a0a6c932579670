// The estimator on dies of 5,000 to 200,000 wired pads: reading the KLD file, and the whole
// processing run (paths, resistance, inductance, report) as Process Data does it; and the floor
// of the read: the same bytes read, cut into lines and words, and every number in them parsed by
// from_chars, with nothing stored. The read reports its time as a multiple of that floor
// ("xFloor": the median CPU time of one read over that of the floor, measured in the same run).
#include "BenchTiming.h"
#include "core/Prompter.h"
#include "estimator/Electrical.h"
#include "estimator/EstimatorKld.h"
#include "estimator/WirePaths.h"
#include "estimator/ZephController.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <vector>

namespace {

// A square die of 10,000 microns with its pads spread over the four sides, each wired to a
// substrate pad 1,500 microns outside.
QString writeLargeKld(const QString &folder, int kPads = 5000)
{
    QByteArray out = "CompL 10000.000\r\nCompW 10000.000\r\nCompZ 250.000\r\n\r\n[Component Bond Pads]\r\n";
    QByteArray sbp = "[Substrate Bond Pads]\r\n", wb = "[Wirebonds]\r\n";
    const char edges[4] = {'L', 'B', 'R', 'T'};
    for (int i = 0; i < kPads; ++i) {
        const int side = i % 4;
        const double along = -4900.0 + 9800.0 * (i / 4) / (kPads / 4);
        double x = 0, y = 0, sx = 0, sy = 0;
        switch (side) {
        case 0: x = -4950; y = along; sx = -6450; sy = along * 1.2; break;
        case 1: x = along; y = -4950; sx = along * 1.2; sy = -6450; break;
        case 2: x = 4950; y = along; sx = 6450; sy = along * 1.2; break;
        default: x = along; y = 4950; sx = along * 1.2; sy = 6450; break;
        }
        // P0a .. P999z, then P0_26 and on.
        const QByteArray name = "P" + QByteArray::number(i % 1000)
            + (i < 26000 ? QByteArray(1, char('a' + i / 1000)) : "_" + QByteArray::number(i / 1000));
        out += "CBP " + name + " " + QByteArray::number(x, 'f', 3) + " " + QByteArray::number(y, 'f', 3) +
               " CBP-NS 50 50 NET " + QByteArray(1, edges[side]) + " Rectangle\r\n";
        sbp += "SBP " + name + " " + QByteArray::number(sx, 'f', 3) + " " + QByteArray::number(sy, 'f', 3) +
               " SBP-NS 60 30 0 Rectangle NET 1\r\n";
        wb += "WB " + name + " " + QByteArray::number(x, 'f', 3) + " " + QByteArray::number(y, 'f', 3) + " " + name +
              " " + QByteArray::number(sx, 'f', 3) + " " + QByteArray::number(sy, 'f', 3) + " 250.000 0.000\r\n";
    }
    const QString path = folder + QStringLiteral("/large.kld");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(out + "\r\n" + sbp + "\r\n" + wb);
    f.close();
    // Written a while ago, as an exported design is: the estimator re-reads a file written
    // moments before its read.
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    QFile s(folder + QStringLiteral("/large.zeph"));
    if (s.open(QIODevice::WriteOnly))
        s.write("KLDFile=large.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n");
    return path;
}

using bench::median;
using bench::threadMs;

// The floor: the bytes, their lines, the words of each line (at blanks) and a from_chars of
// every word; the number of numbers read.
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
        for (const char *word = p; word < eol;) {
            while (word < eol && *word == ' ')
                ++word;
            const char *wordEnd = word;
            while (wordEnd < eol && *wordEnd != ' ')
                ++wordEnd;
            double v = 0;
            if (wordEnd > word && std::from_chars(word, wordEnd, v).ec == std::errc()) {
                sum += v;
                ++numbers;
            }
            word = wordEnd;
        }
        p = eol;
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return numbers;
}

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

void readFloorOf(benchmark::State &state, int wires)
{
    QTemporaryDir dir;
    const QString path = writeLargeKld(dir.path(), wires);
    size_t numbers = 0;
    for (auto _ : state) {
        double sum = 0;
        numbers = readFloor(path, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["numbers"] = double(numbers);
}
void readOf(benchmark::State &state, int wires)
{
    QTemporaryDir dir;
    const QString path = writeLargeKld(dir.path(), wires);
    zeph::EstDesign d;
    std::vector<double> reads;
    for (auto _ : state) {
        const double start = threadMs();
        zeph::readEstimatorKld(path, d);
        reads.push_back(threadMs() - start);
        benchmark::DoNotOptimize(d.EstCBPs.data());
    }
    state.counters["pads"] = double(d.EstCBPs.size());
    if (!reads.empty())
        state.counters["xFloor"] = median(reads) / floorMs(path);
}
void processOf(benchmark::State &state, int wires)
{
    QTemporaryDir dir;
    writeLargeKld(dir.path(), wires);
    tess::ScriptedPrompter prompter;
    zeph::ZephController c(prompter);
    c.startUp({dir.path() + QStringLiteral("/large.zeph")});
    for (auto _ : state) {
        QString fault;
        if (!c.processData(&fault)) {
            state.SkipWithError(fault.toStdString().c_str());
            break;
        }
    }
    state.counters["wires"] = double(c.WirePaths.size());
}

// 5,000 wires, and the larger designs by their number of wires.
void BM_ReadLargeKldFloor(benchmark::State &state) { readFloorOf(state, 5000); }
BENCHMARK(BM_ReadLargeKldFloor)->Unit(benchmark::kMillisecond);
void BM_ReadLargeKld(benchmark::State &state) { readOf(state, 5000); }
BENCHMARK(BM_ReadLargeKld)->Unit(benchmark::kMillisecond);
void BM_ProcessLargeDesign(benchmark::State &state) { processOf(state, 5000); }
BENCHMARK(BM_ProcessLargeDesign)->Unit(benchmark::kMillisecond);
void BM_ReadKldFloor(benchmark::State &state) { readFloorOf(state, int(state.range(0))); }
BENCHMARK(BM_ReadKldFloor)->Arg(12500)->Arg(200000)->Unit(benchmark::kMillisecond);
void BM_ReadKld(benchmark::State &state) { readOf(state, int(state.range(0))); }
BENCHMARK(BM_ReadKld)->Arg(12500)->Arg(200000)->Unit(benchmark::kMillisecond);
void BM_ProcessDesign(benchmark::State &state) { processOf(state, int(state.range(0))); }
BENCHMARK(BM_ProcessDesign)->Arg(12500)->Unit(benchmark::kMillisecond);

// What zeph --process does: the setup and its KLD file read, the processing run, the report.
void BM_StartAndProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    writeLargeKld(dir.path(), int(state.range(0)));
    tess::ScriptedPrompter prompter;
    for (auto _ : state) {
        zeph::ZephController c(prompter);
        QString fault;
        if (!c.startUp({dir.path() + QStringLiteral("/large.zeph")}) || !c.processData(&fault)) {
            state.SkipWithError("the run failed");
            break;
        }
    }
}
BENCHMARK(BM_StartAndProcess)->Arg(12500)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
