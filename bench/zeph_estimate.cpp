// The estimator on a die of 5,000 wired pads: reading the KLD file, and the whole processing
// run (paths, resistance, inductance, report) as Process Data does it.
#include "core/Prompter.h"
#include "estimator/Electrical.h"
#include "estimator/EstimatorKld.h"
#include "estimator/WirePaths.h"
#include "estimator/ZephController.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPads = 5000;

// A square die of 10,000 microns with its pads spread over the four sides, each wired to a
// substrate pad 1,500 microns outside.
QString writeLargeKld(const QString &folder)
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
        const QByteArray name = "P" + QByteArray::number(i % 1000) + QByteArray(1, char('a' + i / 1000));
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
    QFile s(folder + QStringLiteral("/large.zeph"));
    if (s.open(QIODevice::WriteOnly))
        s.write("KLDFile=large.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n");
    return path;
}

void BM_ReadLargeKld(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeLargeKld(dir.path());
    zeph::EstDesign d;
    for (auto _ : state) {
        zeph::readEstimatorKld(path, d);
        benchmark::DoNotOptimize(d.EstCBPs.data());
    }
    state.counters["pads"] = double(d.EstCBPs.size());
}
BENCHMARK(BM_ReadLargeKld)->Unit(benchmark::kMillisecond);

void BM_ProcessLargeDesign(benchmark::State &state)
{
    QTemporaryDir dir;
    writeLargeKld(dir.path());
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
BENCHMARK(BM_ProcessLargeDesign)->Unit(benchmark::kMillisecond);

} // namespace
