// The wire-bond tools of the Tools menu and the wire-bond toolbars: snapping, tiers, fan-out.

#include "mainwin/MainController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "paddialogs/StepRepController.h"
#include "tiers/AssignController.h"

#include <algorithm>

namespace tess {

// TB4 also carries the four tier buttons at other times, so it is reset before the two snap
// buttons go in. The snap commands call this themselves, which gives the strip the right set also
// when they start from a menu.
void MainController::buildSnapSet()
{
    bars.TB4.reset();
    fillSubToolbar(bars.TB4, {{"SnapAll", 37, ""}, {"SnapSelected", 38, ""}}, false, false);
}

void MainController::showSnapSet()
{
    buildSnapSet();
    changed();
}

// Hands each index of state_.Pads to the snapToTier action, selected or not, then calls the
// optional bond pad action once with the scope "A". SnapSelectedCommand takes only the selected
// pads and passes "S".
void MainController::SnapAllCommand()
{
    // Without the snapping there is nothing to do: no log line that claims a snap.
    if (!actions.snapToTier) {
        beep();
        return;
    }
    log(QStringLiteral("WBPSA>WBPSnapToTierAll"));
    buildSnapSet();
    for (int i = 0; i < int(state_.Pads.size()); ++i)
        actions.snapToTier(i);
    if (actions.snapBondPadsToTier)
        actions.snapBondPadsToTier(QStringLiteral("A"));
    changed();
}

void MainController::SnapSelectedCommand()
{
    if (!actions.snapToTier) {
        beep();
        return;
    }
    buildSnapSet();
    // With no pad selected there is nothing to snap, and the line would not replay.
    const bool any = std::any_of(state_.Pads.begin(), state_.Pads.end(),
                                 [](const DiePad &p) { return !p.Selected.isEmpty(); });
    if (!any) {
        prompter_.message(QStringLiteral("No pads are selected: select the pads to snap first."),
                          QStringLiteral("Snap to Tier"), MsgIcon::Information);
        // The strip has already been rebuilt above, so the change is announced even though no pad
        // moves.
        changed();
        return;
    }
    QStringList names;
    for (int i = 0; i < int(state_.Pads.size()); ++i) {
        if (state_.Pads[size_t(i)].Selected.isEmpty())
            continue;
        actions.snapToTier(i);
        names << state_.Pads[size_t(i)].PadName;
    }
    // The line carries pad names rather than indexes, gathered by the loop in the order of
    // state_.Pads, so it can only be written after the loop. With pads 0 and 2 selected, the list
    // holds those two names.
    log(QStringLiteral("WBPSS>SnapToTierSelected=") + CommandArgList(names));
    if (actions.snapBondPadsToTier)
        actions.snapBondPadsToTier(QStringLiteral("S"));
    changed();
}

void MainController::MoveToTierCommand(int n)
{
    // The range check stands before the toolbars are touched, so a bad tier number or an unset
    // action leaves them as they were and only beeps.
    if (!actions.moveToTier || n < 1 || n > 4) {
        beep();
        return;
    }
    bars.TB4.reset();
    fillSubToolbar(bars.TB4,
                   {{"Tier1", 24, "Main.TB4.1.4.MoveTo1"},
                    {"Tier2", 25, "Main.TB4.2.4.MoveTo2"},
                    {"Tier3", 26, "Main.TB4.3.4.MoveTo3"},
                    {"Tier4", 27, "Main.TB4.4.4.MoveTo4"}},
                   false, true);
    bars.TB3.press(4);
    actions.moveToTier(n);
    changed();
}

// Returns false, with nothing logged or cancelled, when the tool is not available, and true once
// its window has been told to show. The menu and toolbar entries here ignore the result.
bool MainController::TierAssignmentCommand()
{
    if (!toolAvailable(*assign_))
        return false;
    log(QStringLiteral("AS>Assign"));
    CommonCancel(true);
    bars.TB4.reset();
    bars.TB3.press(2);
    assign_->show(toolsOwned());
    changed();
    return true;
}

// The wire-bond tools of the Tools menu and of the die view's pop-up menu.
void MainController::addWireBondToolItems(MenuHandlers &h)
{
    // Each command stands under two keys, a plain one and one ending in X or XX, and both run the
    // same code, so a change to one entry belongs in its twin too.
    h.insert({
        {"DoFanOut", runs(actions.fanOut)},
        {"DoFanOutX", runs(actions.fanOut)},
        {"DoTierAssignment", [this] { TierAssignmentCommand(); }},
        {"DoTierAssignmentXX", [this] { TierAssignmentCommand(); }},
        {"DoMoveToTier1", [this] { MoveToTierCommand(1); }},
        {"DoMoveToTier2", [this] { MoveToTierCommand(2); }},
        {"DoMoveToTier3", [this] { MoveToTierCommand(3); }},
        {"DoMoveToTier4", [this] { MoveToTierCommand(4); }},
        {"DoMoveToTier1XX", [this] { MoveToTierCommand(1); }},
        {"DoMoveToTier2XX", [this] { MoveToTierCommand(2); }},
        {"DoMoveToTier3XX", [this] { MoveToTierCommand(3); }},
        {"DoMoveToTier4XX", [this] { MoveToTierCommand(4); }},
        {"DoSnapAll", [this] { SnapAllCommand(); }},
        {"DoSnapAllXX", [this] { SnapAllCommand(); }},
        {"DoSnapSelected", [this] { SnapSelectedCommand(); }},
        {"DoSnapSelectedXX", [this] { SnapSelectedCommand(); }},
    });
}

// A click on the wire-bond toolbar (TB3) or its sub-toolbar (TB4).
void MainController::wireBondToolbarClick(const QString &toolbar, const QString &key)
{
    // TB4 is emptied before the key is looked at, so a tool without a sub-toolbar leaves none
    // behind; SnapToTier and MoveToTier fill it again and do nothing else until one of its buttons
    // is clicked.
    if (toolbar == QLatin1String("TB3")) {
        navigationReset();
        bars.TB4.reset();
        if (key == QLatin1String("DieAttach")) {
            ShowDieAttachCommand();
        } else if (key == QLatin1String("FanOut")) {
            run(actions.fanOut);
        } else if (key == QLatin1String("EditBP")) {
            ProgramState &s = state_;
            CommonCancel();
            bars.TB3.press(1);
            {
                ScopedValue<bool> sr(s.SuppressRedraw, true);
                stepRep_->close();
                s.EditMode = QStringLiteral("EditBondPads");
                ShowProperties();
                call(actions.proProp);
                call(actions.clearPropertiesForm);
                if (actions.showPadGrid)
                    actions.showPadGrid(0);
            }
            // Whatever the flag was before the block, redraws are allowed from here on.
            s.SuppressRedraw = false;
        } else if (key == QLatin1String("TierAssignment")) {
            TierAssignmentCommand();
        } else if (key == QLatin1String("SnapToTier")) {
            fillSubToolbar(bars.TB4, {{"SnapAll", 37, "Main.TB4.1.3.All"}, {"SnapSelected", 38, "Main.TB4.2.3.Selected"}},
                           false, true);
        } else if (key == QLatin1String("MoveToTier")) {
            fillSubToolbar(bars.TB4,
                           {{"Tier1", 24, "Main.TB4.1.4.MoveTo1"},
                            {"Tier2", 25, "Main.TB4.2.4.MoveTo2"},
                            {"Tier3", 26, "Main.TB4.3.4.MoveTo3"},
                            {"Tier4", 27, "Main.TB4.4.4.MoveTo4"}},
                           false, true);
        } else if (key == QLatin1String("Measure")) {
            MeasureCommand();
        } else if (key == QLatin1String("Properties")) {
            PropertiesCommand();
        } else if (key == QLatin1String("SplitJoin")) {
            ShowSplitJoinCommand();
        }
    } else if (toolbar == QLatin1String("TB4")) {
        navigationReset();
        // A tier key is "Tier" plus one character: "Tier3" calls MoveToTierCommand(3). A last
        // character that is no digit becomes 0 in toInt, and MoveToTierCommand turns away whatever
        // is outside 1 to 4.
        if (key == QLatin1String("SnapAll"))
            SnapAllCommand();
        else if (key == QLatin1String("SnapSelected"))
            SnapSelectedCommand();
        else if (key.startsWith(QLatin1String("Tier")) && key.size() == 5)
            MoveToTierCommand(key.right(1).toInt());
    }
}

} // namespace tess
