/*
 * Measures a distance on the die view: the press anchors a line, a drag step redraws it and turns
 * its span into user units, and the release logs the reading. Between events the line's ends stay
 * in the shared band fields and the text in t_.c.
 */
#include "editing/tools/MeasureTool.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dieview/Navigation.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

#include <cmath>

namespace tess::dietools {

void MeasureTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const float px = e.px, py = e.py;
    // The former band start has to be saved before the next lines overwrite it.
    t_.c.MeasureFromX = s.BandX1;
    t_.c.MeasureFromY = s.BandY1;
    s.BandX1 = s.BandX2 = px;
    s.BandY1 = s.BandY2 = py;
    t_.c.overlay = {ToolOverlay::Kind::Line, px, py, px, py, 0xFFFFFF};
    DispFC(s);
}

void MeasureTool::move(const ToolEvent &e)
{
    if (!e.dragStep)
        return;
    ProgramState &s = t_.s;
    s.BandX2 = e.px;
    s.BandY2 = e.py;
    t_.c.overlay = {ToolOverlay::Kind::Line, s.BandX1, s.BandY1, e.px, e.py, 0xFFFFFF};
    DispFC(s);
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return;
    // Each axis is scaled before the root is taken, since the scales may differ: 6 by 16 picture
    // units at scales 2 and 4 read 3 by 4, distance 5.
    const float dx = (s.BandX1 - s.BandX2) / s.ScaleX;
    const float dy = (s.BandY1 - s.BandY2) / s.ScaleY;
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    t_.c.MeasureText = QStringLiteral("*Distance = ") + FormatDouble(d, s.DiePrecision) + QStringLiteral("   X = ")
        + FormatNumber(std::fabs(dx), s.DiePrecision) + QStringLiteral("   Y = ")
        + FormatNumber(std::fabs(dy), s.DiePrecision);
}

bool MeasureTool::releasePlain(const ToolEvent &)
{
    t_.c.overlay = {};
    if (t_.host.releaseNavButtons)
        t_.host.releaseNavButtons();
    if (!t_.c.MeasureText.isEmpty())
        t_.log(t_.c.MeasureText);
    return true;
}

void MeasureTool::navigationEnded()
{
    DieViewState &v = t_.s.DieView;
    v.ZoomWindowPressed = v.PanPressed = v.NavPointer = false;
    if (t_.host.releaseNavButtons)
        t_.host.releaseNavButtons();
    t_.c.pointer = ToolPointer::Default;
}

} // namespace tess::dietools
