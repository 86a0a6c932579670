// The open tool windows follow the design whatever changes it: a pad renumbered by hand in the
// die view and the project read back by Save As (the Properties tree and pad page), a new design
// and another opened (the Tier Assignment lists), tiers made active in the Properties window or by
// a typed line (the Tier Assignment buttons), a net list load that fails and is put back; and
// every tool window is wide enough for its title on the window manager's title bar.
#include "support/JourneyDriver.h"
#include "support/ToolWindowWays.h"

#include "core/ProgramState.h"

#include <QFontMetrics>
#include <QTableWidget>
#include <QTreeWidget>

namespace tess::test {
namespace {

using ToolWindowsFollowJourney = Journey;

// The captions of the Properties tree's pad nodes, in the order of the pads.
QStringList padNodes(QWidget *prop)
{
    QStringList out;
    auto *tree = prop->findChild<QTreeWidget *>(QStringLiteral("Tree"));
    const QList<QTreeWidgetItem *> found =
        tree ? tree->findItems(QStringLiteral("Pad Data"), Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem *>();
    if (found.isEmpty())
        return out;
    for (int i = 0; i < found.first()->childCount(); ++i)
        out << found.first()->child(i)->text(0);
    return out;
}

QString corner(QWidget *prop)
{
    auto *grid = prop->findChild<QTableWidget *>(QStringLiteral("Grid"));
    return grid && grid->horizontalHeaderItem(0) ? grid->horizontalHeaderItem(0)->text() : QString();
}

int padIndex(JourneyDriver &d, const QString &name)
{
    const auto &pads = d.state().Pads;
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i].PadName == name)
            return int(i);
    return -1;
}

// What the pad page of Properties shows: its title, and the number in its "Number" box.
QString padPage(JourneyDriver &d, QWidget *prop)
{
    return corner(prop).trimmed() + QLatin1Char(' ') + d.text(prop, QStringLiteral("PD(0)"));
}

TEST_F(ToolWindowsFollowJourney, PropertiesFollowsAPadRenumberedByHandAndTheProjectReadBack)
{
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop);
    d.clickItem(prop, "#9", "Tree");
    EXPECT_EQ(padPage(d, prop), QStringLiteral("Pad Data 9"));
    const int nine = padIndex(d, "9");
    ASSERT_GE(nine, 0);

    d.clickTab(nullptr, "Die");
    d.menu({"Tools", "Renumber Pads", "Manual"});
    QWidget *manual = d.window("Manual Renumbering");
    d.moveWindow(manual);
    const QPoint at = d.padPixel("9");
    d.mouseMove(at);
    d.mouseClick(at);
    ASSERT_EQ(d.state().Pads[size_t(nine)].PadName, QStringLiteral("1"));
    // The tree names the pad by its new number where it stands, and its page shows it.
    d.waitFor("the tree and the page of the pad renumbered 1",
              [&] { return padNodes(prop).value(nine) == QLatin1String("#1") && padPage(d, prop) == QLatin1String("Pad Data 1"); },
              [&] { return QStringLiteral("%1 and %2").arg(padNodes(prop).value(nine), padPage(d, prop)); });
    d.screenshot(prop, "renumbered");
    d.key(d.mainWindow().dieView(), Qt::Key_Escape);

    // Save As reads the project back: the window shows the pads as read.
    d.answerFile(d.work("Renumbered.prj"));
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_EQ(padNodes(prop).value(nine), QStringLiteral("#1"));
    EXPECT_EQ(padNodes(prop).count(QStringLiteral("#9")), 0);
    EXPECT_EQ(padPage(d, prop), QStringLiteral("Pad Data 1"));
    EXPECT_EQ(d.window("Prop")->findChild<QTreeWidget *>(QStringLiteral("Tree"))->topLevelItem(0)->text(0),
              QStringLiteral("Renumbered.prj"));
    d.screenshot(prop, "read-back");
    d.finishAndReplay();
}

TEST_F(ToolWindowsFollowJourney, TierAssignmentFollowsANewDesignAndAnotherOpened)
{
    d.start();
    d.clickTab(nullptr, "Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    d.moveWindow(as);
    EXPECT_EQ(d.items(as, "Lst0").size(), 328);

    d.answerMessage("This will clear the current project.", "Yes");
    d.menu({"File", "New"});
    d.waitFor("the lists of the new design, which has no pads and no net list",
              [&] { return d.items(as, "Lst0").isEmpty() && d.items(as, "Lst5").isEmpty(); },
              [&] { return QStringLiteral("%1 pads and %2 net list lines").arg(d.items(as, "Lst0").size()).arg(d.items(as, "Lst5").size()); });
    d.screenshot(as, "new-design");

    d.answerFile(d.work("Chip328.prj"));
    d.menu({"File", "Open Project"});
    d.waitFor("the lists of the design opened", [&] { return d.items(as, "Lst0").size() == 328; },
              [&] { return QStringLiteral("%1 pads").arg(d.items(as, "Lst0").size()); });
    EXPECT_TRUE(d.items(as, "Lst0").contains(QStringLiteral("328")));
    d.screenshot(as, "opened");
    d.finishAndReplay();
}

TEST_F(ToolWindowsFollowJourney, TierAssignmentButtonsFollowTiersMadeActiveElsewhere)
{
    d.start();
    d.clickTab(nullptr, "Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    d.moveWindow(as);
    // No tier of the sample is active: no move button can be used.
    EXPECT_FALSE(d.enabled(as, "Cmd0"));
    EXPECT_FALSE(d.enabled(as, "Cmd1"));

    // Tiers 1 and 2 made active with the mouse in the Properties window.
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop, QPoint(as->frameGeometry().left(), as->frameGeometry().bottom() + 8));
    d.clickItem(prop, "Fan Out", "Tree");
    d.click(prop, "Opt0(3)"); // tier 1 active
    d.waitFor("the \"1>\" button usable", [&] { return d.enabled(as, "Cmd0"); });
    EXPECT_FALSE(d.enabled(as, "Cmd1"));
    d.click(prop, "Opt0(5)"); // tier 2 active
    d.waitFor("the \"2>\" button usable", [&] { return d.enabled(as, "Cmd1") && d.enabled(as, "Cmd6"); });
    // Tier 3 by a line typed into the command box.
    d.command("FOTA=3 Yes");
    d.waitFor("the \"3>\" button usable", [&] { return d.enabled(as, "Cmd2"); });
    EXPECT_TRUE(d.enabled(as, "Lst3"));
    EXPECT_FALSE(d.enabled(as, "Lst4"));
    d.screenshot(as, "tiers-active");

    // And they move pads without another key option clicked first.
    d.clickItem(as, "7", "Lst0");
    d.click(as, "Cmd0"); // "1>"
    EXPECT_EQ(d.state().Pads[size_t(padIndex(d, "7"))].Tier, QStringLiteral("0"));
    d.finishAndReplay();
}

// A net list whose reports cannot be written fails and leaves the design as it was: the Tier
// Assignment window, open over it, shows the design's own lists afterwards, by menu and by line.
TEST_F(ToolWindowsFollowJourney, TierAssignmentShowsTheDesignAFailedNetListLoadPutBack)
{
    d.start();
    d.addWorkFile("Other.wrl", [&] {
        QFile f(d.work("Chip328.wrl"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    // A folder where a report goes: it cannot be written.
    d.addWorkFile("Other.wrl_SBN/in-the-way", "x");
    d.clickTab(nullptr, "Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    d.moveWindow(as);
    const QStringList pins = d.items(as, "Lst0");
    const QStringList listing = d.items(as, "Lst5");
    ASSERT_EQ(pins.size(), 328);

    // By menu: the load clears the design before it reads the net list, and puts it back.
    d.answerFile(d.work("Other.wrl"));
    d.answerMessage("Other.wrl_SBN", "OK");
    d.menu({"File", "Load", "Net List"});
    d.settle();
    EXPECT_EQ(d.items(as, "Lst0"), pins);
    EXPECT_EQ(d.items(as, "Lst5"), listing);
    EXPECT_EQ(d.state().NetListPath, d.work("Chip328.wrl"));
    // By a line typed into the command box.
    d.answerMessage("Other.wrl_SBN", "OK");
    d.command("FLNL=" + d.work("Other.wrl"));
    d.settle();
    EXPECT_EQ(d.items(as, "Lst0"), pins);
    EXPECT_EQ(d.items(as, "Lst5"), listing);
    EXPECT_EQ(d.state().NetListPath, d.work("Chip328.wrl"));
    d.expectDialogsAnswered();
    d.screenshot(as, "put-back");
    d.finishAndReplay();
}

// The width a title needs on the window manager's bar: its text in the bar's bold face, beside
// the window's icon and three buttons about as wide as the bar is high.
int titleNeeds(QWidget *w)
{
    QFont bold = w->font();
    bold.setBold(true);
    const int bar = std::max(0, w->frameGeometry().height() - w->geometry().height());
    return QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 4 * bar;
}

TEST_F(ToolWindowsFollowJourney, EveryToolWindowIsWideEnoughForItsTitle)
{
    d.start();
    for (const ToolWindowWay &way : toolWindowWays()) {
        SCOPED_TRACE(way.form);
        if (way.modal) {
            d.clickTab(nullptr, "Die");
            d.onDialog("the Auto Renumber window", [this](QWidget *w) {
                EXPECT_GE(w->width(), titleNeeds(w)) << w->windowTitle().toStdString();
                d.screenshotOnScreen(w, QStringLiteral("Renum"));
                d.closeWindow(w);
            });
            d.menu({"Tools", "Renumber Pads", "Auto"});
            continue;
        }
        way.open(d);
        QWidget *w = d.window(way.form);
        d.waitFor("the window's frame from the window manager",
                  [&] { return w->frameGeometry() != w->geometry() || !qEnvironmentVariableIsSet("JOURNEY_WINDOW_MANAGER"); });
        EXPECT_GE(w->width(), titleNeeds(w)) << w->windowTitle().toStdString();
        d.screenshotOnScreen(w, QLatin1String(way.form));
        closeToolWindow(d, way, w);
    }
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
