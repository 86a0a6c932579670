/*
 * Joins the die tools, the die view and the main window by assigning lambdas to their hooks. A
 * mouse event goes from the view to the tools, after which the pointer, the picture and the
 * measure text are brought up to date; the tools reach the windows and the pad functions through
 * their host. Menu and toolbar commands arrive through MainActions, where flipping, renumbering,
 * keys and rotation have their whole sequence here. The lambdas keep references to the app, the
 * view and the tools, so these must outlive every call made through them.
 */
#include "mainwin/ui/DieToolWiring.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "dieview/ui/DieViewWidget.h"
#include "editing/DieTools.h"
#include "editors/StackedController.h"
#include "editors/StackedPicks.h"
#include "editing/Flip.h"
#include "editing/RotateDie.h"
#include "editing/PadEdges.h"
#include "dieview/Navigation.h"
#include "paddialogs/ui/RenumWindow.h"
#include "mainwin/ui/TessalineApp.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/SplitRingController.h"
#include "properties/PropController.h"
#include "tiers/MergedBondPads.h"
#include "tiers/Snap.h"
#include "paddialogs/StepRepController.h"

#include <QCursor>
#include <QImage>
#include <QPainter>

#include <memory>

namespace tess {

namespace {

// Qt names the diagonal cursors after the slash they look like: SizeBDiagCursor runs from
// north-east to south-west, SizeFDiagCursor from north-west to south-east. Default falls through
// to the arrow.
Qt::CursorShape cursorOf(ToolPointer p)
{
    switch (p) {
    case ToolPointer::SizeAll: return Qt::SizeAllCursor;
    case ToolPointer::SizeNESW: return Qt::SizeBDiagCursor;
    case ToolPointer::SizeNS: return Qt::SizeVerCursor;
    case ToolPointer::SizeNWSE: return Qt::SizeFDiagCursor;
    case ToolPointer::SizeWE: return Qt::SizeHorCursor;
    case ToolPointer::Cross: return Qt::CrossCursor;
    case ToolPointer::Default: break;
    }
    return Qt::ArrowCursor;
}

} // namespace

void wireDieTools(TessalineApp &app, DieViewWidget &view, DieToolController &tools)
{
    MainController &mc = app.controller;
    ProgramState &s = app.state;
    DieToolHost &h = tools.host;
    h.snapToTier = [&s](int pad) { SnapToTier(s, pad); };
    h.settleBondPad = [&s](int pad) { SettleBondPad(s, pad); };
    h.moveBondPadTo = [&s](int pad, float x, float y) { MoveBondPadTo(s, pad, x, y); };
    h.propertiesVisible = [&mc] { return mc.prop().visible; };
    // The action is looked up when the tool calls, not when the hook is wired, so it may be set
    // later than this function runs, or not at all.
    h.showPadGrid = [&mc](int pad) {
        if (mc.actions.showPadGrid)
            mc.actions.showPadGrid(pad);
    };
    // The hover shows the pad under the mouse on the Properties pad page (it checks that the
    // window is shown and one pad is marked).
    h.showPadValues = [&mc](int pad) {
        if (mc.prop().loaded)
            mc.prop().ShowPadValues(pad);
    };
    h.refreshPadPage = [&mc] {
        if (mc.actions.loadForm)
            mc.actions.loadForm(QStringLiteral("Pad"));
    };
    h.commonCancel = [&mc] { mc.CommonCancel(); };
    h.showPopup = [&app, &mc, &s](const QString &menu) {
        if (menu == QLatin1String("DoDieMenu")) {
            // The die popup says whether there are pads to export, assign, renumber or delete.
            const bool pads = !s.Pads.empty();
            for (const char *item : {"DoExport", "DoTierAssignment", "DoSnap2Tier", "DoRenumberPads", "DoDelete"})
                mc.menus.item(QString::fromLatin1(item)).enabled = pads;
        } else if (menu == QLatin1String("DoStch")) {
            // A stitch can be deleted at step 1 or 2, but its end can be moved only at step 2.
            mc.menus.item(QStringLiteral("DoDeleteStch")).enabled = s.StitchStep == 1 || s.StitchStep == 2;
            mc.menus.item(QStringLiteral("DoMoveStchEnd")).enabled = s.StitchStep == 2;
        }
        // Comes before popupMenu so that the enabled flags set above count for the menu about to
        // open.
        mc.Refresh();
        app.window.popupMenu(menu, QCursor::pos());
    };
    // The return type is spelled out because the tools get a reference to the window's own text; a
    // deduced type would hand them a copy. Label 0 is the total, every other number the pad
    // number.
    h.renumManLabel = [&mc](int label) -> QString & {
        return label == 0 ? mc.renumMan().totalPads : mc.renumMan().padNumber;
    };
    h.closeRenumMan = [&mc] { mc.renumMan().close(false); };
    h.renumPkgPin = [&mc] { return mc.renum().pkgPin; };
    h.renumClockwise = [&mc] { return mc.renum().direction == 1; };
    h.releaseNavButtons = [&mc] {
        mc.bars.NavTB.release(7);
        mc.bars.NavTB.release(9);
        mc.Refresh();
    };
    h.releaseBlockToolButtons = [&mc] {
        // TB2 is refilled with differing sets of buttons, so its count bounds the loop as well:
        // with three buttons only 1 to 3 are released.
        for (int n = 1; n <= 5 && n <= mc.bars.TB2.count(); ++n)
            mc.bars.TB2.release(n);
        mc.bars.TB3.release(1);
        mc.Refresh();
    };
    h.splitRingEditorShown = [&mc] { return mc.splitRing().visible; };
    h.splitRingDragStarted = [&mc] { mc.splitRing().DragStarted(); };
    h.splitRingDragEnded = [&mc] { mc.splitRing().DragEnded(false); };
    h.cleanMerge = [&s] { CleanMerge(s); };
    h.stepRepeatPick = [&mc] { mc.stepRep().PickSelectedPads(); };
    ConnectStackedPicks(h, mc.stacked());
    mc.renum().setCommandText = [&app](const QString &text) { app.commandBox.setText(text); };
    app.interpreter.context().provide<DieToolController>(&tools);

    // The view forwards its mouse and paints what the tools leave; the measure's read-out, as
    // it changes, shows in the command box.
    auto measureShown = std::make_shared<QString>();
    // The three mouse handlers each hold a copy of this lambda, and the shared pointer makes them
    // compare with the same last text. That text is remembered outside Measure mode too, so the
    // command box is written only when a change falls within the mode.
    auto after = [&view, &tools, &app, &s, measureShown] {
        view.setCursor(cursorOf(tools.pointer));
        view.update();
        if (s.DieView.MeasureText != *measureShown) {
            *measureShown = s.DieView.MeasureText;
            if (s.EditMode == QLatin1String("Measure"))
                app.commandBox.setText(*measureShown);
        }
    };
    view.toolMouseDown = [&tools, after](int b, int sh, float x, float y) {
        tools.MouseDown(b, sh, x, y);
        after();
    };
    view.toolMouseMove = [&tools, after](int b, int sh, float x, float y) {
        tools.MouseMove(b, sh, x, y);
        after();
    };
    view.toolMouseUp = [&tools, after](int b, int sh, float x, float y) {
        tools.MouseUp(b, sh, x, y);
        after();
    };
    view.paintOverlay = [&view, &tools, &s](QPainter &p) {
        if (s.Zoom == 0)
            return;
        const float tpp = float(view.twipsPerPixel());
        // Turns die coordinates into widget pixels: with zoom 2, PicLeft 150 and 15 twips per
        // pixel, x = 300 gives (600 + 150) / 15 = 50.
        auto at = [&](float x, float y) {
            return QPointF((s.Zoom * x + s.DieView.PicLeft) / tpp, (s.Zoom * y + s.DieView.PicTop) / tpp);
        };
        p.setBrush(Qt::NoBrush);
        for (const ToolOverlay *o : {&tools.overlay, &tools.pickLine}) {
            if (o->kind == ToolOverlay::Kind::None)
                continue;
            p.setPen(QPen(QColor::fromRgb(o->color), 1, Qt::DashLine));
            // A rectangle dragged up or to the left has a negative height or width, which
            // normalized() turns round before it is drawn.
            if (o->kind == ToolOverlay::Kind::Rect)
                p.drawRect(QRectF(at(o->x1, o->y1), at(o->x2, o->y2)).normalized());
            else
                p.drawLine(at(o->x1, o->y1), at(o->x2, o->y2));
        }
    };

    // The main window's die tool commands.
    MainActions &a = mc.actions;
    a.dieToolsCancel = [&tools] { tools.Cancel(); };
    a.deleteSelectedPads = [&tools] { tools.DeleteSelectedPads(); };
    // The stitch pop-up.
    a.deleteStitch = [&tools, &mc] {
        tools.DeleteStitch();
        mc.Refresh();
    };
    a.moveStitchEnd = [&tools] { tools.MoveStitchEnd(); };
    a.stitchAbort = [&tools, &view] {
        tools.AbortStitch();
        // No mouse event need follow this command, so the pointer is reset here instead of waiting
        // for the mouse handlers to do it.
        view.setCursor(Qt::ArrowCursor);
    };
    a.stitchCancel = [&tools, &view, &mc] {
        tools.CancelStitch();
        view.setCursor(Qt::ArrowCursor);
        mc.Refresh();
    };
    a.autoRenumber = [&app, &mc, &s] {
        mc.CommonCancel();
        Toolbar &tb2 = mc.bars.TB2;
        tb2.reset();
        const std::pair<const char *, int> buttons[] = {{"RenumberAuto", 17}, {"RenumberManual", 18}};
        for (int n = 1; n <= 2; ++n) {
            ToolButton &b = tb2.button(n);
            b.key = QString::fromLatin1(buttons[n - 1].first);
            b.image = buttons[n - 1].second;
            b.visible = true;
            b.style = ButtonStyle::ButtonGroup;
        }
        tb2.visible = true;
        tb2.press(1);
        // The mode is emptied before the window opens, so a mode left from earlier cannot pass the
        // test for "AutoRenumber" below. Without an interactive session no window opens.
        s.EditMode.clear();
        mc.Refresh();
        if (app.interactive())
            RenumWindow::ShowModal(mc.renum(), &app.window, app.window.twipsPerPixel());
        // The mode is the window's answer: with "AutoRenumber" set the run goes on to GetEdges,
        // and with anything else it is dropped.
        if (s.EditMode == QLatin1String("AutoRenumber"))
            GetEdges(s);
        else
            s.EditMode.clear();
        mc.Refresh();
    };
    a.flipDie = [&app, &mc, &s] {
        // A picture that cannot be loaded leaves the technology and the pads as they are: the
        // pads are mirrored about the picture's width.
        const QString picture = s.DiePicFile.isEmpty() ? s.DieFileName : s.DiePicFile;
        if (QImage(picture).isNull()) {
            app.prompter.message(QStringLiteral("The die picture ") + picture
                                     + QStringLiteral(" cannot be loaded: the die is not flipped."),
                                 QStringLiteral("Flip Die"), MsgIcon::Warning);
            return;
        }
        // The command is a toggle. Technology false becomes true, which checks the menu item, logs
        // "FLIP>FlipDie=Yes" and disables the wire-bond tab; the next flip reverses all three.
        const bool flipChip = !s.Technology;
        mc.menus.item(QStringLiteral("DoFlipDie")).checked = flipChip;
        mc.SetSST0(0);
        Pan_Click(app.services, 4);
        s.Technology = flipChip;
        if (s.Hooks.flipDiePicture)
            s.Hooks.flipDiePicture(app.services);
        FlipData(s);
        LogCommand(app.services, flipChip ? QStringLiteral("FLIP>FlipDie=Yes") : QStringLiteral("FLIP>FlipDie=No"));
        mc.drawDieData();
        mc.wireBondTabEnabled = !flipChip;
        if (mc.actions.showSettingsInProperties)
            mc.actions.showSettingsInProperties();
        mc.Refresh();
    };
    // The die view's keys besides Esc: zoom and pan.
    a.dieViewKeyDown = [&app, &mc, &s, &view](int key, int shift) {
        if (mc.rotationShown || s.HistoryIndex[1])
            return;
        if (key == 46 && s.StitchMode) {
            if (mc.actions.deleteStitch)
                mc.actions.deleteStitch();
            return;
        }
        // Ctrl+Backspace empties the command box; Ctrl+1, 2 and 3 show the net list, the die
        // tab and the bond pad tab, also without a die picture.
        const auto toCommandBox = [&app, &s] {
            app.window.clearCommandBox();
            s.HistoryIndex[0] = 0;
            app.window.focusCommandBox();
        };
        // There is no return here: key 8 runs on to the switch, matches no case and leaves through
        // default without a redraw.
        if (shift == 2 && key == 8)
            toCommandBox();
        // Key 50 gives SetSST1(1) and SetSST0(0), key 51 gives SetSST1(1) and SetSST0(1); key 49
        // gives SetSST1(0) and leaves the inner tab alone.
        if (shift == 2 && key >= 49 && key <= 51) {
            mc.SetSST1(key == 49 ? 0 : 1);
            if (key != 49)
                mc.SetSST0(key - 50);
            mc.Refresh();
            toCommandBox();
            return;
        }
        if (s.Zoom == 0)
            return;
        const Services sv = view.services();
        switch (key) {
        case 36:
            if (mc.actions.zoomAll)
                mc.actions.zoomAll();
            break;
        case 37: Pan_Click(sv, 3); break;
        case 38: Pan_Click(sv, 0); break;
        case 39: Pan_Click(sv, 1); break;
        case 40: Pan_Click(sv, 2); break;
        case 107:
        case 187: Zdn_Click(sv); break;
        case 109:
        case 189: Zup_Click(sv); break;
        // Returns rather than breaks, so that a key without a meaning here does not redraw the
        // background.
        default: return;
        }
        view.drawBackgroundLayer();
    };

    // Rotate Die: the picture as it was, and as it is shown turned.
    auto original = std::make_shared<QImage>();
    // Both images are shared pointers because the start, preview and finish lambdas work on the
    // same pair long after this function has returned.
    auto turned = std::make_shared<QImage>();
    a.rotateDie = [&mc, &s, &view, original, turned] {
        mc.CommonCancel();
        mc.rotationShown = true;
        mc.sst0Enabled = false;
        mc.bars.TB.enabled = false;
        *original = s.DiePicture;
        *turned = s.DiePicture;
        s.DieView.RotatePreview = true;
        mc.rotValue = 0;
        mc.rotValText = QStringLiteral("0.00");
        mc.Refresh();
        view.drawBackgroundLayer();
    };
    // The value is in hundredths, so 250 turns by 2.5. Each step starts from the untouched
    // original, not from the last result, so neither the angles nor the losses of resampling add
    // up.
    a.rotationPreview = [&s, &view, original, turned](int value) {
        *turned = RotatedPicture(*original, value / 100.0, view.palette().color(QPalette::Window));
        s.DiePicture = *turned;
        view.drawBackgroundLayer();
    };
    // Keep and Exit, and a rotation's line: the picture as turned kept as the person answers,
    // or as the line's word says; logged with the angle and what was done with the file, so that
    // the line replays the same picture into the same file.
    const auto keepTurned = [&app, &s](double angle, const QImage &picture, const std::optional<RotateKeep> &given) {
        // An empty answer means the picture was not kept: nothing is logged and the callers put
        // the original back. A kept angle of 2.5 is logged as "ROT>RotateDie=2.50 " followed by
        // the word for the choice.
        const std::optional<RotateKeep> kept = KeepRotatedPicture(app.services, picture, given);
        if (kept)
            LogCommand(app.services, QStringLiteral("ROT>RotateDie=") + QString::number(angle, 'f', 2)
                                         + QLatin1Char(' ') + RotateKeepWord(*kept));
        return kept.has_value();
    };
    a.rotationFinish = [&mc, &s, &view, original, turned, keepTurned](bool keep) {
        s.DieView.RotatePreview = false;
        // With keep false the left side decides and keepTurned is not called, so leaving without
        // keeping neither asks nor logs.
        if (!keep || !keepTurned(mc.rotValue / 100.0, *turned, std::nullopt))
            s.DiePicture = *original;
        view.drawBackgroundLayer();
    };
    a.rotateDieBy = [&mc, &s, &view, keepTurned](double angle, const QString &keepWord) {
        const std::optional<RotateKeep> given = ReadRotateKeepWord(keepWord);
        // An unreadable word, or a rotation already on show, is refused before CommonCancel, so
        // the running tool and the picture stay untouched.
        if (!given || mc.rotationShown)
            return false;
        mc.CommonCancel();
        const QImage original = s.DiePicture;
        const QImage turnedNow = RotatedPicture(original, angle, view.palette().color(QPalette::Window));
        const bool kept = keepTurned(angle, turnedNow, given);
        if (!kept)
            s.DiePicture = original;
        view.drawBackgroundLayer();
        mc.drawDieData();
        return kept;
    };
    // The factories ignore the controller passed to them and take the one held by the main
    // controller, which the die tools' hooks use as well.
    app.window.registerToolWindow(QStringLiteral("Renum"), [&app, &mc](ToolWindowController &, QWidget *parent) {
        return new RenumWindow(mc.renum(), parent, app.window.twipsPerPixel());
    });
    app.window.registerToolWindow(QStringLiteral("RenumMan"), [&app, &mc](ToolWindowController &, QWidget *parent) {
        return new RenumManWindow(mc.renumMan(), parent, app.window.twipsPerPixel());
    });
}

} // namespace tess
