// The View menu: what the die view shows, and the pan and navigation entries.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"

namespace tess {

// Clears the navigation mode together with the buttons that show it; button 9 is the one
// PanCommand presses.
void MainController::navigationReset()
{
    state_.NavMode.clear();
    bars.NavTB.release(7);
    bars.NavTB.release(9);
}

// A View > Objects item: its check mark is the option itself; the log line ends in Yes or No.
void MainController::toggleViewItem(const QString &item, bool &value, const QString &logPrefix)
{
    // The new state is taken from the check mark and not from value. Should the two ever differ,
    // one toggle brings value back in line with the mark.
    const bool on = !isChecked(item);
    setChecked(item, on);
    value = on;
    // Turning the pin numbers on, for example, logs VPN>ViewPinNumbers=Yes, so the line holds the
    // resulting state and not merely that it was toggled.
    log(logPrefix + (on ? QStringLiteral("Yes") : QStringLiteral("No")));
}

void MainController::ToggleViewDieAttachPadCommand()
{
    toggleViewItem(QStringLiteral("DoViewDieAttachPad"), state_.ViewDieAttachPad, QStringLiteral("VDAP>ViewDieAttachPad="));
    // This toggle repaints the background layer as well, before the die data; the three toggles
    // below repaint the die data alone.
    drawBackgroundLayer();
    drawDieData();
    changed();
}

// The menu's pin numbers are the flag ViewCBPNumbers; the SBP numbers have their own item and
// flag.
void MainController::ToggleViewPinNumbersCommand()
{
    toggleViewItem(QStringLiteral("DoViewPinNumbers"), state_.ViewCBPNumbers, QStringLiteral("VPN>ViewPinNumbers="));
    drawDieData();
    changed();
}

void MainController::ToggleViewSBPNumbersCommand()
{
    toggleViewItem(QStringLiteral("DoViewSBPNumbers"), state_.ViewSBPNumbers, QStringLiteral("VSN>ViewSBPNumbers="));
    drawDieData();
    changed();
}

void MainController::ToggleViewPadsAndPinsCommand()
{
    toggleViewItem(QStringLiteral("DoViewPadsAndPins"), state_.ViewPadsAndPins, QStringLiteral("VPNP>DoViewPadsAndPins="));
    drawDieData();
    changed();
}

// Sets the four options instead of toggling them, so a second call leaves them all on. It writes
// one log line for the four, with no Yes or No after the equals sign.
void MainController::ViewAllCommand()
{
    // The marks must be set along with the flags: toggleViewItem reads the mark, and a mark left
    // off would make the next toggle turn the option on instead of off.
    for (const char *n : {"DoViewDieAttachPad", "DoViewPinNumbers", "DoViewSBPNumbers", "DoViewPadsAndPins"})
        setChecked(QString::fromLatin1(n), true);
    state_.ViewDieAttachPad = state_.ViewCBPNumbers = state_.ViewSBPNumbers = state_.ViewPadsAndPins = true;
    log(QStringLiteral("VALL>ViewAll="));
    drawBackgroundLayer();
    drawDieData();
    changed();
}

// Starts the pan mode from a menu or from the main toolbar's view list.
void MainController::PanCommand()
{
    // Such a pick does not pass through ToolbarClick as a click on the navigation bar, which would
    // update the button, so it is shown pressed here.
    bars.NavTB.button(9).value = true;
    if (actions.navClick)
        actions.navClick(QStringLiteral("Pan"));
    else
        beep();
    changed();
}

// The four directional pans hand their key to navClick, or beep when none is set. Unlike
// PanCommand they press no button and do not call changed() themselves.
void MainController::PanLeftCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanLeft")) : beep();
}

void MainController::PanRightCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanRight")) : beep();
}

void MainController::PanUpCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanUp")) : beep();
}

void MainController::PanDownCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanDown")) : beep();
}

// The View menu's items and the main toolbar's view list.
void MainController::addViewMenuItems(MenuHandlers &h)
{
    // The VZM names must match the keys in the two picture tables of the toolbar code, which pass
    // them to MenuClick. They lead to the same actions and methods as the Do items above, so a
    // view behaves alike from the menu and from the toolbar.
    h.insert({
        {"DoZoomAll", runs(actions.zoomAll)},
        {"DoZoomWindow", runs(actions.zoomWindow)},
        {"DoZoomIn", runs(actions.zoomIn)},
        {"DoZoomOut", runs(actions.zoomOut)},
        {"DoPan", [this] { PanCommand(); }},
        {"DoPanLeft", [this] { PanLeftCommand(); }},
        {"DoPanRight", [this] { PanRightCommand(); }},
        {"DoPanUp", [this] { PanUpCommand(); }},
        {"DoPanDown", [this] { PanDownCommand(); }},
        {"DoViewDieAttachPad", [this] { ToggleViewDieAttachPadCommand(); }},
        {"DoViewPinNumbers", [this] { ToggleViewPinNumbersCommand(); }},
        {"DoViewSBPNumbers", [this] { ToggleViewSBPNumbersCommand(); }},
        {"DoViewPadsAndPins", [this] { ToggleViewPadsAndPinsCommand(); }},
        {"DoViewAll", [this] { ViewAllCommand(); }},
    // the toolbar's view list
        {"VZMAll", runs(actions.zoomAll)},
        {"VZMWindow", runs(actions.zoomWindow)},
        {"VZMZIn", runs(actions.zoomIn)},
        {"VZMZOut", runs(actions.zoomOut)},
        {"VZMPan", [this] { PanCommand(); }},
        {"VZMPanLeft", [this] { PanLeftCommand(); }},
        {"VZMPanRight", [this] { PanRightCommand(); }},
        {"VZMPanUp", [this] { PanUpCommand(); }},
        {"VZMPanDown", [this] { PanDownCommand(); }},
    });
}

} // namespace tess
