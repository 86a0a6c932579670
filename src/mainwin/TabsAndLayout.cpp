// The tab strips and the layout of the main window and its toolbars.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"
#include "core/ToolWindowController.h"
#include "dieattach/AttachController.h"
#include "fanout/FanOutController.h"
#include "mainwin/InputDatTool.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/StepRepController.h"

namespace tess {

// Ends the redraw suppression that FormLoad leaves set, then paints the background layer before
// the die data and hands an emptied command box the focus.
void MainController::LayOutMainWindow()
{
    // Cleared ahead of the two drawing calls, because FormLoad returns with the flag set.
    state_.SuppressRedraw = false;
    drawBackgroundLayer();
    drawDieData();
    view_->clearCommandBox();
    view_->focusCommandBox();
}

void MainController::LoadToolBars()
{
    sst0Caption = {QString(), QString()};
    // Entry i belongs to button i + 1, and a zero leaves that button's picture as it was. Buttons
    // 14 and 15 start with 108 and 49; ToolbarDropDown later puts the chosen function key or view
    // there, and ToolbarClick reads the choice back from the picture.
    const int tb[] = {3, 2, 4, 0, 1, 0, 5, 0, 0, 0, 0, 7, 86, 108, 49};
    for (int i = 0; i < 15; ++i)
        if (tb[i])
            bars.TB.button(i + 1).image = tb[i];
    const int tb1[] = {10, 11, 12, 13, 14, 7, 5, 123};
    for (int i = 0; i < 8; ++i)
        bars.TB1.button(i + 1).image = tb1[i];
    // The buttons are hidden along with their bar because ToolbarClick tests a button's visible
    // flag but not the bar's. The same goes for TB4 below.
    bars.TB2.visible = false;
    for (int i = 1; i <= 5; ++i)
        bars.TB2.button(i).visible = false;
    const int tb3[] = {10, 21, 22, 23, 7, 5, 52, 53, 123};
    for (int i = 0; i < 9; ++i)
        bars.TB3.button(i + 1).image = tb3[i];
    bars.TB4.visible = false;
    for (int i = 1; i <= 4; ++i)
        bars.TB4.button(i).visible = false;
    const int tb5[] = {28, 29, 30, 33, 34, 35, 39, 41, 36};
    for (int i = 0; i < 9; ++i)
        bars.TB5.button(i + 1).image = tb5[i];
    changed();
}

// Switches the outer tab; 1 is the die view, and picking the current tab again does nothing. It
// writes no tab line itself: SST1MouseUp does that.
void MainController::SetSST1(int tab, bool byUser)
{
    Q_UNUSED(byUser)
    if (tab == sst1_)
        return;
    if (tab != 1) {
        // The tool windows close while the die view is still shown: the cancel their closing
        // runs (and logs) then acts as their logged close line does on its own.
        for (ToolWindowController *w : {static_cast<ToolWindowController *>(attach_.get()), dxfSelect,
                                        static_cast<ToolWindowController *>(fanOut_.get()),
                                        static_cast<ToolWindowController *>(inputDat_.get()),
                                        static_cast<ToolWindowController *>(renum_.get()),
                                        static_cast<ToolWindowController *>(renumMan_.get()),
                                        static_cast<ToolWindowController *>(stepRep_.get())})
            if (w && w->visible)
                w->close();
    }
    sst1_ = tab;
    if (tab == 1) {
        menus.item(QStringLiteral("DoTools")).enabled = true;
        menus.item(QStringLiteral("DoAddOns")).enabled = true;
    } else {
        menus.item(QStringLiteral("DoTools")).enabled = false;
        menus.item(QStringLiteral("DoAddOns")).enabled = false;
        // The last four characters are compared in capitals, so a path ending in xwrl in any case
        // fails this test, as does a set SD_FileName. Then the target is disabled and View keeps
        // its value.
        if (!state_.NetListPath.right(4).toUpper().startsWith(QLatin1String("XWRL"))
            && state_.SD_FileName.isEmpty()) {
            state_.NetListTab.TargetEnabled = true;
            state_.NetListTab.View = 0;
            if (actions.showNetListView)
                actions.showNetListView(0);
        } else {
            state_.NetListTab.TargetEnabled = false;
        }
    }
    changed();
}

// Unlike SetSST1, which closes the tool windows before it changes its tab, this stores the new tab
// first, so the cancel already runs under it. The die picture is scaled again only when a project
// file is set.
void MainController::SetSST0(int tab)
{
    if (tab == sst0_)
        return;
    sst0_ = tab;
    CommonCancel();
    if (actions.panClick)
        actions.panClick(4);
    if (!state_.CurrentProjectFile.isEmpty() && actions.scaleWorld)
        actions.scaleWorld(state_.DiePicFile);
    changed();
}

// The two menu flags are kept with the tabs because SetSST1 changes them as well.
MainController::KeptTabs MainController::keptTabs()
{
    return {sst1_, sst0_, menus.item(QStringLiteral("DoTools")).enabled,
            menus.item(QStringLiteral("DoAddOns")).enabled};
}

// Writes the fields directly instead of calling SetSST1 and SetSST0, so putting the tabs back
// closes no tool window and runs no cancel.
void MainController::putBackTabs(const KeptTabs &k)
{
    sst1_ = k.sst1;
    sst0_ = k.sst0;
    menus.item(QStringLiteral("DoTools")).enabled = k.tools;
    menus.item(QStringLiteral("DoAddOns")).enabled = k.addOns;
    changed();
}

// Logs the tab now showing: T1 for the net list, otherwise T3 or T2 by the inner tab.
// DesignChanged passes over all three codes, so a change of tab does not count as a change of the
// design.
void MainController::SST1MouseUp()
{
    if (sst1_ == 0)
        log(QStringLiteral("T1>NetlistTab"));
    else
        log(sst0_ == 1 ? QStringLiteral("T3>WBTab") : QStringLiteral("T2>DieTab"));
    view_->focusCommandBox();
}

void MainController::SST0MouseUp()
{
    log(sst0_ == 1 ? QStringLiteral("T3>WBTab") : QStringLiteral("T2>DieTab"));
}

} // namespace tess
