/*
 * Routes mouse events and commands of the die view to the editing tools. Each event is offered in
 * a fixed order: split ring and stacked device picks, zoom and pan, the block tool, then the one
 * tool that s.EditMode names; a step that consumes the event returns, so the order decides who
 * wins. The tools share the program state, the common steps and this controller's block, overlay
 * and pointer fields. A gesture runs from MouseDown, which sets the band's start and
 * FirstPointTaken, through MouseMove to MouseUp, which commits it.
 */
#include "editing/DieTools.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dieview/Navigation.h"
#include "editing/tools/BlockTool.h"
#include "editing/tools/CopyTool.h"
#include "editing/tools/MeasureTool.h"
#include "editing/tools/OutlineTools.h"
#include "editing/tools/PadTools.h"
#include "editing/tools/RenumberTools.h"
#include "editing/tools/SplitRingTool.h"
#include "editing/tools/StackedTools.h"
#include "editing/tools/StepRepeatTool.h"
#include "editing/tools/ToolSteps.h"

#include <QSet>

#include <utility>

namespace tess {

using namespace dietools;

// The product goes through a text of seven significant digits, which cuts off float noise:
// "3.3333333" at scale 10 gives about 33.3333325, is written as "33.33333" and read back from
// that.
float PictureDistance(const QString &userText, float scale)
{
    return TextToNumber(QString::number(double(TextToNumber(userText) * scale), 'g', 7));
}

// The shared steps, the tools of the edit modes and the tools that other flags turn on.
struct DieToolController::Tools {
    // Members are built in the order they are declared, so steps, block, outline and padEdits must
    // stay ahead of the tools that take them. The two outline tools work on one Outline, and the
    // create and edit pad tools on one PadEdits and one block. modes holds addresses of these
    // members, so a Tools object must stay where it was made.
    Tools(Services sv, DieToolController &c)
        : steps(sv, c), block(steps), outline(steps), padEdits(steps), drawOutline(steps, outline),
          editOutline(steps, outline), createPad(steps, padEdits, block), padEdit(steps, padEdits, block),
          copy(steps), measure(steps), stepRepeat(steps), autoRenumber(steps), manualRenumber(steps),
          splitRing(steps), pickPlace(steps), stitch(steps)
    {
    }

    ToolSteps steps;
    BlockTool block;
    Outline outline;
    PadEdits padEdits;
    DrawOutlineTool drawOutline;
    EditOutlineTool editOutline;
    CreatePadTool createPad;
    PadEditTool padEdit;
    CopyTool copy;
    MeasureTool measure;
    StepRepeatTool stepRepeat;
    AutoRenumberTool autoRenumber;
    ManualRenumberTool manualRenumber;
    SplitRingTool splitRing;
    PickPlaceTool pickPlace;
    StitchTool stitch;

    // The tool of each edit mode; the other modes have none.
    const std::pair<const char *, DieTool *> modes[9] = {
        {"CreateDiePad", &createPad},     {"EditBondPads", &padEdit},    {"Copy", &copy},
        {"DrawDieOutline", &drawOutline}, {"EditDieOutline", &editOutline}, {"Measure", &measure},
        {"StepRepeat", &stepRepeat},      {"AutoRenumber", &autoRenumber}, {"RenumberManual", &manualRenumber}};
};

// The tools receive this controller while t_ is still being made, so their constructors must not
// call methods that go through t_.
DieToolController::DieToolController(Services services)
    : sv_(services), s_(services.state), t_(std::make_unique<Tools>(services, *this))
{
}

// Defined here because the unique_ptr can delete Tools only where the struct is complete.
DieToolController::~DieToolController() = default;

// The mode must match a name exactly, case included. An empty mode or one without a tool gives
// null, which callers have to check.
DieTool *DieToolController::active() const
{
    const QString &mode = s_.EditMode;
    for (const auto &[name, tool] : t_->modes)
        if (mode == QLatin1String(name))
            return tool;
    return nullptr;
}

// ---- Press ---------------------------------------------------------------------------------

void DieToolController::MouseDown(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    // px and py are the view position with the zoom taken out: x = 300 at Zoom 2 gives 150. The
    // zero check above protects this division.
    const ToolEvent e{button, shift, x, y, x / s.Zoom, y / s.Zoom};
    const float px = e.px, py = e.py;
    if (button == 4) {
        CenterOnMousePoint(sv_);
        return;
    }
    // Split-ring gaps: the press picks the selected gaps up, the next one drops them.
    if (t_->splitRing.press(e))
        return;
    // The stacked device editor's picks: the pick and place takes any button, the stitch the
    // left one; both go on with the steps below.
    if (s.NavMode.isEmpty() && pointer == ToolPointer::SizeAll) {
        if (s.PickPlaceMode)
            t_->pickPlace.press(px, py);
        if (button == 1 && s.StitchMode)
            t_->stitch.press(px, py);
    }
    // Only the left button zooms or pans; the right one falls through, so that it can end the
    // navigation mode below.
    if (!s.NavMode.isEmpty() && button == 1) {
        ZoomPanStart(sv_, x, y);
        return;
    }
    if (button == 2) {
        if (!s.NavMode.isEmpty()) {
            s.NavMode.clear();
            v.ZoomWindowPressed = v.PanPressed = v.NavPointer = false;
            if (host.releaseNavButtons)
                host.releaseNavButtons();
        }
        QString menu = QStringLiteral("DoDieMenu");
        if (v.Tab == 1)
            menu = s.StitchMode ? QStringLiteral("DoStch") : QStringLiteral("DoWBMenu");
        if (host.showPopup)
            host.showPopup(menu);
        ScopedValue<bool> nc(s.NoClear[0], true);
        t_->steps.redraw();
        return;
    }
    if (button != 1)
        return;
    if (t_->block.press(e))
        return;
    // Without ClickDrag each press starts a new band. With it, a gesture takes two clicks: the
    // first press in an edit mode stores the start and sets FirstPointTaken, so MouseUp returns
    // early; the second clears the flag but keeps the start, so its release commits. With a shift
    // key held, band and flag stay as they were.
    if (shift == 0) {
        if (!s.ClickDrag) {
            v.FirstPointTaken = false;
            s.BandX1 = px;
            s.BandY1 = py;
        } else if (v.FirstPointTaken) {
            v.FirstPointTaken = false;
        } else {
            if (!s.EditMode.isEmpty())
                v.FirstPointTaken = true;
            s.BandX1 = px;
            s.BandY1 = py;
        }
    }
    if (DieTool *tool = active())
        tool->press(e);
}

// ---- Move ----------------------------------------------------------------------------------

void DieToolController::MouseMove(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    const DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    ToolEvent e{button, shift, x, y, x / s.Zoom, y / s.Zoom};
    // A drag step is either a move with the left button held, or a move with no button between the
    // two clicks of a ClickDrag gesture.
    e.dragStep = (button == 1 && !v.FirstPointTaken) || (button == 0 && v.FirstPointTaken);

    if (host.splitRingEditorShown && host.splitRingEditorShown())
        t_->splitRing.move(e);
    if (s.PickPlaceMode)
        t_->pickPlace.hover(e.px, e.py);
    if (s.StitchMode)
        t_->stitch.hover(e.px, e.py);
    if (s.SDPropMode)
        stackedPropertiesHover(t_->steps, e.px, e.py);

    // Without a die size there is nothing to pan or edit; the hover steps above run all the same.
    if (TextToNumber(s.DieWidth) == 0 || TextToNumber(s.DieHeight) == 0)
        return;
    if (!s.NavMode.isEmpty()) {
        ZoomPanDrag(sv_, x, y);
        return;
    }
    if (t_->block.move(e))
        return;
    if (DieTool *tool = active())
        tool->move(e);
}

// ---- Release -------------------------------------------------------------------------------

void DieToolController::MouseUp(int button, int shift, float x, float y)
{
    ProgramState &s = s_;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return;
    const ToolEvent e{button, shift, x, y, x / s.Zoom, y / s.Zoom};
    // This runs even in a navigation mode and does not consume the release.
    t_->splitRing.release(e);
    if (!s.NavMode.isEmpty()) {
        ZoomPanFinish(sv_, x, y);
        // ZoomPanFinish may have ended the mode; only then does the edit tool hear that it is back
        // in charge.
        if (s.NavMode.isEmpty())
            if (DieTool *tool = active())
                tool->navigationEnded();
        return;
    }
    if (DieTool *tool = active(); tool && tool->releaseFirst(e))
        return;
    // The first click of a two-click gesture ends here, with its start and overlay kept for the
    // moves that follow.
    if (shift == 0 && v.FirstPointTaken)
        return;
    if (!v.FirstPointTaken && !v.BlockSelect) {
        s.PickArmed.clear();
        s.NavMode.clear();
        pointer = ToolPointer::Default;
        v.MovePointer = false;
        v.Dragging = false;
        if (DieTool *tool = active(); tool && tool->releasePlain(e))
            return;
    } else if (v.BlockSelect && !v.FirstPointTaken) {
        pointer = ToolPointer::Cross;
        v.MovePointer = false;
        v.Dragging = false;
    }
    if (t_->block.releaseBand(e))
        return;
    overlay = {};
    bool closingRedraw = true;
    if (button == 1 && !v.FirstPointTaken) {
        if (DieTool *tool = active()) {
            // Done means the tool has finished everything: no closing redraw and no releaseEnd.
            // Redraw lets the redraw below happen, still only in an edit mode or block select and
            // without a shift key. Any other result skips the redraw but still reaches releaseEnd.
            const ReleaseEnd end = tool->commit(e);
            if (end == ReleaseEnd::Done)
                return;
            closingRedraw = end == ReleaseEnd::Redraw;
        }
    }
    if (closingRedraw && (!s.EditMode.isEmpty() || v.BlockSelect) && shift == 0)
        t_->steps.redraw();
    t_->block.releaseEnd();
}

// ---- Commands ------------------------------------------------------------------------------

void DieToolController::Cancel()
{
    // Drops a gesture in progress along with its picks and overlay, -1 standing for no pad.
    // EditMode and NavMode are left alone, so the same tool stays active. The renumbering flags
    // get one entry more than there are pads.
    BlockPads.clear();
    BlockMoved = false;
    overlay = {};
    pickLine = {};
    PickPlacePads = StitchPads = {-1, -1};
    pointer = ToolPointer::Default;
    DieViewState &v = s_.DieView;
    v.FirstPointTaken = v.BlockSelect = v.Dragging = v.MovePointer = false;
    v.RenumberedFlags.assign(s_.Pads.size() + 1, 0);
}

// Asks gone once for each pad, in order, before the pad is moved, and returns the removed names in
// that order. Later pads move up: removing B from A, B, C takes C from index 2 to 1, so the picked
// pads and the block's indexes are reset.
QStringList DieToolController::RemovePads(const std::function<bool(const DiePad &)> &gone)
{
    ProgramState &s = s_;
    QStringList names;
    std::vector<DiePad> kept;
    kept.reserve(s.Pads.size());
    for (DiePad &p : s.Pads) {
        if (gone(p))
            names << p.PadName;
        else
            kept.push_back(std::move(p));
    }
    s.Pads = std::move(kept);
    s.PickedPads = {-1, -1};
    // The block's indexes would name other pads now.
    t_->block.forget();
    DropStitchesOf(s, names);
    return names;
}

// Meant to be called after RemovePads, when s_.Pads holds the survivors; before it, the doomed
// pads themselves would match.
bool DieToolController::NameLeftBehind(const QStringList &names) const
{
    const QSet<QString> gone(names.begin(), names.end());
    for (const DiePad &p : s_.Pads)
        if (gone.contains(p.PadName))
            return true;
    return false;
}

// Picks the log line by what was removed: a list for two or more names, the single form for one.
// With nothing selected the single form is still logged, with no name after "=".
void DieToolController::DeleteSelectedPads()
{
    const QStringList names = RemovePads([](const DiePad &p) { return !p.Selected.isEmpty(); });
    // A pad kept under a deleted name (a stacked-die pad, a renumbering under way) would go
    // too on replay of the names: the bare line deletes the selection the lines before rebuilt.
    if (!names.isEmpty() && NameLeftBehind(names))
        t_->steps.log(QStringLiteral("BDPD>BlockDiePadDelete"));
    else if (names.size() >= 2)
        t_->steps.log(QStringLiteral("BDPD>BlockDiePadDelete=") + CommandArgList(names));
    else
        t_->steps.log(QStringLiteral("DPD>DiePadDelete=") + (names.isEmpty() ? QString() : CommandArg(names[0])));
    t_->steps.redraw();
}

// These commands act on the same block tool as the mouse, so both work on one selection.
void DieToolController::BandSelect(int shift) { t_->block.bandSelect(shift); }
void DieToolController::TakeSelectionAsBlock() { t_->block.takeSelectionAsBlock(); }
void DieToolController::MoveSelectedDiePads(float dx, float dy) { t_->block.moveSelectedDiePads(dx, dy); }
void DieToolController::MoveSelectedBondPads(float dx, float dy) { t_->block.moveSelectedBondPads(dx, dy); }

void DieToolController::AutoRenumber() { t_->autoRenumber.renumber(); }

// Stands in for a click: the pad is stored as the first picked pad, where it stays, and the manual
// renumber tool's own pick then runs.
bool DieToolController::RenumberManualPad(int pad)
{
    s_.PickedPads[0] = pad;
    return t_->manualRenumber.pick();
}

void DieToolController::DeleteStitch() { t_->stitch.deleteStitch(); }
void DieToolController::MoveStitchEnd() { t_->stitch.moveEnd(); }
void DieToolController::AbortStitch() { t_->stitch.abort(); }
void DieToolController::CancelStitch() { t_->stitch.cancel(); }

// Goes through the same PadEdits object that the create and edit tools use with the mouse.
int DieToolController::CreatePad(const QString &x, const QString &y, const QString &width, const QString &height)
{
    return t_->padEdits.create(x, y, width, height);
}

int DieToolController::CopyPad(int source, const QString &x, const QString &y)
{
    return t_->copy.copyPad(source, x, y);
}

int DieToolController::CopyPadAt(int source, float x, float y, const QString &line)
{
    return t_->copy.copyPadAt(source, x, y, line);
}

int DieToolController::EditPad(int pad, const QString &x, const QString &y, const QString &width,
                               const QString &height, bool logLine)
{
    return t_->padEdits.edit(pad, x, y, width, height, logLine);
}

// Works on the Outline that both outline tools share.
bool DieToolController::SetOutline(float x1, float y1, float x2, float y2)
{
    return t_->outline.set(x1, y1, x2, y2);
}

void DieToolController::RoundOutlineToText() { t_->outline.roundToText(); }

bool DieToolController::OutlineScales() { return t_->outline.scales(); }

} // namespace tess
