// The journey driver itself: a click meant for a widget that another window of the program
// covers stops the step at once, naming both windows and the pixel, instead of landing on the
// cover and failing the journey much later by what it did there.
#include "support/JourneyDriver.h"

#include <QTabBar>

#include <gtest/gtest-spi.h>

#include <exception>
#include <utility>

namespace tess::test {
namespace {

using DriverJourney = Journey;

// The tab bar of the main window that shows `caption`, and the tab's index on it.
std::pair<QTabBar *, int> mainTab(JourneyDriver &d, const QString &caption)
{
    for (QTabBar *bar : d.mainWindow().findChildren<QTabBar *>())
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
            const QString shown = bar->tabText(i).remove(QLatin1Char('&')).trimmed();
            if ((shown.isEmpty() ? bar->tabToolTip(i) : shown) == caption)
                return {bar, i};
        }
    return {nullptr, -1};
}

TEST_F(DriverJourney, AClickOnACoveredWidgetFailsNamingTheCover)
{
    d.start();
    d.clickTab(nullptr, "Die");
    const auto [bar, wireBond] = mainTab(d, QStringLiteral("Wire Bond"));
    ASSERT_TRUE(bar);
    ASSERT_NE(bar->currentIndex(), wireBond);

    // The person leaves the Properties window over the tab (well inside it, off its title bar).
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    const QPoint tab = bar->mapToGlobal(bar->tabRect(wireBond).center());
    d.moveWindow(prop, tab - QPoint(60, 60));
    ASSERT_TRUE(prop->frameGeometry().contains(tab));

    const QString expected = QStringLiteral("the click on the tab \"Wire Bond\" in \"%1\" lands on \"%2\", which covers "
                                            "it (the pointer at (%3, %4) on the screen")
                                 .arg(d.mainWindow().windowTitle(), prop->windowTitle())
                                 .arg(tab.x())
                                 .arg(tab.y());
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                d.clickTab(nullptr, "Wire Bond");
            } catch (const std::exception &) {
                // The step stops at its failure; the journey goes on here to show the way out.
            }
        },
        expected.toStdString());
    EXPECT_NE(bar->currentIndex(), wireBond);

    // Dragged aside, the cover leaves the tab to the same click.
    d.moveWindow(prop);
    d.clickTab(nullptr, "Wire Bond");
    EXPECT_EQ(bar->currentIndex(), wireBond);
    d.closeWindow(prop);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
