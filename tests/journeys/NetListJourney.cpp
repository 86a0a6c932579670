#include "support/JourneyDriver.h"

#include "core/ShownText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTextBlock>

namespace tess::test {
namespace {

using NetListJourney = Journey;

std::string S(const QStringList &list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

QPlainTextEdit *netListView(JourneyDriver &d)
{
    return qobject_cast<QPlainTextEdit *>(d.find(nullptr, QStringLiteral("NL")));
}

// A click on the net list view at the first place where `text` stands.
void clickText(JourneyDriver &d, const QString &text)
{
    QPlainTextEdit *nl = netListView(d);
    const int at = int(nl->toPlainText().indexOf(text));
    ASSERT_GE(at, 0) << text.toStdString();
    QTextCursor c(nl->document());
    c.setPosition(at + 1);
    nl->ensureCursorVisible();
    nl->setTextCursor(c);
    const QPoint p = nl->cursorRect(c).center();
    d.mousePress(nl->viewport(), p);
    d.mouseRelease(nl->viewport(), p);
}

QStringList selectedPads(JourneyDriver &d)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    return names;
}

// The net list tab: its views, a click on a node line that selects its pad, a view whose report
// was deleted refused with its message; the Tier Assignment window lists the target report of
// the component beside the pads, moves a pad to a tier and applies it, and its Cancel closes it.
TEST_F(NetListJourney, NetListViewsAndTheTierAssignmentListing)
{
    d.start();
    d.clickTab(nullptr, "Net List");
    d.click(nullptr, "NLopt0");
    EXPECT_TRUE(d.text(nullptr, "NL").startsWith("PATH,BSG_TWO_328(MAINHIER)"));
    clickText(d, "\nU1,9\n");
    EXPECT_EQ(netListView(d)->textCursor().selectedText(), "U1,9");
    EXPECT_EQ(S(selectedPads(d)), "9");

    d.click(nullptr, "NLopt4"); // Target: the component's report, written and shown
    EXPECT_TRUE(d.text(nullptr, "NL").contains("* Output - Sorted By Target - Chip328.wrl_SBT"));
    EXPECT_TRUE(QFile::exists(d.work("Chip328.wrl_SBT")));
    EXPECT_EQ(d.text(nullptr, "Parts"), "U1");

    // A report deleted behind the program's back: its view is refused, the text stays.
    const QString shown = d.text(nullptr, "NL");
    ASSERT_TRUE(QFile::remove(d.work("Chip328.wrl_SBN")));
    d.answerMessage("Chip328.wrl_SBN not found!");
    d.click(nullptr, "NLopt1");
    EXPECT_EQ(d.text(nullptr, "NL"), shown);

    // Two tiers by command, then the Tier Assignment window by its menu item.
    for (const char *line : {"FOTA=1 Yes", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOTA=2 Yes", "FOTD=2 600",
                             "FOPW=2 60", "FOPH=2 120"})
        d.command(QString::fromLatin1(line));
    d.clickTab(nullptr, "Die / Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Tier Assignment");
    const QStringList listing = d.items(as, "Lst5");
    ASSERT_EQ(listing.size(), 328);
    EXPECT_EQ(listing.first().simplified(), "1, VSS");
    EXPECT_EQ(d.items(as, "Lst0").size(), 328);
    // Tiers 3 and 4 are not active: their lists cannot be used.
    EXPECT_TRUE(d.enabled(as, "Lst2"));
    EXPECT_FALSE(d.enabled(as, "Lst3"));
    EXPECT_FALSE(d.enabled(as, "Lst4"));

    d.click(as, "Auto"); // off: moves wait for Apply
    d.clickItem(as, "5", "Lst0");
    d.click(as, "1>");
    EXPECT_EQ(S(d.items(as, "Lst1")), "5");
    EXPECT_TRUE(d.state().Pads[4].Tier.isEmpty());
    d.click(as, "Apply");
    EXPECT_EQ(d.state().Pads[4].Tier, "0");
    d.screenshot(as, "tier-assignment");
    d.key(as, Qt::Key_Escape); // cancels the die view's tool, not this window
    EXPECT_TRUE(d.isShown("Tier Assignment"));
    d.click(as, "Cancel");
    EXPECT_FALSE(d.isShown("Tier Assignment"));
    EXPECT_EQ(d.runLog().last(), "ASCANCEL>AssignCancel");
    d.finishAndReplay();
}

// The component list of the net list tab follows the arrow keys as it follows the mouse: the
// component reached is the design's, its Target view is shown, and its line names it apart
// from its twin but for case (r7 and R7), so the replay chooses the same ones.
TEST_F(NetListJourney, TheComponentListFollowsTheArrowKeys)
{
    QTemporaryDir lists;
    const QString netList = lists.filePath(QStringLiteral("TwinParts.wrl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/replay/twin-names/TwinParts.wrl"), netList));
    d.start();
    d.command("FLNL=" + netList);
    d.clickTab(nullptr, "Net List");
    d.click(nullptr, "NLopt4"); // the Target view, whose component the list chooses
    auto *parts = qobject_cast<QComboBox *>(d.find(nullptr, "Parts"));
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->count(), 2);
    ASSERT_EQ(parts->itemText(0), "r7");
    d.choose(nullptr, "Parts", "r7");
    EXPECT_EQ(d.state().Part, "r7");
    d.key(parts, Qt::Key_Down);
    EXPECT_EQ(d.state().Part, "R7");
    EXPECT_EQ(d.runLog().last(), "PROPCOMP>PropertiesComponent=R7");
    EXPECT_TRUE(d.text(nullptr, "NL").contains("(R7,  DIE)")) << d.text(nullptr, "NL").toStdString();
    d.key(parts, Qt::Key_Up);
    EXPECT_EQ(d.state().Part, "r7");
    EXPECT_EQ(d.runLog().last(), "PROPCOMP>PropertiesComponent=\"r7\"");
    d.finishAndReplay();
}

// A net list whose net name is ten megabytes long: the net list view and the Tier Assignment
// window's listing of the target report open at once and show the start of that line; the
// listing's line keeps the whole text.
TEST_F(NetListJourney, AHugeNetNameOpensInTheNetListViewAndTheTargetListing)
{
    // The sample design in a folder of its own, its net list's first signal net renamed.
    QTemporaryDir designs;
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), designs.filePath(f.fileName()));
    const QString net = QStringLiteral("sdi_A_sclk_ex_i") + QString(10'000'000, QLatin1Char('x'));
    QFile wrl(designs.filePath("Chip328.wrl"));
    ASSERT_TRUE(wrl.open(QIODevice::ReadOnly));
    QByteArray text = wrl.readAll();
    wrl.close();
    text.replace("(sdi_A_sclk_ex_i", "(" + net.toLatin1());
    ASSERT_TRUE(wrl.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wrl.write(text);
    wrl.close();

    d.start(QString());
    d.answerFile(designs.filePath("Chip328.prj"));
    d.menu({"File", "Open Project"});
    ASSERT_EQ(d.state().NetListPath, designs.filePath("Chip328.wrl"));
    d.clickTab(nullptr, "Net List");
    d.click(nullptr, "NLopt4");
    QPlainTextEdit *nl = netListView(d);
    QString line;
    for (QTextBlock b = nl->document()->firstBlock(); b.isValid() && line.isEmpty(); b = b.next())
        if (b.text().startsWith("7,"))
            line = b.text();
    EXPECT_TRUE(line.startsWith("7,  sdi_A_sclk_ex_ixxxx")) << line.left(30).toStdString();
    EXPECT_EQ(line.size(), kShownLineLength + 1);
    EXPECT_TRUE(line.endsWith(kShownEllipsis));
    d.screenshot(&d.mainWindow(), "net-list-view");

    d.clickTab(nullptr, "Die / Wire Bond");
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Tier Assignment");
    auto *listing = qobject_cast<QListWidget *>(d.find(as, "Lst5"));
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->count(), 328);
    QListWidgetItem *item = listing->item(6);
    EXPECT_TRUE(item->text() == "7,  " + net);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(listing->itemDelegate());
    ASSERT_TRUE(delegate);
    const QString shown = delegate->displayText(item->text(), QLocale());
    EXPECT_TRUE(shown.startsWith("7,  sdi_A_sclk_ex_ixxxx"));
    EXPECT_EQ(shown.size(), kShownLineLength + 1);
    d.screenshot(as, "tier-assignment-huge-net");
    d.click(as, "Cancel");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
