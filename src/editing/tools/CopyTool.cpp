#include "editing/tools/CopyTool.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "dieview/Navigation.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "editing/tools/ToolSteps.h"

#include <cmath>
#include <utility>

namespace tess::dietools {

namespace {

// What makes a pad one of the stacked die: its flag, its place on that die and pick and place.
void dropStackedDie(DiePad &p)
{
    p.SDPad = false;
    p.SDPOffsetX = p.SDPOffsetY = 0;
    p.SDPUseOffset = false;
    p.SDPSiteX = p.SDPSiteY = 0;
    p.SDCornerX1 = p.SDCornerY1 = p.SDCornerX2 = p.SDCornerY2 = 0;
    p.SDCornerX3 = p.SDCornerY3 = p.SDCornerX4 = p.SDCornerY4 = 0;
    p.SDX = p.SDY = 0;
    p.SDBoxX1 = p.SDBoxX2 = p.SDBoxY1 = p.SDBoxY2 = 0;
    p.SDEdge.clear();
    p.SDSiteEdge.clear();
    p.PlaceBefore = false;
    p.Placed.clear();
}

} // namespace

void CopyTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const float px = e.px, py = e.py;
    if (s.DieView.FirstPointTaken || !s.ClickDrag) {
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        t_.c.overlay = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
        DispFC(s);
    }
}

void CopyTool::move(const ToolEvent &e)
{
    if (t_.hoverPickStep(e))
        return;
    ProgramState &s = t_.s;
    if (e.dragStep) {
        s.BandX2 = e.px;
        s.BandY2 = e.py;
        t_.c.overlay = {ToolOverlay::Kind::Line, s.BandX1, s.BandY1, e.px, e.py, 0xFFFFFF};
        DispFC(s);
    }
}

ReleaseEnd CopyTool::commit(const ToolEvent &)
{
    ProgramState &s = t_.s;
    const int picked = s.PickedPads[0];
    if (picked < 0 || picked >= int(s.Pads.size()))
        return ReleaseEnd::Redraw;
    const DiePad &src = s.Pads[size_t(s.PickedPads[0])];
    const float dx = s.BandX2 - s.BandX1;
    const float dy = s.BandY2 - s.BandY1;
    const float x1 = src.X1 + dx, x2 = src.X2 + dx, y1 = src.Y1 + dy, y2 = src.Y2 + dy;
    if (y1 - y2 == 0 || x1 - x2 == 0)
        return ReleaseEnd::Redraw;
    const int at = copyPad(s.PickedPads[0], XToText(s, (x1 + x2) / 2), YToText(s, (y1 + y2) / 2));
    if (at < 0)
        return ReleaseEnd::Redraw;
    s.PickedPads = {-1, -1};
    {
        ScopedValue<bool> sr(s.SuppressRedraw, true);
        t_.showNewPad(at);
    }
    return ReleaseEnd::Redraw;
}

int CopyTool::copyPad(int source, const QString &x, const QString &y)
{
    ProgramState &s = t_.s;
    if (source < 0 || source >= int(s.Pads.size()))
        return -1;
    // Without both scales the line could not carry the place.
    if (!t_.scalesOrMessage())
        return -1;
    // The copy goes where its line puts it: the logged place is rounded (to the precision, and
    // to the seven digits a float holds), so it is read back until it gives itself again.
    QString xt = x, yt = y;
    float cx = TextToX(s, xt), cy = TextToY(s, yt);
    for (int round = 0; round < 4; ++round) {
        const QString lx = XToText(s, cx), ly = YToText(s, cy);
        if (lx == xt && ly == yt)
            break;
        xt = lx;
        yt = ly;
        cx = TextToX(s, xt);
        cy = TextToY(s, yt);
    }
    return copyPadAt(source, cx, cy,
                     QStringLiteral("DPCO>DiePadCopy=") + CommandArg(s.Pads[size_t(source)].PadName) + QStringLiteral(" (")
                         + xt + QLatin1Char(':') + yt + QLatin1Char(')'));
}

int CopyTool::copyPadAt(int source, float x, float y, const QString &line)
{
    ProgramState &s = t_.s;
    if (source < 0 || source >= int(s.Pads.size()))
        return -1;
    // Built aside and appended only when whole: a refused copy leaves nothing behind. The copy
    // is the whole pad (net, package pin, type, shape, tier, bond pad) at its new place, and a
    // pad of its own: no segment of the source's split pad, no pad of a stacked die.
    const DiePad &src = s.Pads[size_t(source)];
    const float w = std::fabs(src.X1 - src.X2) / 2, h = std::fabs(src.Y1 - src.Y2) / 2;
    DiePad copy = src;
    if (copy.SDPad)
        dropStackedDie(copy);
    copy.SplitSuffix.clear();
    copy.SplitPos.clear();
    copy.MergeSBP = false;
    copy.TreeNode = 0;
    copy.X = x;
    copy.Y = y;
    copy.X1 = x - w;
    copy.X2 = x + w;
    copy.Y1 = y - h;
    copy.Y2 = y + h;
    copy.PadName = NewPadName(s);
    t_.log(line);
    const int at = appendCopy(std::move(copy));
    // The bond site offsets are the pad's; the wire's die end is the copy's, on its own side.
    if (at >= 0 && s.Pads[size_t(at)].CBPUseOffset)
        PlaceDieBondSite(s, s.Pads[size_t(at)]);
    return at;
}

int CopyTool::appendCopy(DiePad &&copy)
{
    ProgramState &s = t_.s;
    const QString name = copy.PadName;
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    copy.Selected = kY;
    s.Pads.push_back(std::move(copy));
    GetEdges(s);
    return indexOfName(s, name);
}

} // namespace tess::dietools
