// What the lists and trees of the tool windows show is whole: a net's or pad's name is never cut
// short with an ellipsis for want of width (the column is as wide as its widest item and scrolls
// sideways to it), in the Properties tree and grid, the Tier Assignment lists and every other
// tool window, also after a list is filled again with longer names.
#include "support/ToolWindowWays.h"

#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTreeWidget>

namespace tess::test {
namespace {

using NamesShownWholeJourney = Journey;

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The sample's tiers, as its fan-out script sets them, assigns the pads by net and snaps them (its
// project load, fan-out and exports left out): the Tier Assignment lists hold long net
// names on every tier.
void setTiers(JourneyDriver &d)
{
    QFile f(QStringLiteral(SOURCE_DIR "/examples/Chip328/FanOut.vud"));
    if (!f.open(QIODevice::ReadOnly))
        FAIL() << "the sample's fan-out script cannot be read";
    QByteArray lines;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("FLP"))
            continue;
        lines += line + '\n';
        if (line.trimmed() == "WBPSA")
            break;
    }
    d.addWorkFile(QStringLiteral("tiers.vud"), lines);
    d.command(QStringLiteral("RUN=") + d.work(QStringLiteral("tiers.vud")));
}

// The issue's own case: the nets of the Properties tree, opened by the die pad tool on the die
// tab, and the Tier Assignment lists on the wire-bond tab, filled by pin numbers and then again
// by nets, one list of the same length whose names grew.
TEST_F(NamesShownWholeJourney, PropertiesTreeAndTierListsShowWholeNetNames)
{
    d.start();
    d.clickTab(nullptr, "Die");
    d.menu({"Tools", "Edit", "Die Pad"});
    QWidget *prop = d.window("Prop");
    auto *tree = prop->findChild<QTreeWidget *>(QStringLiteral("Tree"));
    ASSERT_TRUE(tree);
    d.clickItem(prop, "Nets", "Tree");
    d.key(tree, Qt::Key_Right); // opens the list of nets
    EXPECT_TRUE(d.items(prop, "Tree").contains("sdo_D_data_0_o"));
    EXPECT_EQ(joined(d.cutItems(prop)), QString());
    // The tree's pane widened to the names: none is cut at its edge either.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    d.clickItem(prop, "sdo_D_data_0_o", "Tree");
    EXPECT_EQ(tree->currentItem()->text(0), "sdo_D_data_0_o");
    EXPECT_EQ(joined(d.cutItems(prop)), QString()) << "the net's page";
    d.screenshot(prop, "properties-tree");
    d.closeWindow(prop);

    d.clickTab(nullptr, "Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    for (const char *key : {"Pin", "Net", "Pkg Pin", "Net"}) {
        SCOPED_TRACE(key);
        d.click(as, key);
        EXPECT_EQ(joined(d.cutItems(as)), QString());
        // The pin list and the net list's listing widened to their lines: none is cut at the
        // list's edge either.
        for (const char *name : {"Lst0", "Lst5"}) {
            auto *list = as->findChild<QListWidget *>(QLatin1String(name));
            ASSERT_TRUE(list);
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << name;
        }
    }
    EXPECT_TRUE(d.items(as, "Lst0").contains("sdi_A_sclk_ex_i"));
    d.screenshot(as, "tier-lists");
    d.click(as, "Cancel");
    d.finishAndReplay();
}

// Every tool window, on a design with tiers and every pad selected: no list, tree or grid cuts
// an item; the Properties tree all open, and a page of each kind of node in turn.
TEST_F(NamesShownWholeJourney, EveryToolWindowShowsItsItemsWhole)
{
    d.start();
    setTiers(d);
    d.command("BS=(-9000:-9000) (9000:9000)");
    for (const ToolWindowWay &way : toolWindowWays()) {
        if (way.modal)
            continue;
        SCOPED_TRACE(way.form);
        way.open(d);
        QWidget *w = d.window(way.form);
        EXPECT_EQ(joined(d.cutItems(w)), QString());
        if (QLatin1String(way.form) == QLatin1String("Prop")) {
            auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("Tree"));
            ASSERT_TRUE(tree);
            d.clickItem(w, "Chip328.prj", "Tree");
            d.key(tree, Qt::Key_Asterisk); // opens every node under the root
            EXPECT_EQ(joined(d.cutItems(w)), QString()) << "the tree all open";
            const QStringList nodes = d.items(w, "Tree");
            for (const char *node : {"System", "Project", "Net List", "U1", "BSG_TWO_328", "sdi_A_sclk_ex_i", "VSS",
                                     "Die Data", "#7", "Tier 1", "Pad", "DRC", "Statistics"}) {
                SCOPED_TRACE(node);
                ASSERT_TRUE(nodes.contains(QLatin1String(node)));
                d.clickItem(w, QLatin1String(node), "Tree");
                EXPECT_EQ(joined(d.cutItems(w)), QString());
            }
        }
        closeToolWindow(d, way, w);
    }
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
