/*
 * Sizes the die view's selection handles and sets or clears the pads' selection marks; each size
 * starts as a fraction of a box's height plus width and passes through one shared cap that depends
 * on the zoom.
 */
#include "core/Selection.h"

#include "core/ProgramState.h"

#include <cmath>

namespace tess {

namespace {

float limitToView(float s, float zoom, float viewWidth)
{
    if (zoom == 0.0f)
        return 1.0f;
    const float limit = viewWidth / 100;
    // The cap is compared in screen units and turned back into picture units: with a view 800 wide
    // the limit is 8, so at zoom 2 a size of 10 would show as 20 and becomes 4.
    if (zoom * s > limit)
        s = limit / zoom;
    return s;
}

} // namespace

float PadHandleSize(const DiePad &pad, float zoom, float viewWidth)
{
    const float s = (std::fabs(pad.Y1 - pad.Y2) + std::fabs(pad.X1 - pad.X2)) / 16;
    return limitToView(s, zoom, viewWidth);
}

float PadHandleSize(const ProgramState &state, int padIndex, float viewWidth)
{
    return PadHandleSize(state.Pads.at(std::size_t(padIndex)), state.Zoom, viewWidth);
}

float DieHandleSize(float sx, float sy, float ex, float ey, float zoom, float viewWidth)
{
    const float s = (std::fabs(sy - ey) + std::fabs(sx - ex)) / 100;
    return limitToView(s, zoom, viewWidth);
}

float DieHandleSize(const ProgramState &state, float viewWidth)
{
    return DieHandleSize(state.DieOutlineSX, state.DieOutlineSY, state.DieOutlineEX,
                         state.DieOutlineEY, state.Zoom, viewWidth);
}

void SelectNetPads(ProgramState &state, const QString &net)
{
    const QString yes = QStringLiteral("Y");
    for (DiePad &p : state.Pads)
        p.Selected = p.Net == net ? yes : QString();
}

void ClearPadSelection(ProgramState &state)
{
    for (DiePad &p : state.Pads)
        p.Selected.clear();
}

} // namespace tess
