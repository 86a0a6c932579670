/*
 * Selects pads with a rubber band and moves the selected block with the mouse. A press starts a
 * band or a move, mouse moves stretch the band or shift the pads, and the release selects or logs.
 * Both uses share the band corners in ProgramState: for a band, corner 1 is the start and corner 2
 * the mouse; in a block move corner 2 stays at the press and corner 1 follows the mouse. The
 * commit puts back the pads held in `moveStart_` and moves the block once more by the distance as
 * logged.
 */
#include "editing/tools/BlockTool.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

namespace tess::dietools {

// Returns true when the press is used up here. The band is tested first, so Shift or Ctrl starts a
// new band even while a block is selected.
bool BlockTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    DieViewState &v = s.DieView;
    DieToolController &c = t_.c;
    const float px = e.px, py = e.py;
    // Band selection start: Shift alone or Ctrl alone.
    if ((e.shift == 1 || e.shift == 2) && !v.FirstPointTaken) {
        s.EditMode.clear();
        if (t_.host.releaseBlockToolButtons)
            t_.host.releaseBlockToolButtons();
        // With ClickDrag on, the first point stays taken, so the left release of this press does
        // not end the band in releaseBand. The second press clears the flag in the block branch
        // below, and its release then selects.
        v.FirstPointTaken = s.ClickDrag;
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        c.overlay = {ToolOverlay::Kind::Rect, px, py, px, py, 0xFFFFFF};
        c.pointer = ToolPointer::Cross;
        // BlockSelect goes on before a pad is chosen; MovePointer off keeps move() out of its
        // block branch until a later press starts a move.
        v.MovePointer = false;
        v.BlockSelect = true;
        return true;
    }
    // Block move start.
    if (v.BlockSelect) {
        if (s.ClickDrag) {
            // The second press of a click-click move returns before the band corners are reset,
            // because moveLog still needs them for the whole distance.
            if (v.FirstPointTaken) {
                v.FirstPointTaken = false;
                return true;
            }
            v.FirstPointTaken = true;
        } else {
            v.FirstPointTaken = false;
        }
        if (!v.FirstPointTaken || !s.ClickDrag) {
            // A new drag of the block: the commit replays the logged distance from here.
            takeMoveStart();
        }
        s.BandX1 = s.BandX2 = px;
        s.BandY1 = s.BandY2 = py;
        c.overlay = {};
        c.pointer = ToolPointer::SizeAll;
        v.MovePointer = true;
        t_.redraw();
        return true;
    }
    return false;
}

bool BlockTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    DieViewState &v = s.DieView;
    const float px = e.px, py = e.py;
    // Band selection.
    if ((e.shift == 1 || e.shift == 2) && e.dragStep) {
        s.BandX2 = px;
        s.BandY2 = py;
        t_.c.overlay = {ToolOverlay::Kind::Rect, s.BandX1, s.BandY1, px, py, 0xFFFFFF};
        return true;
    }
    // Block move: the selected pads follow the mouse.
    if (v.BlockSelect && v.MovePointer) {
        // Only the step since the last mouse point is added, and corner 1 then moves up to the
        // mouse. From a press at x 100, moves to 104 and 110 shift the pads by 4 and 6, and leave
        // BandX1 110 and BandX2 100.
        const float dx = px - s.BandX1;
        const float dy = py - s.BandY1;
        t_.c.BlockMoved = true;
        if (v.Tab == 1)
            moveSelectedBondPads(dx, dy);
        else
            moveSelectedDiePads(dx, dy);
        s.BandX1 = px;
        s.BandY1 = py;
        t_.redraw();
        return true;
    }
    return false;
}

bool BlockTool::releaseBand(const ToolEvent &e)
{
    const DieViewState &v = t_.s.DieView;
    const bool click = (e.button == 1 && !v.FirstPointTaken) || (e.button == 0 && v.FirstPointTaken);
    if (click && (e.shift == 1 || e.shift == 2)) {
        t_.c.overlay = {};
        bandSelect(e.shift);
        return true;
    }
    return false;
}

void BlockTool::releaseEnd()
{
    DieToolController &c = t_.c;
    // BlockMoved is set by move(), so a press and release without a mouse move between them logs
    // nothing.
    if (!c.BlockPads.empty() && t_.s.DieView.BlockSelect && c.BlockMoved)
        moveLog();
}

// A pad counts by its centre (the bond pad's off the die tab), strictly inside the band, so corner
// 1 must hold the smaller values. Shift passes over stacked-die pads on the die tab and pads
// without a tier elsewhere; Ctrl takes those too.
void BlockTool::bandSelect(int shift)
{
    ProgramState &s = t_.s;
    std::vector<int> &blockPads = t_.c.BlockPads;
    const bool dieTab = s.DieView.Tab == 0;
    blockPads.clear();
    const int n = int(s.Pads.size());
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        bool in;
        if (dieTab)
            in = (shift == 2 || !p.SDPad) && s.BandX1 < p.X && p.X < s.BandX2 && s.BandY1 < p.Y && p.Y < s.BandY2;
        else
            in = (shift == 2 || !p.Tier.isEmpty()) && s.BandX1 < p.WBPX && p.WBPX < s.BandX2 && s.BandY1 < p.WBPY
                && p.WBPY < s.BandY2;
        if (in) {
            if (shift == 1)
                p.Selected = kY;
            else
                p.Selected = p.Selected.isEmpty() ? kY : QString();
        }
    }
    // The block is every marked pad, not just those in this band, so pads chosen by earlier bands
    // stay in it.
    for (int i = 0; i < n; ++i)
        if (s.Pads[size_t(i)].Selected == kY)
            blockPads.push_back(i);
    const QString corners = QStringLiteral(" (") + XToText(s, s.BandX1) + QLatin1Char(':') + YToText(s, s.BandY1)
        + QStringLiteral(") (") + XToText(s, s.BandX2) + QLatin1Char(':') + YToText(s, s.BandY2) + QLatin1Char(')');
    if (!blockPads.empty()) {
        if (shift == 1 && !s.CalledByCode)
            t_.log(QStringLiteral("BS>BlockSelect=Shift") + corners);
        else if (shift == 2 && !s.CalledByCode)
            t_.log(QStringLiteral("BS>BlockSelect=Ctrl") + corners);
    }
    t_.redraw();
}

// Setting BlockSelect lets the next plain press start a move. Copies from an earlier drag are
// dropped, so that they cannot be written over the pads later.
void BlockTool::takeSelectionAsBlock()
{
    ProgramState &s = t_.s;
    std::vector<int> &blockPads = t_.c.BlockPads;
    blockPads.clear();
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (s.Pads[size_t(i)].Selected == kY)
            blockPads.push_back(i);
    t_.c.BlockMoved = false;
    moveStart_.clear();
    s.DieView.BlockSelect = true;
}

// Drops what refers to pads by index; the Selected marks of the pads stay.
void BlockTool::forget()
{
    t_.c.BlockPads.clear();
    t_.c.BlockMoved = false;
    moveStart_.clear();
    t_.s.DieView.BlockSelect = false;
}

// Copies each pad with any Selected mark, the same test the two move methods use. A pad moved but
// not copied would be shifted twice at the commit.
void BlockTool::takeMoveStart()
{
    ProgramState &s = t_.s;
    moveStart_.clear();
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (!s.Pads[size_t(i)].Selected.isEmpty())
            moveStart_.emplace_back(i, s.Pads[size_t(i)]);
}

// Writes whole pads back by index, so Pads must keep its order between takeMoveStart and this
// call.
void BlockTool::restoreMoveStart()
{
    ProgramState &s = t_.s;
    for (const auto &[i, pad] : moveStart_)
        if (i < int(s.Pads.size()))
            s.Pads[size_t(i)] = pad;
    moveStart_.clear();
}

void BlockTool::moveLog()
{
    ProgramState &s = t_.s;
    t_.c.BlockMoved = false;
    QStringList names;
    for (int i : t_.c.BlockPads)
        if (i >= 0 && i < int(s.Pads.size()))
            names << s.Pads[size_t(i)].PadName;
    const bool dieTab = s.DieView.Tab == 0;
    // The whole drag: from where the move began (band end) to the last point (band start).
    QString dx, dy;
    // User Y runs against picture Y, hence the swapped difference here and the minus sign on `my`.
    // With both scales 2, a drag from (100, 50) to (110, 44) logs 5:3 and moves the pads by 10 and
    // -6.
    if (s.ScaleX != 0 && s.ScaleY != 0) {
        dx = FormatNumber((s.BandX1 - s.BandX2) / s.ScaleX, s.DiePrecision);
        dy = FormatNumber((s.BandY2 - s.BandY1) / s.ScaleY, s.DiePrecision);
    }
    // The pads end where the logged line puts them, so a replay gives the same design.
    restoreMoveStart();
    // An empty text means a scale is zero: the distance has no user value, so nothing is logged.
    if (dx.isEmpty()) {
        t_.sizeMessage();
        t_.redraw();
        return;
    }
    const float mx = PictureDistance(dx, s.ScaleX);
    const float my = -PictureDistance(dy, s.ScaleY);
    if (dieTab)
        moveSelectedDiePads(mx, my);
    else
        moveSelectedBondPads(mx, my);
    const QString code = dieTab ? QStringLiteral("BDPM>BlockDiePadMove=(") : QStringLiteral("BWBPM>BlockWBPMove=(");
    t_.log(code + dx + QLatin1Char(':') + dy + QStringLiteral(") ") + CommandArgList(names));
    // The next drag of the same block starts from here.
    takeMoveStart();
    // With both corners equal, the next distance counts from zero.
    s.BandX2 = s.BandX1;
    s.BandY2 = s.BandY1;
    t_.redraw();
}

void BlockTool::moveSelectedDiePads(float dx, float dy)
{
    ProgramState &s = t_.s;
    const DieToolHost &host = t_.host;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.Selected.isEmpty())
            continue;
        p.X1 += dx;
        p.X2 += dx;
        p.Y1 += dy;
        p.Y2 += dy;
        centre(p);
        // Snapping can shift the pad further, so its values are shown after it.
        if (s.DynamicSnap && host.snapToTier)
            host.snapToTier(i);
        if (host.showPadValues)
            host.showPadValues(i);
    }
}

void BlockTool::moveSelectedBondPads(float dx, float dy)
{
    ProgramState &s = t_.s;
    const DieToolHost &host = t_.host;
    const bool props = host.propertiesVisible && host.propertiesVisible();
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.Selected.isEmpty())
            continue;
        p.WBPX1 += dx;
        p.WBPX2 += dx;
        p.WBPY1 += dy;
        p.WBPY2 += dy;
        wbpCentre(p);
        if (host.settleBondPad)
            host.settleBondPad(i);
        if (props && host.showPadValues)
            host.showPadValues(i);
    }
    // Runs once after the loop, when all the selected bond pads have been moved and settled.
    if (host.cleanMerge)
        host.cleanMerge();
}

} // namespace tess::dietools
