#include "core/ProgramState.h"
#include "dieattach/DieAttachKld.h"
#include "dieattach/DieAttachPattern.h"
#include "dieview/DieCanvas.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// A pen width in whole pixels for a line of user width u across a scale: at least one,
// halves to the even number, and bounded so that no value reaches the int conversion. The
// scratch picture's pen is scaled before the minimum and the rounding.
double pen(const DieCanvas &c, double u, double scale, double k = 1)
{
    const ViewTransform &t = c.transform();
    double px = u * scale * t.zoom / t.twipsPerPixel * k;
    if (!std::isfinite(px) || px < 1)
        px = 1;
    return std::nearbyint(std::min(px, 1.0e5));
}

// Lines in the pattern's grey, on the view and on the scratch picture alike; each line's pen
// comes from the scale across it.
void draw(DieCanvas &c, const std::vector<AttachSegment> &lines, double u, double scale)
{
    c.setPenWidth(int(pen(c, u, scale)));
    const double scratchPen = pen(c, u, scale, c.scratchScale());
    for (const AttachSegment &g : lines)
        c.DRCline(float(g.x1), float(g.y1), float(g.x2), float(g.y2), DieColor::RingGrey, scratchPen);
}

// The horizontal and the vertical lines of a list, each with its own pen.
void drawAxisLines(DieCanvas &c, const std::vector<AttachSegment> &lines, double u)
{
    const ProgramState &s = c.state();
    for (const AttachSegment &g : lines)
        draw(c, {g}, u, g.y1 == g.y2 ? s.ScaleY : s.ScaleX);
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
        draw(c, AttachCornerLines(s, t), s.DieAttachRingWidth, (double(s.ScaleX) + s.ScaleY) / 2);
    }
    if (t >= 0 && (ring == QLatin1String("Side") || ring == QLatin1String("Both"))) {
        const AttachSideLines sides = AttachSideConnections(s, t);
        draw(c, sides.leftRight, s.DieAttachRingWidth, s.ScaleY);
        draw(c, sides.topBottom, s.DieAttachRingWidth, s.ScaleX);
    }
    c.setPenWidth(1);
}

void InstallDieAttachDrawer(ProgramState &state)
{
    state.DieView.DieAttachDrawer = [](DieCanvas &c, bool) { DrawDieAttachPad(c); };
}

} // namespace tess
