// A tool window stays above the main window it belongs to: the main window maximised, a click in
// its die view leaves every open tool window shown over it, whether "Tools Always on Top" makes
// it owned by the main window or free-standing, with the die tab or the wire-bond tab showing.
// (Without a window manager nothing restacks the windows; the test that runs these journeys under
// openbox is the one that shows it.)
#include "support/ToolWindowWays.h"

namespace tess::test {
namespace {

using ToolWindowsAboveJourney = Journey;

// Opens each tool window with `tab` showing, clicks the die view beside it and expects it
// still shown over the main window; then closes it.
void clickBesideEachWindow(JourneyDriver &d, const QString &tab)
{
    for (const ToolWindowWay &way : toolWindowWays()) {
        if (way.modal)
            continue; // the automatic renumbering's: nothing behind it takes a click
        SCOPED_TRACE(std::string(way.form) + " over the " + tab.toStdString() + " tab");
        d.clickTab(nullptr, tab);
        way.open(d);
        QWidget *w = d.window(way.form);
        const QPoint beside(8, d.mainWindow().dieView()->height() / 2); // the black margin of the view
        ASSERT_TRUE(w->frameGeometry().intersects(d.mainWindow().frameGeometry()));
        ASSERT_FALSE(w->frameGeometry().contains(d.mainWindow().dieView()->mapToGlobal(beside)));
        d.clickWidget(d.mainWindow().dieView(), beside);
        EXPECT_EQ(d.coveredBy(w), QString()) << "after a click in the die view";
        EXPECT_TRUE(w->isVisible());
        closeToolWindow(d, way, w, d.mainWindow().dieView()); // after the click there, the view has the keys
        ASSERT_FALSE(d.isShown(way.form));
    }
}

// The window the issue found buried: Tools > Edit > Die Pad opens the Properties window.
TEST_F(ToolWindowsAboveJourney, PropertiesOfTheDiePadToolStayAboveTheMaximisedMainWindow)
{
    d.start();
    d.maximiseWindow(&d.mainWindow());
    d.clickTab(nullptr, "Die");
    d.menu({"Tools", "Edit", "Die Pad"});
    QWidget *prop = d.window("Prop");
    d.clickWidget(d.mainWindow().dieView(), QPoint(8, d.mainWindow().dieView()->height() / 2));
    EXPECT_EQ(d.coveredBy(prop), QString());
    d.screenshot(nullptr, "above-the-maximised-main-window");
    d.finishAndReplay();
}

// Every tool window, free-standing on both tabs, then owned after the option is turned on.
TEST_F(ToolWindowsAboveJourney, EveryToolWindowStaysAboveOwnedOrNot)
{
    d.start();
    d.maximiseWindow(&d.mainWindow());
    ASSERT_FALSE(d.menuItemChecked({"Options", "Tools Always on Top"}));
    clickBesideEachWindow(d, "Die");
    clickBesideEachWindow(d, "Wire Bond");
    d.menu({"Options", "Tools Always on Top"});
    ASSERT_TRUE(d.menuItemChecked({"Options", "Tools Always on Top"}));
    clickBesideEachWindow(d, "Die");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
