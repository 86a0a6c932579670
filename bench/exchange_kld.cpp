// Writing and reading the KLD file of a 5,000-pad wire-bond design (1,250 pads a side, every
// pad on one of two ring tiers, a split gap), and reading it as a pin list; the spreadsheet's
// table of that design coming back with one row edited, logged and read from its line.
#include "core/ProgramState.h"
#include "exchange/Columns.h"
#include "exchange/DieDataTable.h"
#include "exchange/KldReader.h"
#include "exchange/KldWriter.h"
#include "exchange/ReadBack.h"
#include "netlist/PinListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// The pads of a side are placed 190 units apart from 1000, so the last centre is at 1000 + 190 *
// 1249 = 238310, inside the 250000 outline. Above 1,311 pads a side the centres would run past it.
constexpr int kPerSide = 1250;

// Expects a freshly constructed state: the split ring and the pads are appended to what is there,
// and fields not named here keep their values.
void fillLargeDesign(ProgramState &s)
{
    s.DieWidth = QStringLiteral("25000");
    s.DieHeight = QStringLiteral("25000");
    s.DieThickness = QStringLiteral("300");
    s.DieOutlineSX = 0;
    s.DieOutlineSY = 0;
    s.DieOutlineEX = 250000;
    s.DieOutlineEY = 250000;
    // Ten units to the micron, which has to agree with the sizes above: 25000 * 10 = 250000.
    s.ScaleX = s.ScaleY = 10;
    s.Center = true;
    s.Part = QStringLiteral("BIG");
    for (int t = 0; t < 2; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.PadRing = QStringLiteral("Ring");
        tier.FlatArc = t == 0 ? QStringLiteral("Flat") : QStringLiteral("Arc");
        tier.Dist = 300 + 200 * t;
        tier.BPW = 10;
        tier.BPH = 40;
        tier.Bulge = 20;
        tier.Net = QStringLiteral("Signal");
        // The distance is scaled by the same factor of ten, so tier 0's ring runs from -3000 to
        // 253000 and tier 1's from -5000 to 255000.
        tier.RingX1 = -tier.Dist * 10;
        tier.RingY1 = -tier.Dist * 10;
        tier.RingX2 = 250000 + tier.Dist * 10;
        tier.RingY2 = 250000 + tier.Dist * 10;
    }
    RingSplit gap;
    gap.Tier = 0;
    gap.Edge = QStringLiteral("T");
    // The middle of the top edge, halfway along 0 to 250000.
    gap.Pos = 125000;
    gap.Gap = 200;
    s.SplitRings.push_back(gap);
    const char *edges = "LBRT";
    s.Pads.reserve(4 * kPerSide);
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < kPerSide; ++i) {
            DiePad p;
            // Numbering runs on from side to side, so names and nets are unique: the right side
            // (side 2) starts at 2501.
            const int n = side * kPerSide + i + 1;
            p.PadName = QString::number(n);
            p.Net = QStringLiteral("NET_%1").arg(n);
            p.Edge = QString(QLatin1Char(edges[side]));
            const float along = 1000 + 190.0f * i;
            const bool lr = side == 0 || side == 2;
            // Serves the left and right sides only; the bottom and top choose their own Y below. Y
            // grows downwards, so the bottom lies at 249200 and the top at 800.
            const float across = side < 2 ? 800 : 249200;
            p.X = lr ? across : along;
            p.Y = lr ? along : (side == 1 ? 249200 : 800);
            p.X1 = p.X - 300;
            p.X2 = p.X + 300;
            p.Y1 = p.Y - 400;
            p.Y2 = p.Y + 400;
            p.Tier = QString::number(i % 2);
            // Bond pads of both tiers lie 3000 units outside the outline, straight out from their
            // die pad.
            p.WBPX = lr ? (side == 0 ? -3000.0f : 253000.0f) : p.X;
            p.WBPY = lr ? p.Y : (side == 1 ? 253000.0f : -3000.0f);
            p.WBPRot = float(i % 7);
            s.Pads.push_back(p);
        }
}

void BM_WriteKld5000(benchmark::State &st)
{
    QTemporaryDir dir;
    ProgramState s;
    fillLargeDesign(s);
    const QString path = dir.path() + QStringLiteral("/big.kld");
    for (auto _ : st) {
        QString error;
        if (!WriteKldFile(s, path, false, &error))
            st.SkipWithError("write failed");
    }
    st.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteKld5000)->Unit(benchmark::kMillisecond);

void BM_ReadKld5000(benchmark::State &st)
{
    QTemporaryDir dir;
    ProgramState s;
    fillLargeDesign(s);
    // Written once before the loop, so the timing covers only opening, reading, splitting and
    // importing.
    const QString path = dir.path() + QStringLiteral("/big.kld");
    QString error;
    if (!WriteKldFile(s, path, false, &error)) {
        st.SkipWithError("write failed");
        return;
    }
    for (auto _ : st) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            st.SkipWithError("read failed");
            // SkipWithError only marks the run as failed and returns, so the loop has to be left
            // here.
            break;
        }
        // Every pass imports into the same state, which already holds the design and is not
        // rebuilt in between.
        const KldImportReport r = ImportKldLines(s, exchangeFileLines(f.readAll()), {});
        benchmark::DoNotOptimize(r.skipped);
    }
}
BENCHMARK(BM_ReadKld5000)->Unit(benchmark::kMillisecond);

// The import as a pin list: the KLD file's lines converted, and the pin list read.
void BM_KldAsPinList5000(benchmark::State &st)
{
    ProgramState s;
    fillLargeDesign(s);
    KldWriteInfo info;
    info.outputName = QStringLiteral("big.kld");
    const QStringList kld = KldLines(s, info);
    for (auto _ : st) {
        const QStringList pinList = KldToPinListLines(kld, QStringLiteral("/w/big.PinList"));
        // A new state for each pass, so no pins are carried over from the pass before.
        ProgramState t;
        LoadPinList(t, pinList);
        benchmark::DoNotOptimize(t.PinListPins.size());
    }
}
BENCHMARK(BM_KldAsPinList5000)->Unit(benchmark::kMillisecond);

// The rows that came back in the hand-off's line: the word written for a table with one row
// edited, and the table read again from it.
void BM_ReadBackRows5000(benchmark::State &st)
{
    ProgramState s;
    fillLargeDesign(s);
    const QStringList handedOff = DieDataLines(s, true);
    QStringList cameBack = handedOff;
    // Changing the copy leaves handedOff as it was, and the number of lines stays the same.
    cameBack[2500] += QStringLiteral("EDITED");
    for (auto _ : st) {
        const QString word = ReadBackWord(handedOff, cameBack);
        // The view skips the word's first five characters and points into word, which must
        // therefore outlive the call.
        const std::optional<QStringList> lines = ReadBackLines(QStringView(word).mid(5), handedOff);
        if (!lines || lines->size() != cameBack.size())
            st.SkipWithError("the rows did not read back");
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadBackRows5000)->Unit(benchmark::kMillisecond);

} // namespace
