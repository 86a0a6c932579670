// The Options menu and the options toolbar: check marks, precision, tool tips, snapping.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"
#include "dieattach/AttachController.h"
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "mainwin/InputDatTool.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"

namespace tess {

// Changes only the mark in the menu model. The matching TB5 button and the field in state_ are
// separate copies of the same option, so a handler has to set those itself.
void MainController::setChecked(const QString &item, bool on)
{
    // The handler that sets a mark refreshes the window when it is done.
    menus.item(item).checked = on;
}

bool MainController::isChecked(const QString &item) const
{
    return menus.item(item).checked;
}

void MainController::propertiesRefresh()
{
    call(actions.showSettingsInProperties);
}

// Used when state_ has already been altered elsewhere, as after the hook in
// ToggleLoadLastProjectCommand: the marks are brought in line first, so that changed() runs with
// them up to date.
void MainController::ShowOptions()
{
    syncOptionMarks();
    changed();
}

// Copies one way, from state_ to the menu marks and the TB5 buttons, without logging or redrawing.
// The toggle commands work out their new value from the mark, so a mark left out of step with
// state_ would make the next toggle store the wrong value.
void MainController::syncOptionMarks()
{
    const ProgramState &s = state_;
    setChecked(QStringLiteral("DoOriginDieCenter"), s.Center);
    // TB5 buttons are addressed here by 1-based position, whereas HandleOptionsToolbarButton goes
    // by key. Moving a button within TB5 therefore means changing these numbers here and in the
    // commands below.
    bars.TB5.button(1).value = s.Center;
    setChecked(QStringLiteral("DoClickAndDrag"), s.ClickDrag);
    bars.TB5.button(2).value = s.ClickDrag;
    setChecked(QStringLiteral("DoDynamicSnapToTier"), s.DynamicSnap);
    bars.TB5.button(3).value = s.DynamicSnap;
    // With false, state_.DiePrecision stays as it is, nothing is logged and no dialog is told;
    // only the three marks and the picture of button 4 follow.
    setPrecision(s.DiePrecision, false);
    setChecked(QStringLiteral("DoLoadLastProjectOnStart"), s.LoadLast);
    bars.TB5.button(6).value = s.LoadLast;
    setChecked(QStringLiteral("DoEnableToolTips"), s.ToolTip);
    bars.TB5.button(7).value = s.ToolTip;
    setChecked(QStringLiteral("DoPadColorCode"), s.ColorCode);
    bars.TB5.button(8).value = s.ColorCode;
    setChecked(QStringLiteral("DoToolsAlwaysOnTop"), s.ToolsAlwaysOnTop);
    setChecked(QStringLiteral("DoViewDieAttachPad"), s.ViewDieAttachPad);
    setChecked(QStringLiteral("DoViewPinNumbers"), s.ViewCBPNumbers);
    setChecked(QStringLiteral("DoViewSBPNumbers"), s.ViewSBPNumbers);
    setChecked(QStringLiteral("DoViewPadsAndPins"), s.ViewPadsAndPins);
}

// The new value is the opposite of the menu mark, not of state_.Center. It is stored before the
// background and the die data are drawn, so that both drawings run with the new origin setting in
// place.
void MainController::ToggleOriginCenterCommand()
{
    const bool on = !isChecked(QStringLiteral("DoOriginDieCenter"));
    setChecked(QStringLiteral("DoOriginDieCenter"), on);
    state_.Center = on;
    bars.TB5.button(1).value = on;
    propertiesRefresh();
    // CalledByCode holds back only the log line; the mark, the button, the redraw and the refresh
    // happen either way.
    if (!state_.CalledByCode)
        log(on ? QStringLiteral("OO>OptionOrigin=Center") : QStringLiteral("OO>OptionOrigin=LLC"));
    drawBackgroundLayer();
    drawDieData();
    view_->focusDieView();
    changed();
}

void MainController::ToggleClickAndDragCommand()
{
    const bool on = !isChecked(QStringLiteral("DoClickAndDrag"));
    setChecked(QStringLiteral("DoClickAndDrag"), on);
    state_.ClickDrag = on;
    bars.TB5.button(2).value = on;
    propertiesRefresh();
    log(on ? QStringLiteral("OCND>OptionClickAndDrag=Yes") : QStringLiteral("OCND>OptionClickAndDrag=No"));
    changed();
}

// Shared by the three precision commands, the toolbar's cycling button and syncOptionMarks. logIt
// decides whether this is a real change, which is stored, logged and passed on, or only a refresh
// of the display.
void MainController::setPrecision(const QString &precision, bool logIt)
{
    // A decimal comma is accepted: "0,00" becomes "0.00", gives picture 32 and marks Do0_00. Any
    // text other than "0.0" and "0.00", even an empty one, ends at picture 33, so exactly one of
    // the three marks is set.
    const QString p = QString(precision).replace(QLatin1Char(','), QLatin1Char('.'));
    const int picture = p == QLatin1String("0.0") ? 31 : p == QLatin1String("0.00") ? 32 : 33;
    setChecked(QStringLiteral("Do0_0"), picture == 31);
    setChecked(QStringLiteral("Do0_00"), picture == 32);
    setChecked(QStringLiteral("Do0_000"), picture == 33);
    if (logIt) {
        // Stored, with the point instead of a comma, before the PrecisionChanged calls, so that
        // code they run finds the new precision in state_.
        state_.DiePrecision = p;
        log(QStringLiteral("OP>OptionPrecision=") + p);
        attach().PrecisionChanged();
        bondSite().PrecisionChanged();
        stepRep().PrecisionChanged();
        splitRing().PrecisionChanged();
        stacked().PrecisionChanged();
        inputDat().dialog().PrecisionChanged();
    }
    bars.TB5.button(4).image = picture;
}

// Sets rather than toggles: choosing the precision already in use keeps its mark, but still logs
// and informs the dialogs again.
void MainController::SetOneDecimalCommand()
{
    setPrecision(QStringLiteral("0.0"), true);
    propertiesRefresh();
    changed();
}

void MainController::SetTwoDecimalsCommand()
{
    setPrecision(QStringLiteral("0.00"), true);
    propertiesRefresh();
    changed();
}

void MainController::SetThreeDecimalsCommand()
{
    setPrecision(QStringLiteral("0.000"), true);
    propertiesRefresh();
    changed();
}

// Neither logs nor refreshes the properties; both callers do that after it returns.
// ToggleToolTipsCommand passes the opposite of the mark, the toolbar handler the button's pressed
// state.
void MainController::setToolTips(bool on)
{
    setChecked(QStringLiteral("DoEnableToolTips"), on);
    bars.TB5.button(7).value = on;
    state_.ToolTip = on;
    if (on)
        ApplyToolTips();
    else
        ClearToolTips();
}

void MainController::ToggleToolTipsCommand()
{
    CommonCancel();
    const bool on = !isChecked(QStringLiteral("DoEnableToolTips"));
    setToolTips(on);
    propertiesRefresh();
    log(on ? QStringLiteral("OTT>EnableToolTips=Yes") : QStringLiteral("OTT>EnableToolTips=No"));
    changed();
}

void MainController::TogglePadColorCodeCommand()
{
    const bool on = !isChecked(QStringLiteral("DoPadColorCode"));
    setChecked(QStringLiteral("DoPadColorCode"), on);
    bars.TB5.button(8).value = on;
    state_.ColorCode = on;
    drawDieData();
    log(on ? QStringLiteral("OPCC>OptionPadColorCode=Yes") : QStringLiteral("OPCC>OptionPadColorCode=No"));
    propertiesRefresh();
    changed();
}

void MainController::ToggleToolsAlwaysOnTopCommand()
{
    const bool on = !isChecked(QStringLiteral("DoToolsAlwaysOnTop"));
    setChecked(QStringLiteral("DoToolsAlwaysOnTop"), on);
    state_.ToolsAlwaysOnTop = on;
    // Kept with the project: logged, so that the run log replays to the same project.
    log(on ? QStringLiteral("OTAT>OptionToolsAlwaysOnTop=Yes") : QStringLiteral("OTAT>OptionToolsAlwaysOnTop=No"));
    changed();
}

void MainController::ToggleDynamicSnapCommand()
{
    // When this hook is set it replaces the whole command: none of the steps below run, neither
    // the mark and button nor the log line and changed().
    if (actions.toggleDynamicSnap) {
        actions.toggleDynamicSnap();
        return;
    }
    const bool on = !isChecked(QStringLiteral("DoDynamicSnapToTier"));
    setChecked(QStringLiteral("DoDynamicSnapToTier"), on);
    state_.DynamicSnap = on;
    bars.TB5.button(3).value = on;
    propertiesRefresh();
    log(on ? QStringLiteral("ODS>DynamicSnapToTier=Yes") : QStringLiteral("ODS>DynamicSnapToTier=No"));
    changed();
}

void MainController::ToggleLoadLastProjectCommand()
{
    // No mark is flipped here. The hook is expected to alter state_.LoadLast, and ShowOptions then
    // reads it back into the mark and button 6 if run reports success.
    if (run(actions.toggleLoadLast))
        ShowOptions();
}

void MainController::ClearHistoryCommand()
{
    run(actions.clearHistory);
}

// The number is 1-based and must exist in TB5, since button() uses at(), which throws for 0 or a
// number past the end. Origin, ClickDrag and DynamicSnap ignore the pressed state and toggle from
// the menu mark, while ToolTip and ColorCode take it as the new value, so it must already be
// updated when this is called.
void MainController::HandleOptionsToolbarButton(int button)
{
    const QString key = bars.TB5.button(button).key;
    const bool pressed = bars.TB5.button(button).value;
    if (key == QLatin1String("Origin")) {
        ToggleOriginCenterCommand();
    } else if (key == QLatin1String("ClickDrag")) {
        ToggleClickAndDragCommand();
    } else if (key == QLatin1String("DynamicSnap")) {
        ToggleDynamicSnapCommand();
    } else if (key == QLatin1String("Precision")) {
        // Each press moves one step round: 0.0, 0.00, 0.000 and back to 0.0. A stored "0,00" is
        // read as "0.00", so the next is "0.000" with picture 33.
        const QString cur = QString(state_.DiePrecision).replace(QLatin1Char(','), QLatin1Char('.'));
        QString next;
        if (cur == QLatin1String("0.0"))
            next = QStringLiteral("0.00");
        else if (cur == QLatin1String("0.00"))
            next = QStringLiteral("0.000");
        else if (cur == QLatin1String("0.000"))
            next = QStringLiteral("0.0");
        // A stored precision outside the three has no next step; the press then does nothing, and
        // changed() is skipped too.
        if (next.isEmpty())
            return;
        setPrecision(next, true);
        propertiesRefresh();
    } else if (key == QLatin1String("Clear")) {
        ClearHistoryCommand();
        CommonCancel();
    } else if (key == QLatin1String("LoadLast")) {
        ToggleLoadLastProjectCommand();
        // Set again from state_ because ShowOptions is skipped when the command reports failure;
        // the button would otherwise keep the state the press gave it.
        bars.TB5.button(6).value = state_.LoadLast;
    } else if (key == QLatin1String("ToolTip")) {
        CommonCancel();
        setToolTips(pressed);
        propertiesRefresh();
        log(pressed ? QStringLiteral("OTT>EnableToolTips=Yes") : QStringLiteral("OTT>EnableToolTips=No"));
    } else if (key == QLatin1String("ColorCode")) {
        setChecked(QStringLiteral("DoPadColorCode"), pressed);
        state_.ColorCode = pressed;
        log(pressed ? QStringLiteral("OPCC>OptionPadColorCode=Yes") : QStringLiteral("OPCC>OptionPadColorCode=No"));
        drawDieData();
    } else if (key == QLatin1String("Cancel")) {
        log(QStringLiteral("CANCEL>Cancel"));
        CommonCancel();
    }
    changed();
}

// The Options menu's items.
void MainController::addOptionsMenuItems(MenuHandlers &h)
{
    // The keys are the control names of the menu items, the same names setChecked uses. The
    // handlers capture this, so the controller must outlive the table they are put in.
    h.insert({
        {"DoOriginDieCenter", [this] { ToggleOriginCenterCommand(); }},
        {"DoClickAndDrag", [this] { ToggleClickAndDragCommand(); }},
        {"DoDynamicSnapToTier", [this] { ToggleDynamicSnapCommand(); }},
        {"Do0_0", [this] { SetOneDecimalCommand(); }},
        {"Do0_00", [this] { SetTwoDecimalsCommand(); }},
        {"Do0_000", [this] { SetThreeDecimalsCommand(); }},
        {"DoClearHistory", [this] { ClearHistoryCommand(); }},
        {"DoLoadLastProjectOnStart", [this] { ToggleLoadLastProjectCommand(); }},
        {"DoEnableToolTips", [this] { ToggleToolTipsCommand(); }},
        {"DoPadColorCode", [this] { TogglePadColorCodeCommand(); }},
        {"DoToolsAlwaysOnTop", [this] { ToggleToolsAlwaysOnTopCommand(); }},
    });
}

} // namespace tess
