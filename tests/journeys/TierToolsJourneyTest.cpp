// The Tier Assignment window and the snap tools of the wire-bond toolbar as a person drives
// them: pads moved onto tiers and applied, the buttons of inactive tiers, a design without a
// net list, bond pads dragged off their tier and snapped back, Esc and Cancel.
#include "support/JourneyDriver.h"

#include <QLineEdit>
#include <QTest>

namespace tess::test {
namespace {

using TierToolsJourney = Journey;

// Two active tiers with their bond pad sizes and clearances, typed into the command box.
void twoTiers(JourneyDriver &d)
{
    for (const char *line : {"FOTA=1 Yes", "FOTT=1 Ground", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOW2P=1 10",
                             "FOP2P=1 15", "FOTA=2 Yes", "FOTT=2 Power", "FOTD=2 500", "FOPW=2 60", "FOPH=2 120",
                             "FOW2P=2 10", "FOP2P=2 15"})
        d.command(QString::fromLatin1(line));
}

QStringList tiersOfNet(JourneyDriver &d, const QString &net)
{
    QStringList out;
    for (const DiePad &p : d.state().Pads)
        if (p.Net == net)
            out << p.Tier;
    out.removeDuplicates();
    return out;
}

TEST_F(TierToolsJourney, PadsMovedOntoTiersAreAppliedAndCancelCloses)
{
    d.start();
    twoTiers(d);
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    EXPECT_EQ(as->windowTitle(), QStringLiteral("Tier Assignment"));
    // The lists and buttons of the inactive tiers 3 and 4 cannot be used.
    EXPECT_TRUE(d.enabled(as, "Cmd0"));
    EXPECT_FALSE(d.enabled(as, "Cmd10"));
    EXPECT_FALSE(d.enabled(as, "Lst4"));

    // By net, without Auto: a move waits for Apply.
    d.click(as, "Net");
    EXPECT_TRUE(d.items(as, "Lst0").contains(QStringLiteral("VSS")));
    d.click(as, "Auto");
    EXPECT_FALSE(d.checked(as, "Auto"));
    const qsizetype vss = d.items(as, "Lst0").count(QStringLiteral("VSS"));
    d.clickItem(as, "VSS", "Lst0");
    d.click(as, "Cmd0"); // "1>"
    // The lists show one line per pad: every VSS pad is listed under tier 1 now.
    const QStringList tier1 = d.items(as, "Lst1");
    EXPECT_EQ(tier1.count(QStringLiteral("VSS")), tier1.size());
    EXPECT_EQ(tier1.size(), vss);
    EXPECT_EQ(tiersOfNet(d, "VSS"), QStringList{QString()});
    d.click(as, "Apply");
    EXPECT_EQ(tiersOfNet(d, "VSS"), QStringList{QStringLiteral("0")});
    for (const DiePad &p : d.state().Pads)
        if (p.Net == QLatin1String("VSS"))
            EXPECT_NE(p.WBPX, 0.0f) << p.PadName.toStdString(); // placed on its tier

    // With Auto the move is applied at once.
    d.click(as, "Auto");
    d.clickItem(as, "VDD", "Lst0");
    d.click(as, "Cmd1"); // "2>"
    EXPECT_EQ(tiersOfNet(d, "VDD"), QStringList{QStringLiteral("1")});

    // Esc is the die view's cancel: the window stays. Cancel closes it.
    d.key(as, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("Assign"));
    d.screenshot(as, "assigned");
    d.click(as, "Cancel");
    EXPECT_FALSE(d.isShown("Assign"));
    const QStringList log = d.runLog();
    for (const char *line : {"ASN>AssignNet", "ASA>AssignAuto=No", "ASM>AssignMove=(0:1) VSS", "ASAPPLY>AssignApply",
                             "ASA>AssignAuto=Yes", "ASM>AssignMove=(0:2) VDD", "ASCANCEL>AssignCancel"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    d.finishAndReplay();
}

// Tiers made active on the Properties window's fan-out page show Signal on their pages, and the
// pads applied to them get that type, as they do after a save and reopen.
TEST_F(TierToolsJourney, TiersMadeActiveOnTheFanOutPageGiveTheirPadsTheTypeShown)
{
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop);
    d.clickItem(prop, "Fan Out", "Tree");
    d.click(prop, "Opt0(3)"); // tier 1 active
    d.click(prop, "Opt0(5)"); // tier 2 active
    d.clickItem(prop, "Tier 2", "Tree");
    EXPECT_TRUE(d.checked(prop, "Opt0(24)")); // signal
    EXPECT_EQ(d.state().Tiers[0].Net, QStringLiteral("Signal"));
    EXPECT_EQ(d.state().Tiers[1].Net, QStringLiteral("Signal"));
    for (const char *line : {"FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOW2P=1 10", "FOP2P=1 15", "FOTD=2 500",
                             "FOPW=2 60", "FOPH=2 120", "FOW2P=2 10", "FOP2P=2 15"})
        d.command(QString::fromLatin1(line));

    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    d.click(as, "Net");
    d.click(as, "Auto");
    d.clickItem(as, "VSS", "Lst0");
    d.click(as, "Cmd0"); // "1>"
    d.clickItem(as, "VDD", "Lst0");
    d.click(as, "Cmd1"); // "2>"
    d.click(as, "Apply");
    int typed = 0;
    for (const DiePad &p : d.state().Pads) {
        if (p.Net != QLatin1String("VSS") && p.Net != QLatin1String("VDD"))
            continue;
        EXPECT_EQ(p.Typ, QStringLiteral("Signal")) << p.PadName.toStdString();
        ++typed;
    }
    EXPECT_GT(typed, 2);
    d.click(as, "Cancel");
    d.finishAndReplay();
}

// Without a design there is nothing to assign: the tools cannot be chosen.
TEST_F(TierToolsJourney, WithoutADesignTheToolsCannotBeChosen)
{
    d.start(QString());
    EXPECT_FALSE(d.menuItemEnabled({"Tools", "Tier Assignment"}));
    EXPECT_FALSE(d.menuItemEnabled({"Tools", "Fan Out"}));
    d.finishAndReplay();
}

// Bond pads put off their tier go back onto it with Snap Selected for the pads selected and
// with Snap All for every pad; Snap Selected with none selected is refused.
TEST_F(TierToolsJourney, SnapPutsBondPadsBackOnTheirTier)
{
    d.start();
    twoTiers(d);
    for (const char *line : {"AS", "ASN", "ASA=No", "ASM=(0:1) VSS", "ASM=(0:2) VDD", "ASAPPLY", "ASCANCEL"})
        d.command(QString::fromLatin1(line));
    const DiePad placed1 = d.state().Pads[0], placed4 = d.state().Pads[3];
    ASSERT_EQ(placed1.PadName, QStringLiteral("1"));
    ASSERT_EQ(placed4.PadName, QStringLiteral("4"));
    ASSERT_EQ(placed1.Tier, QStringLiteral("0"));

    // Two bond pads moved off their tier on their pad pages.
    d.clickTab(nullptr, "Wire Bond");
    d.click(nullptr, "TB3_1"); // edit bond pads: the Properties window comes up on the first pad
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop); // off the die view
    d.type(prop, "PD(11)", "-3000");
    d.clickItem(prop, "#4", "Tree");
    d.type(prop, "PD(11)", "-3100");
    EXPECT_NE(d.state().Pads[0].WBPX, placed1.WBPX);
    EXPECT_NE(d.state().Pads[3].WBPX, placed4.WBPX);
    d.clickWidget(d.commandBox());
    d.key(d.commandBox(), Qt::Key_Escape); // in the main window: the tool ends, no pad stays selected

    d.click(nullptr, "TB3_3"); // snap to tier: All and Selected come up
    QStringList log = d.runLog();
    d.answerMessage("No pads are selected");
    d.click(nullptr, "TB4_2"); // selected, with none selected
    EXPECT_EQ(d.runLog(), log);
    EXPECT_NE(d.state().Pads[3].WBPX, placed4.WBPX);

    // A band drawn with Shift around the bond pad of pad 4 selects it; Snap Selected puts only
    // that bond pad back.
    const QPoint four = d.padPixel("4", JourneyDriver::PadEnd::Bond);
    d.drag(four - QPoint(4, 4), four + QPoint(4, 4), Qt::LeftButton, Qt::ShiftModifier);
    d.click(nullptr, "TB4_2");
    EXPECT_FLOAT_EQ(d.state().Pads[3].WBPX, placed4.WBPX);
    EXPECT_NE(d.state().Pads[0].WBPX, placed1.WBPX);
    EXPECT_EQ(d.runLog().last(), QStringLiteral("WBPSS>SnapToTierSelected=4"));

    d.click(nullptr, "TB4_1"); // all
    EXPECT_FLOAT_EQ(d.state().Pads[0].WBPX, placed1.WBPX);
    EXPECT_EQ(d.runLog().last(), QStringLiteral("WBPSA>WBPSnapToTierAll"));
    d.screenshot(&d.mainWindow(), "snapped");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
