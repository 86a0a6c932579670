// The viewer on a die of 5,000 wired pads: reading the KLD file, building the scene as plain
// geometry, recording it into a display list, one frame replaying that list, and one frame of
// the shown window. The OpenGL
// figures need a context: run under Xvfb with QT_QPA_PLATFORM=xcb for Mesa's software
// renderer (the offscreen platform may have none, and then those two report an error).
#include "core/Prompter.h"
#include "viewer/Scene.h"
#include "viewer/ViewerController.h"
#include "viewer/ui/GlSceneSink.h"
#include "viewer/ui/SceneTarget.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/ViewerWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QOpenGLFunctions_2_1>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPads = 5000;

// A die of 10,000 microns with its pads on the four sides, each wired to a bond pad on a flat
// ring 1,500 microns outside, and an arc ring beyond it.
QByteArray largeKld()
{
    QByteArray cbp = "TECHNOLOGY Wire_Bond\r\nCompL 10000\r\nCompW 10000\r\nCompZ 250\r\n";
    QByteArray sbp, wb;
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
        const QByteArray name = "P" + QByteArray::number(i);
        const QByteArray xy = QByteArray::number(x, 'f', 3) + " " + QByteArray::number(y, 'f', 3);
        const QByteArray sxy = QByteArray::number(sx, 'f', 3) + " " + QByteArray::number(sy, 'f', 3);
        cbp += "CBP " + name + " " + xy + " CBP-NS 50 30 NET " + QByteArray(1, edges[side]) + " Rectangle\r\n";
        sbp += "SBP " + name + " " + sxy + " SBP-NS 60 30 7 " + (i % 2 ? "Rectangle" : "Round") + " NET 1\r\n";
        wb += "WB " + name + " " + xy + " " + name + " " + sxy + " 250 0\r\n";
    }
    return cbp + sbp + wb + "RING 1 Flat -6450 6450 6450 -6450 100 0\r\nRING 2 Arc -7000 7000 7000 -7000 100 300\r\n";
}

struct Viewer {
    tess::ScriptedPrompter prompter;
    vantrel::ViewerController viewer{prompter};
    Viewer()
    {
        vantrel::ReadKLDText(largeKld(), nullptr, viewer.model);
        vantrel::SetSetupDefaults(viewer.model);
    }
};

void BM_ReadKld(benchmark::State &state)
{
    const QByteArray kld = largeKld();
    for (auto _ : state) {
        vantrel::ViewModel m;
        vantrel::ReadKLDText(kld, nullptr, m);
        benchmark::DoNotOptimize(m.ViewPads.data());
    }
}
BENCHMARK(BM_ReadKld)->Unit(benchmark::kMillisecond);

void BM_BuildSceneGeometry(benchmark::State &state)
{
    Viewer v;
    for (auto _ : state) {
        vantrel::SceneRecorder r;
        v.viewer.buildScene(r);
        benchmark::DoNotOptimize(r.strips.data());
        state.counters["facets"] = double(r.facets.size());
        state.counters["wires"] = double(r.strips.size());
    }
}
BENCHMARK(BM_BuildSceneGeometry)->Unit(benchmark::kMillisecond);

// The view's own target: a current compatibility context with an 800 x 600 frame buffer.
struct GlTarget {
    vantrel::SceneTarget target;
    QOpenGLFunctions_2_1 *gl = nullptr;

    bool open()
    {
        if (!target.open(QSize(800, 600)))
            return false;
        gl = target.gl();
        vantrel::InitScene(*gl);
        return true;
    }
};

void BM_RecordDisplayList(benchmark::State &state)
{
    Viewer v;
    GlTarget t;
    if (!t.open()) {
        state.SkipWithError("no OpenGL 2.1 compatibility context");
        return;
    }
    unsigned list = 0;
    for (auto _ : state) {
        list = vantrel::RecordScene(*t.gl, v.viewer, list);
        t.gl->glFinish();
    }
    state.SetLabel(reinterpret_cast<const char *>(t.gl->glGetString(GL_RENDERER)));
}
BENCHMARK(BM_RecordDisplayList)->Unit(benchmark::kMillisecond);

void BM_FrameFromDisplayList(benchmark::State &state)
{
    Viewer v;
    GlTarget t;
    if (!t.open()) {
        state.SkipWithError("no OpenGL 2.1 compatibility context");
        return;
    }
    const unsigned list = vantrel::RecordScene(*t.gl, v.viewer, 0);
    for (auto _ : state) {
        vantrel::PaintScene(*t.gl, v.viewer, 800, 600, list);
        t.gl->glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(reinterpret_cast<const char *>(t.gl->glGetString(GL_RENDERER)));
}
BENCHMARK(BM_FrameFromDisplayList)->Unit(benchmark::kMillisecond);

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A frame of the shown window as the display gets it: the view drawn, the window painted and
// flushed to the screen.
void BM_WindowFrame(benchmark::State &state)
{
    Viewer v;
    vantrel::ViewerWindow window(v.viewer, v.prompter);
    window.show();
    const QDeadlineTimer patience(10000);
    while (!window.windowHandle()->isExposed() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.sceneView()->canDraw() || !window.windowHandle()->isExposed()) {
        state.SkipWithError("the view cannot draw on this platform");
        return;
    }
    // Each round the view asks for a paint and the event loop runs until the window painted and
    // flushed it, as a camera move does.
    PaintCounter painted;
    window.sceneView()->installEventFilter(&painted);
    for (auto _ : state) {
        const int before = painted.paints;
        window.sceneView()->update();
        while (painted.paints == before)
            QCoreApplication::processEvents();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

} // namespace
