/*
 * Holds the steps the die view tools share: box tests, pad centres, number text, logging,
 * redrawing and the hover picks. The hover steps write their result into shared state, namely
 * PickedPads, DieHandle, the pads' Selected marks and the controller's pointer, and a later press
 * reads it from there. Hooks of the host are tested before use, so a step still runs when one is
 * not set.
 */
#include "editing/tools/ToolSteps.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"

#include <algorithm>
#include <cmath>

namespace tess::dietools {

namespace {

const QString kSizeTitle = QStringLiteral("Die Size Error");
const QString kSizeText = QStringLiteral("Enter Die Size Information");

} // namespace

// Takes the corners in either order: x from 10 to 4 is tested as 4 to 10.
bool inBox(float px, float py, float x1, float y1, float x2, float y2)
{
    return inside(px, py, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The centre is stored, not computed on reading, so it has to be set again after the corners
// change.
void centre(DiePad &p)
{
    p.X = (p.X1 + p.X2) / 2;
    p.Y = (p.Y1 + p.Y2) / 2;
}

void wbpCentre(DiePad &p)
{
    p.WBPX = (p.WBPX1 + p.WBPX2) / 2;
    p.WBPY = (p.WBPY1 + p.WBPY2) / 2;
}

QString plain(float v)
{
    // Seven digits as a rule; more only where seven would read back as another float, so
    // that a logged corner replays to the same point.
    QString text;
    for (int digits = 7; digits <= 9; ++digits) {
        text = PlainNumber(double(v), digits);
        // A value that is not finite stops at the first pass, since NaN equals nothing and more
        // digits would not help.
        if (!std::isfinite(v) || text.toFloat() == v)
            break;
    }
    return text;
}

// Compares the exact spelling over the pads of both dies; of equal names the first counts, and -1
// means none.
int indexOfName(const ProgramState &s, const QString &name)
{
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (s.Pads[size_t(i)].PadName == name)
            return i;
    return -1;
}

ToolSteps::ToolSteps(Services services, DieToolController &controller)
    : sv(services), s(services.state), c(controller), host(controller.host)
{
}

void ToolSteps::log(const QString &line) { LogCommand(sv, line); }

void ToolSteps::redraw() { sv.view.drawDieData(); }

void ToolSteps::showNewPad(int pad)
{
    {
        // Holds back redraws while the page refreshes; the guard ends with this block, before the
        // new pad is selected and shown.
        ScopedValue<bool> sr(s.SuppressRedraw, true);
        if (host.refreshPadPage)
            host.refreshPadPage();
    }
    // Leaves the new pad as the only one selected.
    for (int i = 0; i < int(s.Pads.size()); ++i)
        s.Pads[size_t(i)].Selected = i == pad ? kY : QString();
    if (host.showPadGrid)
        host.showPadGrid(pad);
}

// A zero scale is taken as no die size entered yet; the user is told, and false lets the caller
// stop.
bool ToolSteps::scalesOrMessage()
{
    if (s.ScaleX != 0 && s.ScaleY != 0)
        return true;
    sizeMessage();
    return false;
}

void ToolSteps::sizeMessage() { sv.prompter.message(kSizeText, kSizeTitle, MsgIcon::Information); }

void ToolSteps::handleHover(float px, float py)
{
    DieViewState &v = s.DieView;
    if (v.Tab != 1) {
        // The first box hit wins, so the order matters where handles overlap: sides, then corners,
        // and the centre last.
        static const struct {
            int box;
            const char *name;
            ToolPointer pointer;
        } order[] = {{6, "Dielc", ToolPointer::SizeWE},   {7, "Dierc", ToolPointer::SizeWE},
                     {4, "Dietc", ToolPointer::SizeNS},   {5, "Diebc", ToolPointer::SizeNS},
                     {0, "Dieul", ToolPointer::SizeNWSE}, {1, "Dieur", ToolPointer::SizeNESW},
                     {2, "Diell", ToolPointer::SizeNESW}, {3, "Dielr", ToolPointer::SizeNWSE},
                     {8, "Diec", ToolPointer::SizeAll}};
        for (const auto &o : order) {
            const HandleBox &b = v.Handles[size_t(o.box)];
            if (inside(px, py, b.X1, b.Y1, b.X2, b.Y2)) {
                c.pointer = o.pointer;
                v.MovePointer = o.pointer == ToolPointer::SizeAll;
                s.DieHandle = QString::fromLatin1(o.name);
                return;
            }
        }
    }
    // A bond pad pick sets both PickedPads entries and the move pointer, so the reset is left out
    // while the second entry is in use.
    if (s.PickedPads[1] == -1) {
        c.pointer = ToolPointer::Default;
        v.MovePointer = false;
        s.DieHandle.clear();
    }
}

void ToolSteps::pickHover(int, float px, float py)
{
    DieViewState &v = s.DieView;
    const int n = int(s.Pads.size());
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (v.Tab == 0 && p.SDPad)
            continue;
        if (v.Tab == 0 && inside(px, py, p.X1, p.Y1, p.X2, p.Y2)) {
            // Already marked, so there is no need to show its values or redraw at each mouse move.
            if (!p.Selected.isEmpty())
                return;
            p.Selected = kY;
            s.PickedPads[0] = i;
            if (host.showPadValues)
                host.showPadValues(i);
            redraw();
            return;
        }
        if (inside(px, py, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2)) {
            // A pad without a tier cannot be picked by its bond box.
            if (p.Tier.isEmpty() || !p.Selected.isEmpty())
                return;
            p.Selected = kY;
            // Both entries are set here, unlike the die pad pick above, which sets only the first.
            s.PickedPads = {i, i};
            c.pointer = ToolPointer::SizeAll;
            v.MovePointer = true;
            if (host.showPadValues)
                host.showPadValues(i);
            redraw();
            return;
        }
    }
    if (is(s.EditMode, "Copy") && v.FirstPointTaken)
        return;
    if (s.PickArmed == kY)
        return;
    // The mouse is over no pad: the first pad marked as picked is released and both picks are
    // dropped, with a redraw only if there was one.
    for (int i = 0; i < n; ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.Selected != kY)
            continue;
        p.Selected.clear();
        s.PickedPads = {-1, -1};
        redraw();
        return;
    }
}

// Returns true when the hover is dealt with here; false leaves the move to the caller, as with a
// button down, no pads, or a copy whose first point is taken.
bool ToolSteps::hoverPickStep(const ToolEvent &e)
{
    if (e.button != 0)
        return false;
    const QString &mode = s.EditMode;
    // An armed pick stays as it is while the mouse moves, except in EditBondPads, where hovering
    // goes on picking.
    const bool frozen = !is(mode, "EditBondPads") && s.PickArmed == kY;
    if (frozen)
        return true;
    if (!s.Pads.empty()) {
        pickHover(e.button, e.px, e.py);
        if (!(is(mode, "Copy") && s.DieView.FirstPointTaken))
            return true;
    }
    return false;
}

} // namespace tess::dietools
