// The launchers of the tool windows and of scripts, the Add-ons and the Help menu.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"
#include "core/ToolWindowController.h"
#include "dieattach/AttachController.h"
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "language/TTmpController.h"
#include "mainwin/MainControllerShared.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "properties/PropController.h"

namespace tess {

using namespace mainctl;

// The items reflect the moment of the call: whether the add-on's file lies in the run log folder,
// and whether the inner tab is 1, the one logged as WBTab. A later tab change shows only after
// another call.
void MainController::UpdateAddOnsMenu()
{
    const QString folder = state_.RunLogFolder;
    menus.item(QStringLiteral("DoRimshaper")).enabled = fileExists(folder + QStringLiteral("/Rimshaper"));
    menus.item(QStringLiteral("DoAdvancedTools")).enabled = sst0_ == 1;
    changed();
}

// A help item is enabled only if its PDF is found in the run log folder at the time of the call.
void MainController::UpdateHelpMenu()
{
    const QString folder = state_.RunLogFolder;
    menus.item(QStringLiteral("DoFastStart")).enabled = fileExists(folder + QStringLiteral("/FastStart.pdf"));
    menus.item(QStringLiteral("DoCommandList")).enabled = fileExists(folder + QStringLiteral("/CommandList.pdf"));
    changed();
}

void MainController::ShowAboutCommand()
{
    view_->showAbout();
}

// The editor is initialised before it is shown. With no window for it the method returns before
// both, so nothing is logged and no state changes.
bool MainController::ShowBondSiteEditorCommand()
{
    if (!toolAvailable(*bondSite_))
        return false;
    call(actions.initBondSiteEditor);
    bondSite_->show(true);
    log(QStringLiteral("BSE>BondSiteEditor"));
    return true;
}

// The settings are filled in before the window appears. Opening it also turns the die attach pad
// on in the view.
bool MainController::ShowDieAttachCommand()
{
    if (!toolAvailable(*attach_))
        return false;
    attach_->FillFromSettings();
    // The check mark and the flag are set together because toggleViewItem works out the next state
    // from the mark; with only the flag set, the next toggle would turn the pad on again instead
    // of off.
    setChecked(QStringLiteral("DoViewDieAttachPad"), true);
    state_.ViewDieAttachPad = true;
    log(QStringLiteral("DA>DieAttach"));
    attach_->show(toolsOwned());
    return true;
}

// Opens the window without asking toolAvailable first and writes no log line here;
// ShowSplitJoinCommand works the same way.
void MainController::ShowQuickEditCommand()
{
    qed_->show(true);
}

void MainController::ShowSplitJoinCommand()
{
    splitJoin_->show(true);
}

// The result tells the caller whether the window could be opened. The log line is written before
// the editor is initialised and shown, whereas ShowBondSiteEditorCommand logs last.
bool MainController::DoSplitRingEditor_Click()
{
    if (!toolAvailable(*splitRing_))
        return false;
    log(QStringLiteral("SRE>SplitRingEditor"));
    call(actions.initSplitRingEditor);
    splitRing_->show(true);
    return true;
}

bool MainController::ShowStackedDeviceEditorCommand()
{
    if (!toolAvailable(*stacked_))
        return false;
    stacked_->show(true);
    log(QStringLiteral("SDE>StackDeviceEditor"));
    return true;
}

// updateDoc runs before the window is shown, and the log line follows once it is open.
bool MainController::DoBrowserLinks_Click()
{
    if (!toolAvailable(*ttmp_))
        return false;
    call(actions.updateDoc);
    ttmp_->show(toolsOwned());
    log(QStringLiteral("URL>URLDocumentLinks"));
    return true;
}

// Adds the availability test and the log line to ShowProperties, which has neither and so opens
// the window without leaving a trace in the log.
bool MainController::PropertiesCommand()
{
    if (!toolAvailable(*prop_))
        return false;
    log(QStringLiteral("PROP>Properties"));
    ShowProperties();
    return true;
}

// Asks the view whether it has a window for this tool, and beeps if not. Callers ask before they
// log, so the log gets no line for a window that never opened.
bool MainController::toolAvailable(const ToolWindowController &tool)
{
    if (view_->hasToolWindow(tool.form()))
        return true;
    beep();
    return false;
}

void MainController::ShowProperties()
{
    prop_->show(toolsOwned());
    // Runs after the window is shown, and is skipped when no loadForm action is set.
    if (actions.loadForm)
        actions.loadForm(QString());
}

// The items that open a tool window, a script, an add-on or a help document.
void MainController::addLauncherItems(MenuHandlers &h)
{
    // Several item names share one launcher, so the same tool opens from different menus. The
    // lambdas drop the bool results: a launch that toolAvailable refuses is noticed only by its
    // beep.
    h.insert({
        {"DoSplitJoin", [this] { ShowSplitJoinCommand(); }},
        {"DoSplitJoinX", [this] { ShowSplitJoinCommand(); }},
        {"DoSplitJoinXX", [this] { ShowSplitJoinCommand(); }},
        {"DoRunVud", runs(actions.runScriptMenu)},
        {"RKF1", runs(actions.runScriptMenu)},
        {"RKF2", runs(actions.runScriptMenu)},
        {"DoQuickEdit", [this] { ShowQuickEditCommand(); }},
        {"DoQuickEdit2", [this] { ShowQuickEditCommand(); }},
        {"DoQE", [this] { ShowQuickEditCommand(); }},
        {"DoDieAttach", [this] { ShowDieAttachCommand(); }},
        {"DoPropertiesX1", [this] { PropertiesCommand(); }},
        {"DoPropertiesX2", [this] { PropertiesCommand(); }},
        {"DoProperties", [this] { PropertiesCommand(); }},
        {"DoVantrel", runs(actions.startVantrel)},
        {"DoRimshaper", runs(actions.startRimshaper)},
        {"DoStackedDeviceEditor", [this] { ShowStackedDeviceEditorCommand(); }},
        {"DoSplitRingEditor", [this] { DoSplitRingEditor_Click(); }},
        {"DoAttachPointEditor", [this] { ShowBondSiteEditorCommand(); }},
        {"DoFastStart", runs(actions.openFastStart)},
        {"DoCommandList", runs(actions.openCommandList)},
        {"DoAbout", [this] { ShowAboutCommand(); }},
    });
}

} // namespace tess
