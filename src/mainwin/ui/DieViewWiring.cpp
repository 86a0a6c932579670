/*
 * Fills the main window's die view actions with calls to the navigation functions, and copies the
 * tab and two toggle buttons into the view's state. A navigation click copies in, runs the
 * command, copies the toggles back, then sets the pointer and redraws; the zoom actions take the
 * same path with a fixed key. Controller and view are held by reference and must outlive the
 * actions.
 */
#include "mainwin/ui/DieViewWiring.h"

#include "core/ProgramState.h"
#include "dieview/DieDraw.h"
#include "dieview/Navigation.h"
#include "dieview/ui/DieViewWidget.h"
#include "mainwin/MainController.h"

namespace tess {

void wireDieView(MainController &controller, DieViewWidget &view)
{
    MainActions &a = controller.actions;
    ProgramState &s = controller.state();
    // The window's tab and toggle buttons into the view's state, and back.
    auto syncIn = [&controller, &s] {
        s.DieView.Tab = controller.sst0();
        s.DieView.ZoomWindowPressed = controller.bars.NavTB.button(7).value;
        s.DieView.PanPressed = controller.bars.NavTB.button(9).value;
    };
    auto syncOut = [&controller, &s] {
        controller.bars.NavTB.button(7).value = s.DieView.ZoomWindowPressed;
        controller.bars.NavTB.button(9).value = s.DieView.PanPressed;
    };
    a.navClick = [&view, syncIn, syncOut](const QString &key) {
        syncIn();
        NavTBclk(view.services(), key);
        syncOut();
        view.setCursor(view.services().state.DieView.NavPointer ? Qt::SizeAllCursor : Qt::ArrowCursor);
        view.drawDieData();
    };
    // Each zoom action takes its own copy of navClick at this point, so navClick has to be
    // assigned first, and replacing it later does not reach them.
    a.zoomAll = [nav = a.navClick] { nav(QStringLiteral("ZoomAll")); };
    a.zoomIn = [nav = a.navClick] { nav(QStringLiteral("ZIn")); };
    a.zoomOut = [nav = a.navClick] { nav(QStringLiteral("ZOut")); };
    a.zoomWindow = [&controller, nav = a.navClick] {
        // Set before the call because syncIn copies the button into ZoomWindowPressed, which the
        // command then finds as pressed.
        controller.bars.NavTB.button(7).value = true;
        nav(QStringLiteral("ZoomWindow"));
    };
    a.panClick = [&view, syncIn](int index) {
        syncIn();
        Pan_Click(view.services(), index);
    };
    a.scaleWorld = [&view, syncIn](const QString &file) {
        syncIn();
        ScaleWorld(view.services().state, file);
        if (view.overview())
            view.overview()->update();
    };
    a.clrHandles = [&s] { ClrHandles(s); };
    a.drawAllDiePads = [&view] { view.drawAllDiePads(); };
    view.navButtonsChanged = syncOut;
    // The wheel arrives as the view's own wheel events: no hook to install.
    view.selectDieTab = [&controller, &s] {
        controller.SetSST0(0);
        s.DieView.Tab = controller.sst0();
    };
    a.installWheelHook = [] {};
    a.removeWheelHook = [] {};
}

} // namespace tess
