// Drawing a die of 5,000 pads with their labels, substrate bond pads and wires into a view of
// 1920 x 1080 pixels, and panning it: by the buttons (a whole redraw at each place) and by a
// drag (the last frame moved along).
#include "core/ProgramState.h"
#include "core/Services.h"
#include "dieview/DieDraw.h"
#include "dieview/DieViewRenderer.h"
#include "dieview/Navigation.h"

#include "dieview/DieFixture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace tess;
using namespace tess::testdie;

namespace {

constexpr int kPerSide = 1250; // 5,000 pads
constexpr int kW = 1920, kH = 1080;

// A square die of 2000 x 2000 picture pixels (30000 picture units, 3000 microns) with 1250
// pads on each side, every pad on a tier with its bond pad turned towards it, shown whole
// (zoom all on the wire-bond tab) so that every pad, wire and label is in the view.
void makeLargeDie(ProgramState &s)
{
    s.DiePicture = QImage(2000, 2000, QImage::Format_RGB32);
    s.DiePicture.fill(QColor(0x30, 0x30, 0x30));
    s.DieOutlineSX = 0;
    s.DieOutlineSY = 0;
    s.DieOutlineEX = 30000;
    s.DieOutlineEY = 30000;
    s.DieWidth = QStringLiteral("3000");
    s.DieHeight = QStringLiteral("3000");
    s.ScaleX = s.ScaleY = 10;
    SetDieViewSize(s, kW * 15.0f, kH * 15.0f);
    PlaceDiePicture(s, 30000, 30000);
    makeTiers(s);
    for (int t = 0; t < 4; ++t)
        placeRing(s, t, 100.0f + 60 * t);
    s.ColorCode = true;
    s.DieView.Tab = 1;
    const char *types[3] = {"Power", "Ground", "Signal"};
    const char *edges[4] = {"L", "B", "R", "T"};
    s.Pads.reserve(4 * kPerSide);
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < kPerSide; ++k, ++n) {
            const float along = 600 + k * (28800.0f / kPerSide);
            float x = 0, y = 0;
            switch (side) {
            case 0: x = 300, y = along; break;
            case 1: x = along, y = 29700; break;
            case 2: x = 29700, y = along; break;
            default: x = along, y = 300; break;
            }
            DiePad p = makePad(QString::number(n + 1), QString::fromLatin1(types[n % 3]),
                               n % 7 == 0 ? QStringLiteral("Oval") : QStringLiteral("Rectangle"), x, y, 16, 16,
                               QString::fromLatin1(edges[side]));
            const int t = n % 4;
            const Tier &tier = s.Tiers[size_t(t)];
            const float mid = 15000, spread = 1.15f;
            float wx = x, wy = y;
            switch (side) {
            case 0: wx = tier.RingX1 - 50, wy = mid + (along - mid) * spread; break;
            case 1: wy = tier.RingY2 + 50, wx = mid + (along - mid) * spread; break;
            case 2: wx = tier.RingX2 + 50, wy = mid + (along - mid) * spread; break;
            default: wy = tier.RingY1 - 50, wx = mid + (along - mid) * spread; break;
            }
            giveBondPad(s, p, t, wx, wy, float((along - mid) / 1500));
            s.Pads.push_back(p);
        }
    }
}

struct Large {
    Env env;
    DieViewRenderer renderer{env.state};
    QImage image{kW, kH, QImage::Format_RGB32};
    Large()
    {
        makeLargeDie(env.state);
        NavTBclk(env.sv, QStringLiteral("ZoomAll"));
        renderer.rebuildBackground();
    }
};

void BM_DrawDieData5000(benchmark::State &st)
{
    Large l;
    QPainter p(&l.image);
    for (auto _ : st) {
        DrawDieData(p, l.env.state);
        benchmark::ClobberMemory();
    }
    st.counters["zoom"] = l.env.state.Zoom;
}
BENCHMARK(BM_DrawDieData5000)->Unit(benchmark::kMillisecond);

// The same without the bond pad labels, and without any label.
void BM_DrawDieData5000Labels(benchmark::State &st)
{
    Large l;
    l.env.state.ViewSBPNumbers = st.range(0) > 0;
    l.env.state.ViewCBPNumbers = st.range(1) > 0;
    QPainter p(&l.image);
    for (auto _ : st) {
        DrawDieData(p, l.env.state);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawDieData5000Labels)->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

// Zoomed in eight times about the view centre: most pads lie outside the view.
void BM_DrawDieData5000ZoomedIn(benchmark::State &st)
{
    Large l;
    for (int i = 0; i < 3; ++i)
        NavTBclk(l.env.sv, QStringLiteral("ZIn"));
    NavTBclk(l.env.sv, QStringLiteral("PanLeft"));
    NavTBclk(l.env.sv, QStringLiteral("PanLeft"));
    QPainter p(&l.image);
    for (auto _ : st) {
        DrawDieData(p, l.env.state);
        benchmark::ClobberMemory();
    }
    st.counters["zoom"] = l.env.state.Zoom;
}
BENCHMARK(BM_DrawDieData5000ZoomedIn)->Unit(benchmark::kMillisecond);

// Far zoomed in on one pad of a small die: its number is some hundred pixels high.
void BM_DrawDieDataCloseUp(benchmark::State &st)
{
    Env env;
    makeSampleDesign(env.state);
    ProgramState &s = env.state;
    s.Zoom = float(st.range(0));
    s.DieView.PicLeft = s.DieView.ViewWidth / 2 - s.Zoom * 600;
    s.DieView.PicTop = s.DieView.ViewHeight / 2 - s.Zoom * 2000;
    QImage image(kViewW, kViewH, QImage::Format_RGB32);
    QPainter p(&image);
    for (auto _ : st) {
        DrawDieData(p, s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawDieDataCloseUp)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);

// The whole view: background layer, die picture and foreground.
void BM_PaintView5000(benchmark::State &st)
{
    Large l;
    QPainter p(&l.image);
    for (auto _ : st) {
        l.renderer.paint(p, l.image.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintView5000)->Unit(benchmark::kMillisecond);

// A pan right and back and a paint after each: the background layer is moved, not rebuilt.
void BM_PanAndPaint5000(benchmark::State &st)
{
    Large l;
    QPainter p(&l.image);
    const int builds = l.renderer.backgroundBuilds();
    for (auto _ : st) {
        NavTBclk(l.env.sv, QStringLiteral("PanRight"));
        l.renderer.paint(p, l.image.size());
        NavTBclk(l.env.sv, QStringLiteral("PanLeft"));
        l.renderer.paint(p, l.image.size());
    }
    st.counters["layer_rebuilds"] = l.renderer.backgroundBuilds() - builds;
    st.counters["late_renders"] = l.renderer.lateRenders();
}
BENCHMARK(BM_PanAndPaint5000)->Unit(benchmark::kMillisecond);

// CPU time of this thread in milliseconds.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One step of a pan drag as the view shows it: the last frame moved by the drag so far (a
// mouse move of 6 pixels right and 4 down per step, 40 steps out and 40 back), drawn only
// where it comes into view, and copied to the screen. "xFull" is a step's CPU time over that
// of a whole redraw (paint and copy) in the same run.
void BM_PanDragStep5000(benchmark::State &st)
{
    Large l;
    QImage screen(kW, kH, QImage::Format_RGB32);
    QPainter toScreen(&screen);
    l.renderer.renderFrame(l.image.size());
    std::vector<double> steps;
    int k = 0;
    for (auto _ : st) {
        const int at = k < 40 ? k : 80 - k; // out and back
        k = (k + 1) % 80;
        const double start = threadMs();
        toScreen.drawImage(0, 0, l.renderer.movedFrame(6 * at, 4 * at));
        steps.push_back(threadMs() - start);
    }
    // The whole redraw the drag steps stand against.
    std::vector<double> whole;
    for (int i = 0; i < 9; ++i) {
        const double start = threadMs();
        toScreen.drawImage(0, 0, l.renderer.renderFrame(l.image.size()));
        whole.push_back(threadMs() - start);
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    st.counters["xFull"] = median(steps) / median(whole);
    st.counters["fullMs"] = median(whole);
}
BENCHMARK(BM_PanDragStep5000)->Unit(benchmark::kMillisecond);

// Rebuilding the background layer (what a zoom costs on top of the redraw).
void BM_RebuildBackground(benchmark::State &st)
{
    Large l;
    for (auto _ : st)
        l.renderer.rebuildBackground();
}
BENCHMARK(BM_RebuildBackground)->Unit(benchmark::kMillisecond);

} // namespace

