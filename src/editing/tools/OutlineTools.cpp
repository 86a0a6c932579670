/*
 * Turns mouse drags into the die outline's corners, in picture units, and derives the view's
 * scales from them and the die size. Drawing keeps its rectangle in the band fields until the
 * release stores it and switches to the edit mode; editing writes the stored corners while a
 * handle moves and puts them in order at the release. Both commits round the corners first and
 * then log them and take the scales, so the line and the scales rest on the same values.
 */
#include "editing/tools/OutlineTools.h"

#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

#include <algorithm>
#include <cmath>

namespace tess {

QString OutlineCornersText(const ProgramState &s)
{
    using dietools::plain;
    return QLatin1Char('(') + plain(s.DieOutlineSX) + QLatin1Char(':') + plain(s.DieOutlineSY) + QStringLiteral(") (")
        + plain(s.DieOutlineEX) + QLatin1Char(':') + plain(s.DieOutlineEY) + QLatin1Char(')');
}

namespace dietools {

// Takes opposite corners in any order: (300, 50) and (100, 200) are stored as 100:50 and 300:200.
// The corners stay stored even when the die size gives no scale; false then comes after the
// message.
bool Outline::set(float x1, float y1, float x2, float y2)
{
    ProgramState &s = t_.s;
    s.DieOutlineSX = std::min(x1, x2);
    s.DieOutlineEX = std::max(x1, x2);
    s.DieOutlineSY = std::min(y1, y2);
    s.DieOutlineEY = std::max(y1, y2);
    if (scales())
        return true;
    t_.sizeMessage();
    return false;
}

bool Outline::scales()
{
    ProgramState &s = t_.s;
    const float h = TextToNumber(s.DieHeight);
    const float w = TextToNumber(s.DieWidth);
    // The negated tests also refuse a NaN. Both sizes are checked before either scale is written,
    // so a refusal leaves the old pair whole.
    if (!(h > 0) || !(w > 0))
        return false;
    s.ScaleX = ScaleFor(std::fabs(s.DieOutlineSX - s.DieOutlineEX), w);
    s.ScaleY = ScaleFor(std::fabs(s.DieOutlineSY - s.DieOutlineEY), h);
    return true;
}

// Changes the stored corners themselves, for example 1234.5679 to 1234.568, so it has to run
// before they are logged or measured for the scales.
void Outline::roundToText()
{
    ProgramState &s = t_.s;
    for (float *v : {&s.DieOutlineSX, &s.DieOutlineSY, &s.DieOutlineEX, &s.DieOutlineEY})
        *v = PlainNumber(double(*v), 7).toFloat(); // seven digits, which the line then carries
}

// ---- Drawing -------------------------------------------------------------------------------

void DrawOutlineTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const float px = e.px, py = e.py;
    // The second of two clicks keeps the band the first one started.
    if (s.DieView.FirstPointTaken || !s.ClickDrag) {
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        t_.c.overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0xFFFF00};
    }
}

void DrawOutlineTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const DieViewState &v = s.DieView;
    // Two gestures stretch the band: a drag with the left button held, or a move with no button
    // after a first click.
    if ((e.button == 1 && !s.ClickDrag && !v.FirstPointTaken) || (e.button == 0 && v.FirstPointTaken)) {
        s.BandX2 = e.px;
        s.BandY2 = e.py;
        t_.c.overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, e.px, e.py, 0xFFFF00};
    }
}

ReleaseEnd DrawOutlineTool::commit(const ToolEvent &)
{
    ProgramState &s = t_.s;
    // A band without width or height would give a zero span to scale from, so the old outline and
    // the mode stay.
    if (s.BandY1 - s.BandY2 == 0 || s.BandX1 - s.BandX2 == 0)
        return ReleaseEnd::NoRedraw;
    s.DieOutlineSX = std::min(s.BandX1, s.BandX2);
    s.DieOutlineEX = std::max(s.BandX1, s.BandX2);
    s.DieOutlineSY = std::min(s.BandY1, s.BandY2);
    s.DieOutlineEY = std::max(s.BandY1, s.BandY2);
    outline_.roundToText();
    t_.log(QStringLiteral("DOC>DieOutlineCreate=") + OutlineCornersText(s));
    s.EditMode = QStringLiteral("EditDieOutline");
    // The corners are already in order; this call is for the scales, and for the message when the
    // die size gives none.
    outline_.set(s.DieOutlineSX, s.DieOutlineSY, s.DieOutlineEX, s.DieOutlineEY);
    t_.sv.view.drawBackgroundLayer();
    t_.redraw();
    return ReleaseEnd::Redraw;
}

// ---- Editing by the handles ----------------------------------------------------------------

void EditOutlineTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    s.BandX1 = s.BandX2 = e.px;
    s.BandY1 = s.BandY2 = e.py;
}

void EditOutlineTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const float px = e.px, py = e.py;
    const QString &h = s.DieHandle;
    if (e.dragStep && !h.isEmpty()) {
        float &sx = s.DieOutlineSX, &sy = s.DieOutlineSY, &ex = s.DieOutlineEX, &ey = s.DieOutlineEY;
        // Each branch clears the flag of the axis it leaves alone, so only a changed span gets a
        // new scale.
        bool sxChanged = true, syChanged = true;
        if (is(h, "Dielc")) { sx = px; syChanged = false; }
        else if (is(h, "Dierc")) { ex = px; syChanged = false; }
        else if (is(h, "Dietc")) { sy = py; sxChanged = false; }
        else if (is(h, "Diebc")) { ey = py; sxChanged = false; }
        else if (is(h, "Dieul")) { sy = py; sx = px; }
        else if (is(h, "Dieur")) { sy = py; ex = px; }
        else if (is(h, "Diell")) { ey = py; sx = px; }
        else if (is(h, "Dielr")) { ey = py; ex = px; }
        else if (is(h, "Diec")) {
            // The centre handle moves by the step since the last event, so the base follows the
            // mouse. With a fixed base at 0, moves to 5 and then 8 would shift the outline by 13
            // instead of 8. The spans stay the same, and so do the scales.
            const float dx = px - s.BandX1, dy = py - s.BandY1;
            sy += dy; ey += dy; sx += dx; ex += dx;
            s.BandX1 = px;
            s.BandY1 = py;
            sxChanged = syChanged = false;
        } else {
            sxChanged = syChanged = false;
        }
        // The move handler's early test has made sure both die sizes read non-zero.
        if (sxChanged)
            s.ScaleX = ScaleFor(std::fabs(sx - ex), TextToNumber(s.DieWidth));
        if (syChanged)
            s.ScaleY = ScaleFor(std::fabs(sy - ey), TextToNumber(s.DieHeight));
        t_.sv.view.drawBackgroundLayer();
        return;
    }
    // Handle hover.
    if (e.button == 0 && !s.DieView.FirstPointTaken)
        t_.handleHover(px, py);
}

ReleaseEnd EditOutlineTool::commit(const ToolEvent &)
{
    ProgramState &s = t_.s;
    // A handle dragged past the opposite edge leaves the corners the other way round; they
    // are stored in order, as everything that takes a scale from them expects.
    if (s.DieOutlineSX > s.DieOutlineEX)
        std::swap(s.DieOutlineSX, s.DieOutlineEX);
    if (s.DieOutlineSY > s.DieOutlineEY)
        std::swap(s.DieOutlineSY, s.DieOutlineEY);
    outline_.roundToText();
    // Taken again because ordering and rounding can change the spans slightly from those the last
    // drag step used.
    outline_.scales();
    t_.log(QStringLiteral("DOE>DieOutlineEdit=") + OutlineCornersText(s));
    return ReleaseEnd::Redraw;
}

} // namespace dietools
} // namespace tess
