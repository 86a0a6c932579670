#include "core/ProgramState.h"
#include "dieattach/DieAttachKld.h"
#include "dieattach/DieAttachPattern.h"
#include "dieview/DieCanvas.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// A pen width in whole pixels for a line of user width u across a scale: at least one,
// halves to the even number, and bounded so that no value reaches the int conversion.
int penPixels(const DieCanvas &c, double u, double scale)
{
    const ViewTransform &t = c.transform();
    double px = u * scale * t.zoom / t.twipsPerPixel;
    if (!std::isfinite(px) || px < 1)
        px = 1;
    return int(std::nearbyint(std::min(px, 1.0e5)));
}

void draw(DieCanvas &c, const std::vector<AttachSegment> &lines)
{
    for (const AttachSegment &g : lines)
        c.DRCline(float(g.x1), float(g.y1), float(g.x2), float(g.y2), DieColor::RingGrey);
}

// The horizontal and the vertical lines of a list, each with its own pen.
void drawAxisLines(DieCanvas &c, const std::vector<AttachSegment> &lines, double u)
{
    const ProgramState &s = c.state();
    for (const AttachSegment &g : lines) {
        c.setPenWidth(penPixels(c, u, g.y1 == g.y2 ? s.ScaleY : s.ScaleX));
        c.DRCline(float(g.x1), float(g.y1), float(g.x2), float(g.y2), DieColor::RingGrey);
    }
}

} // namespace

void DrawDieAttachPad(DieCanvas &c)
{
    const ProgramState &s = c.state();
    if (!DieAttachSectionWanted(s) || !AttachHasScale(s))
        return;
    const QString &style = s.DieAttachStyle, &ring = s.DieAttachRing;
    if (style == QLatin1String("Solid")) {
        const AttachBox b = AttachPadBox(s);
        c.DRFoutline(float(b.left), float(b.top), float(b.right), float(b.bottom), DieColor::RingGrey);
    }
    if (style == QLatin1String("Hatch")) {
        drawAxisLines(c, AttachBorderLines(s), s.DieAttachStyleWidth);
        drawAxisLines(c, AttachHatchRows(s), s.DieAttachStyleWidth);
        drawAxisLines(c, AttachHatchColumns(s), s.DieAttachStyleWidth);
    }
    const int t = AttachRingTier(s);
    if (t >= 0 && (ring == QLatin1String("Corner") || ring == QLatin1String("Both"))) {
        c.setPenWidth(penPixels(c, s.DieAttachRingWidth, (double(s.ScaleX) + s.ScaleY) / 2));
        draw(c, AttachCornerLines(s, t));
    }
    if (t >= 0 && (ring == QLatin1String("Side") || ring == QLatin1String("Both"))) {
        const AttachSideLines sides = AttachSideConnections(s, t);
        c.setPenWidth(penPixels(c, s.DieAttachRingWidth, s.ScaleY));
        draw(c, sides.leftRight);
        c.setPenWidth(penPixels(c, s.DieAttachRingWidth, s.ScaleX));
        draw(c, sides.topBottom);
    }
    c.setPenWidth(1);
}

void InstallDieAttachDrawer(ProgramState &state)
{
    state.DieView.DieAttachDrawer = [](DieCanvas &c, bool) { DrawDieAttachPad(c); };
}

} // namespace tess
