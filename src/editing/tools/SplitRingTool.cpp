/*
 * Selects and drags the gaps of split rings, with SplitRingMove telling whether the selected gaps
 * are picked up (1) or not (0). Hovering selects gaps while none are held, a press starts or ends
 * the drag, and moves shift every selected gap by the mouse's step since the last event.
 * FirstPointTaken separates a drag that follows the free mouse from one made with the button held.
 */
#include "editing/tools/SplitRingTool.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

namespace tess::dietools {

// Returns true only when a press starts a click-drag; a press that ends a drag returns false.
bool SplitRingTool::press(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    DieViewState &v = s.DieView;
    if (!(t_.host.splitRingEditorShown && t_.host.splitRingEditorShown() && s.NavMode.isEmpty()))
        return false;
    if (s.SplitRingMove == 1) {
        s.SplitRingMove = 0;
        if (t_.host.splitRingDragEnded)
            t_.host.splitRingDragEnded();
        v.FirstPointTaken = false;
        t_.sv.view.drawBackgroundLayer();
        t_.redraw();
    } else {
        // One selected gap is enough to start; with none selected the press picks nothing up.
        for (const RingSplit &r : s.SplitRings) {
            if (!r.Sel)
                continue;
            s.SplitRingMove = 1;
            if (t_.host.splitRingDragStarted)
                t_.host.splitRingDragStarted();
            dragX_ = e.px;
            dragY_ = e.py;
            if (s.ClickDrag) {
                v.FirstPointTaken = true;
                return true;
            }
            break;
        }
    }
    return false;
}

void SplitRingTool::move(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    const DieViewState &v = s.DieView;
    const float px = e.px, py = e.py;
    if (e.button == 0 && s.SplitRingMove == 0) {
        bool any = false;
        for (size_t i = 0; i < s.SplitRings.size(); ++i) {
            const RingSplit &r = s.SplitRings[i];
            // Where boxes overlap, the later gap wins without shift, as each hit clears the
            // others; with shift they all stay selected.
            if (!inside(px, py, r.BoxX1, r.BoxY1, r.BoxX2, r.BoxY2))
                continue;
            for (size_t k = 0; k < s.SplitRings.size(); ++k)
                if (k == i)
                    s.SplitRings[k].Sel = true;
                else if (e.shift == 0)
                    s.SplitRings[k].Sel = false;
            any = true;
        }
        if (any) {
            if (t_.host.splitRingListChanged)
                t_.host.splitRingListChanged();
            t_.sv.view.drawBackgroundLayer();
        }
    }
    // Either the button is held after a plain press, or it is up after a click-drag press.
    if ((e.button == 1 && !v.FirstPointTaken && s.SplitRingMove == 1) || (e.button == 0 && v.FirstPointTaken)) {
        bool moved = false;
        for (RingSplit &r : s.SplitRings) {
            // Tier indexes the tier array below, so a gap with a tier out of range stays where it
            // is.
            if (!r.Sel || r.Tier < 0 || r.Tier >= TierCount)
                continue;
            const Tier &t = s.Tiers[size_t(r.Tier)];
            const QChar side = r.Edge.isEmpty() ? QChar() : r.Edge[0].toUpper();
            if (side == QLatin1Char('T') || side == QLatin1Char('B')) {
                const float m = r.Pos - dragX_ + px;
                // Half the gap in view units keeps the whole gap on the ring: Gap 10 at scale 2
                // gives h = 10, so with RingX1 = 100 a centre at 105 is set to 110.
                const float h = r.Gap / 2 * s.ScaleX;
                r.Pos = m;
                if (m - h < t.RingX1)
                    r.Pos = t.RingX1 + h;
                // Tests m, not the corrected position, so for a gap wider than its ring this end
                // decides.
                if (m + h > t.RingX2)
                    r.Pos = t.RingX2 - h;
                moved = true;
            } else if (side == QLatin1Char('L') || side == QLatin1Char('R')) {
                const float m = r.Pos - dragY_ + py;
                const float h = r.Gap / 2 * s.ScaleY;
                r.Pos = m;
                if (m - h < t.RingY1)
                    r.Pos = t.RingY1 + h;
                if (m + h > t.RingY2)
                    r.Pos = t.RingY2 - h;
                moved = true;
            }
        }
        // The next step counts from here, even for a gap stopped at an end; it moves off again as
        // soon as the mouse turns back.
        dragX_ = px;
        dragY_ = py;
        if (moved)
            t_.sv.view.drawBackgroundLayer();
    }
}

void SplitRingTool::release(const ToolEvent &e)
{
    ProgramState &s = t_.s;
    // The gaps stay picked up until the next press, which moves nothing more; but the drag is
    // over, and a session saved or ended before that press must still hold its moves.
    if (e.button != 1 || s.SplitRingMove != 1 || s.DieView.FirstPointTaken)
        return;
    if (!(t_.host.splitRingEditorShown && t_.host.splitRingEditorShown()))
        return;
    // Ended and started again at once: SplitRingMove stays 1, so the next press will report an
    // end, which needs a start before it.
    if (t_.host.splitRingDragEnded)
        t_.host.splitRingDragEnded();
    if (t_.host.splitRingDragStarted)
        t_.host.splitRingDragStarted();
}

} // namespace tess::dietools
