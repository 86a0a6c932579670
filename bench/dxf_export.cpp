// Writing the 3D DXF drawing of a 5,000-pad wire-bond design (1,250 pads a side on two ring
// tiers, one flat and one arc, round-ended bond pads, a hatched die attach pad with corner and
// side connections) from the R12 template.
#include "core/ProgramState.h"
#include "dxf/DxfExport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

constexpr int kPerSide = 1250;

// Pad, ring and outline positions are ten times the die's own measures: a DieWidth of 25000 gives
// an outline of 250000, in step with the scale of 10. A new position has to keep that factor.
void fillLargeDesign(ProgramState &s)
{
    s.CurrentProjectFile = QStringLiteral("/tmp/big.prj");
    s.DieWidth = QStringLiteral("25000");
    s.DieHeight = QStringLiteral("25000");
    s.DieThickness = QStringLiteral("300");
    s.DieOutlineEX = s.DieOutlineEY = 250000;
    s.ScaleX = s.ScaleY = 10;
    s.Center = true;
    for (int t = 0; t < 2; ++t) {
        Tier &tier = s.Tiers[size_t(t)];
        tier.Active = QStringLiteral("Y");
        tier.PadRing = QStringLiteral("Ring");
        tier.FlatArc = t == 0 ? QStringLiteral("Flat") : QStringLiteral("Arc");
        tier.BPEnds = QStringLiteral("Round");
        tier.Dist = 300 + 200 * t;
        tier.BPW = 10;
        tier.BPH = 40;
        tier.Bulge = 20;
        tier.Wire = 1;
        // The ring lies Dist outside the outline on every side: tier 0, with Dist 300, runs from
        // -3000 to 253000, and tier 1, with 500, from -5000 to 255000.
        tier.RingX1 = tier.RingY1 = -tier.Dist * 10;
        tier.RingX2 = tier.RingY2 = 250000 + tier.Dist * 10;
    }
    s.DieAttachStyle = QStringLiteral("Hatch");
    s.DieAttachGrid = {20, 20};
    s.DieAttachStyleWidth = 20;
    s.DieAttachStyleMargin = 50;
    s.DieAttachRing = QStringLiteral("Both");
    s.DieAttachRingCount = 5;
    s.DieAttachRingWidth = 10;
    const char *edges = "LBRT";
    s.Pads.reserve(4 * kPerSide);
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < kPerSide; ++i) {
            DiePad p;
            // Numbers run on across the sides, so names stay unique: side 3 with i 1249 gives
            // 5000.
            const int n = side * kPerSide + i + 1;
            p.PadName = QString::number(n);
            p.PckagePin = QStringLiteral("P%1").arg(n);
            p.Typ = i % 3 == 0 ? QStringLiteral("Power") : QStringLiteral("Signal");
            p.Edge = QString(QLatin1Char(edges[side]));
            // The last pad of a side lies at 1000 + 190 * 1249 = 238310, still inside the outline
            // of 250000.
            const float along = 1000 + 190.0f * i;
            const bool lr = side == 0 || side == 2;
            const float across = side < 2 ? 800 : 249200;
            p.X = lr ? across : along;
            // Y grows downwards here: side 1, the "B" edge, takes the large value. across serves
            // the left and right sides only, so the other two choose their Y themselves.
            p.Y = lr ? along : (side == 1 ? 249200 : 800);
            p.X1 = p.X - 300, p.X2 = p.X + 300, p.Y1 = p.Y - 400, p.Y2 = p.Y + 400;
            p.Tier = QString::number(i % 2);
            p.WBPX = lr ? (side == 0 ? -3000.0f : 253000.0f) : p.X;
            p.WBPY = lr ? p.Y : (side == 1 ? 253000.0f : -3000.0f);
            // An upright or level bond pad 40 long and 10 wide around its centre.
            const float hl = lr ? 200 : 50, hw = lr ? 50 : 200;
            // The corners go round the box: 1 and 2 share the low X, 2 and 3 the high Y, 3 and 4
            // the high X, 4 and 1 the low Y.
            p.WBPCornerX1 = p.WBPCornerX2 = p.WBPX - hl;
            p.WBPCornerX3 = p.WBPCornerX4 = p.WBPX + hl;
            p.WBPCornerY1 = p.WBPCornerY4 = p.WBPY - hw;
            p.WBPCornerY2 = p.WBPCornerY3 = p.WBPY + hw;
            // The core is the box without its round ends, drawn in by half the pad's width (50) at
            // both ends of its long axis only. On side 0 the corners run from -3200 to -2800 in X
            // and the core from -3150 to -2850.
            p.WBPCoreX1 = p.WBPCornerX1 + (lr ? 50 : 0), p.WBPCoreX2 = p.WBPCoreX1;
            p.WBPCoreX3 = p.WBPCornerX3 - (lr ? 50 : 0), p.WBPCoreX4 = p.WBPCoreX3;
            p.WBPCoreY1 = p.WBPCornerY1 + (lr ? 0 : 50), p.WBPCoreY4 = p.WBPCoreY1;
            p.WBPCoreY2 = p.WBPCornerY2 - (lr ? 0 : 50), p.WBPCoreY3 = p.WBPCoreY2;
            s.Pads.push_back(p);
        }
    s.DXFVersion = QStringLiteral("R12");
    s.DXFOutDieOutline = s.DXFOutAttachPad = s.DXFOutDiePads = s.DXFOutWireBondPads = true;
    s.DXFOutWires = s.DXFOutRings = s.DXFOutGuides = s.DXFOutText = true;
    s.DXFTextHeight = QStringLiteral("0.576");
    s.DXF3DView = true;
    s.DXFBaseDieLoopHeight = 200;
    s.DXFBaseDieExtension = 300;
}

void BM_WriteDxf3D5000(benchmark::State &st)
{
    QTemporaryDir dir;
    // WriteDxfFile is handed this folder, so the template is put there beforehand, outside the
    // timed loop.
    QFile::copy(QStringLiteral(SOURCE_DIR "/resources/R12.dxf"), dir.filePath(QStringLiteral("R12.dxf")));
    ProgramState s;
    fillLargeDesign(s);
    const QString path = dir.filePath(QStringLiteral("big.dxf"));
    for (auto _ : st) {
        QString error;
        if (!WriteDxfFile(s, dir.path(), path, &error))
            st.SkipWithError("write failed");
    }
    // Each round writes the same path, so this is the size of one drawing, not a sum.
    st.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteDxf3D5000)->Unit(benchmark::kMillisecond);

} // namespace
