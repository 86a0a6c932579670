// The die view's mouse tools on large dies: the hover hit test of a 10,000-pad die at every
// mouse move, and a drag step of a block of 5,000 pads with the one redraw that shows it.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "dieview/DieViewRenderer.h"
#include "dieview/Navigation.h"
#include "editing/DieTools.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

// A 5000 x 5000 micron die on a 50000-unit outline with `perSide` pads on each side.
void makeDie(ProgramState &s, int perSide)
{
    s.DieWidth = s.DieHeight = QStringLiteral("5000");
    s.DieOutlineEX = s.DieOutlineEY = 50000;
    s.ScaleX = s.ScaleY = 10;
    s.DiePicWidth = s.DiePicHeight = 50000;
    s.Zoom = 1;
    s.Pads.reserve(size_t(4 * perSide));
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < perSide; ++k) {
            const float along = 500 + k * (49000.0f / perSide);
            const float x = side == 0 ? 100 : side == 2 ? 49900 : along;
            const float y = side == 1 ? 49900 : side == 3 ? 100 : along;
            DiePad p;
            p.PadName = QString::number(int(s.Pads.size()) + 1);
            p.X1 = x - 1;
            p.X2 = x + 1;
            p.Y1 = y - 1;
            p.Y2 = y + 1;
            p.recomputeCentre();
            s.Pads.push_back(p);
        }
}

void BM_HoverPerMouseMove(benchmark::State &st)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    makeDie(s, 2500); // 10,000 pads
    DieToolController tools{Services{s, prompter, view}};
    s.EditMode = QStringLiteral("Copy");
    int k = 0;
    for (auto _ : st) {
        // Across the left side: over pads and between them.
        const float y = 500 + float(k++ % 4000) * 12.25f;
        tools.MouseMove(0, 0, 100, y);
        benchmark::DoNotOptimize(s.PickedPads);
    }
    st.counters["pads"] = double(s.Pads.size());
}
BENCHMARK(BM_HoverPerMouseMove)->Unit(benchmark::kMicrosecond);

// Redraws the view into an image, as the die view does after each drag step.
class ImageView : public ViewHooks {
public:
    explicit ImageView(ProgramState &s) : renderer(s), image(1280, 1024, QImage::Format_RGB32) {}
    void drawDieData() override
    {
        QPainter p(&image);
        renderer.paint(p, image.size());
        ++redraws;
    }
    DieViewRenderer renderer;
    QImage image;
    int redraws = 0;
};

void BM_BlockMoveStep(benchmark::State &st)
{
    ProgramState s;
    ScriptedPrompter prompter;
    makeDie(s, 1250); // 5,000 pads, all in the block
    SetDieViewSize(s, 1280 * 15.0f, 1024 * 15.0f);
    PlaceDiePicture(s, 50000, 50000);
    ImageView view(s);
    DieToolController tools{Services{s, prompter, view}};
    for (DiePad &p : s.Pads)
        p.Selected = QStringLiteral("Y");
    tools.TakeSelectionAsBlock();
    tools.MouseDown(1, 0, 25000, 25000);
    float x = 25000;
    for (auto _ : st) {
        x += 1;
        tools.MouseMove(1, 0, x, 25000);
    }
    st.counters["redraws_per_step"] = double(view.redraws) / double(st.iterations());
    st.counters["pads"] = double(s.Pads.size());
}
BENCHMARK(BM_BlockMoveStep)->Unit(benchmark::kMillisecond);

} // namespace
