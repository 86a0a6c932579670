// The Properties window as a person drives it: the tree onto every kind of page, values typed
// and committed by Enter or by leaving the box, option buttons, refused values, the page
// following commands typed meanwhile, the tree following the pad chosen elsewhere, and Esc.
#include "support/JourneyDriver.h"

#include "e2e/ScriptProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>

namespace tess::test {
namespace {

using PropertiesJourney = Journey;

// What the grid shows: the title in its corner, and the value beside a row's label.
QString corner(QWidget *prop)
{
    auto *grid = prop->findChild<QTableWidget *>(QStringLiteral("Grid"));
    return grid && grid->horizontalHeaderItem(0) ? grid->horizontalHeaderItem(0)->text() : QString();
}

QString cell(QWidget *prop, const QString &label, int column = 1)
{
    auto *grid = prop->findChild<QTableWidget *>(QStringLiteral("Grid"));
    for (int r = 0; grid && r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text().trimmed() == label)
            return grid->item(r, column) ? grid->item(r, column)->text() : QString();
    return QStringLiteral("(no row %1)").arg(label);
}

QStringList treeSelection(QWidget *prop)
{
    QStringList out;
    if (auto *tree = prop->findChild<QTreeWidget *>(QStringLiteral("Tree")))
        for (QTreeWidgetItem *it : tree->selectedItems())
            out << it->text(0);
    return out;
}

// What the grid shows, row by row, its cells joined by blanks ("DIE r7 a1").
QStringList gridRows(QWidget *prop)
{
    QStringList out;
    auto *grid = prop->findChild<QTableWidget *>(QStringLiteral("Grid"));
    for (int r = 0; grid && r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

QTreeWidget *treeOf(QWidget *prop)
{
    return prop->findChild<QTreeWidget *>(QStringLiteral("Tree"));
}

QString treeCurrent(QWidget *prop)
{
    QTreeWidget *tree = treeOf(prop);
    return tree && tree->currentItem() ? tree->currentItem()->text(0) : QString();
}

// The tree's keyboard is on `node`, the tree marks it and the grid shows its page (these rows,
// when given).
void expectShown(JourneyDriver &d, QWidget *prop, const QString &node, const QString &title,
                 const QStringList &rows = {}, Where at = Where::current())
{
    d.waitFor(
        QStringLiteral("the node %1 with the page %2 %3").arg(node, title, rows.join(QStringLiteral(" | "))),
        [&] {
            return treeCurrent(prop) == node && treeSelection(prop).contains(node) && corner(prop) == title
                   && (rows.isEmpty() || gridRows(prop) == rows);
        },
        [&] {
            return QStringLiteral("the tree is on %1 (marked: %2) and the grid shows %3 %4")
                .arg(treeCurrent(prop), treeSelection(prop).join(QStringLiteral(", ")), corner(prop),
                     gridRows(prop).join(QStringLiteral(" | ")));
        },
        at);
}

// The page the keys showed is the one a click on the node they went to shows.
void expectAsClicked(JourneyDriver &d, QWidget *prop, const char *keys, Where at = Where::current())
{
    QTreeWidget *tree = treeOf(prop);
    QTreeWidgetItem *item = tree->currentItem();
    ASSERT_TRUE(item) << keys;
    const QString node = item->text(0), title = corner(prop);
    const QStringList rows = gridRows(prop);
    tree->scrollToItem(item);
    d.clickWidget(tree->viewport(), tree->visualItemRect(item).center(), Qt::LeftButton, at);
    EXPECT_EQ(treeCurrent(prop), node) << keys;
    EXPECT_EQ(corner(prop), title) << keys << ": the node " << node.toStdString();
    EXPECT_EQ(gridRows(prop), rows) << keys << ": the node " << node.toStdString();
}

// The names a file dialog lists in its folder, once it has read the folder.
QStringList listedFiles(JourneyDriver &d, QWidget *dialog)
{
    d.waitForFileDialog(dialog);
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        out << view->model()->index(r, 0, view->rootIndex()).data().toString();
    out.sort();
    return out;
}

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

TEST_F(PropertiesJourney, TheTreeOpensAPageOfEveryKind)
{
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    EXPECT_EQ(prop->windowTitle(), QStringLiteral("Properties"));

    struct Page {
        const char *node;
        const char *title;
        const char *row;   // a row of the page
        const char *value; // what it shows
    };
    const Page pages[] = {
        {"System", "System ", "Excel Path", nullptr},
        {"Project", "Project ", "Project", "Chip328.prj"},
        {"Net List", "Net List ", "Total Components", "1"},
        {"Components", "Components ", "Total Components", "1"},
        {"U1", "Component ", "U1", "BSG_TWO_328"},
        {"Parts", "Parts ", "Total Parts", "1"},
        {"BSG_TWO_328", "Part ", "BSG_TWO_328", "U1"},
        {"Nets", "Nets ", "Total Nets", nullptr},
        {"V33", "Part ", "BSG_TWO_328", "U1"},
        {"Die", "Die ", "Component", "U1"},
        {"Die Data", "Die Data ", "Die Width", nullptr},
        {"#7", "Pad Data ", "Number", nullptr},
        {"Fan Out", "Fan Out ", "Tier 1 Active", nullptr},
        {"Tier 1", "Tier 1 ", "Distance", nullptr},
        {"Pad", "Tier 1 Pad ", "Width", nullptr},
        {"DRC", "Tier 1 DRC ", "Wire to Pad", nullptr},
        {"Statistics", "Stats. ", "Max. Length", nullptr},
    };
    for (const Page &p : pages) {
        d.clickItem(prop, QString::fromLatin1(p.node), QStringLiteral("Tree"));
        EXPECT_EQ(corner(prop), QString::fromLatin1(p.title)) << p.node;
        EXPECT_FALSE(cell(prop, QString::fromLatin1(p.row)).startsWith(QLatin1String("(no row"))) << p.node;
        if (p.value)
            EXPECT_EQ(cell(prop, QString::fromLatin1(p.row)).trimmed(), QString::fromLatin1(p.value)) << p.node;
    }
    d.screenshot(prop, "stats-page");
    d.finishAndReplay();
}

TEST_F(PropertiesJourney, TypedValuesCommitByEnterOrByLeavingTheBoxAndBadOnesAreRefused)
{
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "Tier 1", "Tree");

    // Enter commits the box and walks on to the next of the page.
    d.type(prop, "Tin(1)", "300");
    EXPECT_EQ(d.state().Tiers[0].Dist, 300.0f);
    EXPECT_EQ(d.text(prop, "Tin(1)"), QStringLiteral("300.000"));
    EXPECT_EQ(focused(), QStringLiteral("Tin(5)"));
    // Tab leaves the box: that commits it too; so does a click elsewhere.
    d.type(prop, "Tin(5)", "40", Qt::Key_Tab);
    EXPECT_EQ(d.state().Tiers[0].Bulge, 40.0f);
    d.type(prop, "Tin(41)", "GND", Qt::Key_unknown);
    d.clickItem(prop, "Fan Out", "Tree");
    EXPECT_EQ(d.state().Tiers[0].NetName, QStringLiteral("GND"));
    EXPECT_EQ(corner(prop), QStringLiteral("Fan Out "));

    // Option buttons commit on a click.
    d.click(prop, "Opt0(3)"); // tier 1 active
    EXPECT_TRUE(d.state().Tiers[0].isActive());
    d.clickItem(prop, "Tier 1", "Tree");
    EXPECT_TRUE(d.checked(prop, "Opt0(3)"));
    d.click(prop, "Opt0(20)"); // ground
    d.click(prop, "Opt0(12)"); // arc
    EXPECT_EQ(d.state().Tiers[0].Net, QStringLiteral("Ground"));
    EXPECT_EQ(d.state().Tiers[0].FlatArc, QStringLiteral("Arc"));
    EXPECT_TRUE(d.checked(prop, "Opt0(20)"));
    EXPECT_TRUE(d.checked(prop, "Opt0(12)"));

    // What the commands would refuse the boxes refuse: the stored value shows again and
    // nothing is stored or logged.
    d.clickItem(prop, "Pad", "Tree");
    const QString width = d.text(prop, "Tin(9)");
    QStringList log = d.runLog();
    d.type(prop, "Tin(9)", "-5");
    EXPECT_EQ(d.text(prop, "Tin(9)"), width);
    d.clickItem(prop, "Die Data", "Tree");
    d.type(prop, "DD(0)", "0");
    EXPECT_EQ(d.text(prop, "DD(0)"), QStringLiteral("5000.000"));
    EXPECT_EQ(d.runLog(), log);
    d.type(prop, "DD(0)", "5200");
    EXPECT_EQ(d.state().DieWidth, QStringLiteral("5200.000"));

    // The pad page: the package pin, then a height of 0, which is refused.
    d.clickItem(prop, "#7", "Tree");
    d.type(prop, "PD(1)", "P7");
    EXPECT_EQ(focused(), QStringLiteral("PD(2)"));
    const QString height = d.text(prop, "PD(4)");
    log = d.runLog();
    d.type(prop, "PD(4)", "0");
    EXPECT_EQ(d.text(prop, "PD(4)"), height);
    EXPECT_EQ(d.runLog(), log);

    // Enter in the font size goes on to the open-project button beside the project's name.
    d.clickItem(prop, "Project", "Tree");
    d.type(prop, "Tin(0)", "10");
    EXPECT_EQ(d.state().DieFontSize, QStringLiteral("10"));
    EXPECT_EQ(focused(), QStringLiteral("Cmd0(3)"));

    const QStringList lines = d.runLog();
    for (const char *line : {"FOTD>FanOutTierDistance=1 300.000", "FOTB>FanOutTierBulge=1 40.000",
                             "FOTN>FanOutTierNet=1 GND", "FOTA>FanOutTierActive=1 Yes", "FOTT>FanOutTierType=1 Ground",
                             "FOTSH>FanOutTierShape=1 Arc", "DIW>DieWidth=5200.000", "DPPP>DiePadPkgPin=7:P7",
                             "PROPFS>PropertiesFontSize=10"})
        EXPECT_EQ(lines.count(QString::fromLatin1(line)), 1) << line;
    d.screenshot(prop, "project-page");
    d.finishAndReplay();
}

// Commands typed into the command box while a page is up: the page shows what they changed.
TEST_F(PropertiesJourney, ThePageFollowsCommandsTypedMeanwhile)
{
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "Tier 1", "Tree");
    EXPECT_TRUE(d.checked(prop, "Opt0(21)")); // signal
    struct Step {
        const char *line;
        const char *shown; // the button that shows the new choice
    };
    for (const Step &k : {Step{"FOTT=1 Power", "Opt0(19)"}, Step{"FOTSH=1 Arc", "Opt0(12)"},
                          Step{"FOTST=1 Ring", "Opt0(31)"}, Step{"FOTA=1 Yes", "Opt0(3)"}}) {
        d.command(QString::fromLatin1(k.line));
        EXPECT_TRUE(JourneyDriver::eventually([&] { return d.checked(prop, QString::fromLatin1(k.shown)); })) << k.line;
    }
    d.command("FOTD=1 250");
    EXPECT_TRUE(JourneyDriver::eventually([&] { return d.text(prop, "Tin(1)") == QLatin1String("250.000"); }));

    d.clickItem(prop, "Die Data", "Tree");
    d.command("DIW=5100");
    EXPECT_TRUE(JourneyDriver::eventually([&] { return d.text(prop, "DD(0)") == QLatin1String("5100.000"); }));

    d.clickItem(prop, "Chip328.prj", "Tree");
    const bool snap = d.checked(prop, "TierCk1(1)");
    d.command("ODS");
    EXPECT_TRUE(JourneyDriver::eventually([&] { return d.checked(prop, "TierCk1(1)") != snap; }));
    d.screenshot(prop, "options-page");
    d.finishAndReplay();
}

// The pad chosen on the die or in the net list is the node marked in the tree; Esc in the
// window ends the die tool, and closing the window logs it.
TEST_F(PropertiesJourney, TheTreeMarksThePadChosenElsewhere)
{
    d.start();
    d.clickTab(nullptr, "Die");
    d.click(nullptr, "TB1_1");  // die tools: edit
    d.click(nullptr, "TB2_3");  // edit die pads: the Properties window comes up
    QWidget *prop = d.window("Prop");
    EXPECT_EQ(d.state().EditMode, QStringLiteral("EditBondPads"));
    d.moveWindow(prop); // off the die view
    d.mouseMove(d.userPixel(0, 0)); // over the die, where no pad is: the first pad's mark goes
    d.mouseMove(d.padPixel("12"));
    EXPECT_TRUE(JourneyDriver::eventually([&] { return treeSelection(prop) == QStringList{QStringLiteral("#12")}; }))
        << treeSelection(prop).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(d.text(prop, "PD(0)"), QStringLiteral("12"));

    d.clickTab(nullptr, "Net List");
    d.clickText(nullptr, "NL", "U1,7"); // the first of them: U1,70 and on come later
    EXPECT_TRUE(JourneyDriver::eventually([&] { return treeSelection(prop) == QStringList{QStringLiteral("#7")}; }))
        << treeSelection(prop).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(corner(prop), QStringLiteral("Pad Data "));
    EXPECT_EQ(d.text(prop, "PD(0)"), QStringLiteral("7"));
    d.screenshot(prop, "pad-from-net-list");

    // Esc in the window is the die view's cancel (with the die view shown): the tool ends,
    // the window stays.
    d.clickTab(nullptr, "Die / Wire Bond");
    d.clickWidget(prop, {1, prop->height() / 2}); // back to the window, on its edge beside the controls
    d.key(prop, Qt::Key_Escape);
    EXPECT_TRUE(d.state().EditMode.isEmpty());
    EXPECT_TRUE(d.isShown("Prop"));
    d.closeWindow(prop);
    EXPECT_FALSE(d.isShown("Prop"));
    EXPECT_EQ(d.runLog().last(), QStringLiteral("PROPCANCEL>PropertiesCancel"));
    d.finishAndReplay();
}

// The tree's selection moved by the keys shows the page of the node it went to, as a click
// shows it: the arrows, Home, End, the page keys, a name typed (nets vdd_a and VDD_A, twins
// but for case, each with its own connections), a press dragged to another node, and the
// tree's own moves after a collapse.
TEST_F(PropertiesJourney, TheTreeShowsThePageOfTheNodeItsSelectionMovesTo)
{
    QTemporaryDir lists;
    const QString netList = lists.filePath(QStringLiteral("TwinParts.wrl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/replay/twin-names/TwinParts.wrl"), netList));
    d.start();
    d.command("FLNL=" + netList);
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    QTreeWidget *tree = treeOf(prop);
    ASSERT_TRUE(tree);
    const QStringList small{"DIE r7 a1", "DIE R7 1"}, capitals{"DIE r7 A1"}, ground{"DIE r7 5", "DIE R7 3"},
        nets{"Total Nets 4"};
    d.clickItem(prop, "Nets", "Tree");
    expectShown(d, prop, "Nets", "Nets ", nets);
    d.key(tree, Qt::Key_Right); // opens the list of nets
    expectShown(d, prop, "Nets", "Nets ", nets);

    // A name typed: small letters, then its twin in capitals as a search of its own.
    d.keys(tree, "vdd_a");
    expectShown(d, prop, "vdd_a", "Part ", small);
    QElapsedTimer typed;
    typed.start();
    d.waitFor(QStringLiteral("the tree's search by the name typed to end"),
              [&] { return typed.elapsed() > QApplication::keyboardInputInterval(); });
    d.keys(tree, "VDD_A");
    expectShown(d, prop, "VDD_A", "Part ", capitals);
    d.screenshot(prop, "twin-typed");
    d.key(tree, Qt::Key_Up);
    expectShown(d, prop, "vdd_a", "Part ", small);
    d.key(tree, Qt::Key_Down);
    expectShown(d, prop, "VDD_A", "Part ", capitals);
    d.key(tree, Qt::Key_Down);
    expectShown(d, prop, "VSS", "Part ", ground);
    d.key(tree, Qt::Key_Left); // from a net to the list of nets
    expectShown(d, prop, "Nets", "Nets ", nets);
    d.key(tree, Qt::Key_Home);
    expectShown(d, prop, "Chip328.prj", "Options ");
    expectAsClicked(d, prop, "Home");
    for (const auto &[key, name] : {std::pair{Qt::Key_End, "End"}, std::pair{Qt::Key_PageUp, "PageUp"},
                                    std::pair{Qt::Key_PageDown, "PageDown"}, std::pair{Qt::Key_Up, "Up"}}) {
        const QString before = treeCurrent(prop);
        d.key(tree, key);
        EXPECT_NE(treeCurrent(prop), before) << name;
        expectAsClicked(d, prop, name);
    }

    // Pad Data shows its first pad, marked below it; Up goes on from Pad Data.
    d.clickItem(prop, "Die Data", "Tree");
    d.key(tree, Qt::Key_Down);
    expectShown(d, prop, "Pad Data", "Pad Data ");
    d.key(tree, Qt::Key_Up);
    expectAsClicked(d, prop, "Up from Pad Data");
    EXPECT_EQ(treeCurrent(prop), QStringLiteral("Die Data"));

    // A press on one net dragged to another and released there.
    d.clickItem(prop, "vdd_a", "Tree");
    QTreeWidgetItem *from = tree->currentItem();
    QTreeWidgetItem *to = tree->itemBelow(from);
    ASSERT_TRUE(to);
    d.drag(tree->viewport(), tree->visualItemRect(from).center(), tree->visualItemRect(to).center());
    expectShown(d, prop, "VDD_A", "Part ", capitals);

    // The arrow beside a node: Nets closed over the net the tree was on, then Fan Out opened;
    // each shows its page and is the node marked.
    const auto arrow = [&](const char *node) {
        const QList<QTreeWidgetItem *> found = tree->findItems(QString::fromLatin1(node), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << node;
        const QRect r = tree->visualItemRect(found.value(0));
        d.clickWidget(tree->viewport(), {r.left() - tree->indentation() / 2, r.center().y()});
    };
    arrow("Nets");
    expectShown(d, prop, "Nets", "Nets ", nets);
    arrow("Fan Out");
    expectShown(d, prop, "Fan Out", "Fan Out ");
    EXPECT_TRUE(tree->findItems(QStringLiteral("Fan Out"), Qt::MatchExactly | Qt::MatchRecursive).value(0)->isExpanded());
    d.finishAndReplay();
}

// A helper program is chosen among the programs of the folder the present one is in: files
// that may be run, whatever their names (Linux programs have no extension).
TEST_F(PropertiesJourney, HelperProgramsAreChosenAmongTheProgramsBesideThePresentOne)
{
    QTemporaryDir tools;
    const QString folder = QDir::cleanPath(tools.path());
    for (const char *name : {"viewer", "cad-view", "notes.txt", "setup.exe"}) {
        QFile f(tools.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        const bool program = !QByteArray(name).contains('.');
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                     | (program ? QFileDevice::ExeOwner : QFileDevice::Permissions())));
    }
    d.start();
    d.command("PROPDXF=" + folder + "/viewer");
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "System", "Tree");
    EXPECT_EQ(cell(prop, "ACAD").trimmed(), folder + "/viewer");

    QString opened;
    QStringList listed;
    d.onDialog("the choice of a DXF viewer", [&](QWidget *dialog) {
        opened = QDir::cleanPath(qobject_cast<QFileDialog *>(dialog)->directory().absolutePath());
        listed = listedFiles(d, dialog);
        d.screenshot(dialog, "program-choice");
        d.chooseFile(dialog, folder + "/cad-view");
    });
    d.click(prop, "Cmd0(11)");
    EXPECT_EQ(opened, folder);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("cad-view"), QStringLiteral("viewer")}));
    EXPECT_EQ(d.state().DXFPath, folder + "/cad-view");
    EXPECT_EQ(cell(prop, "ACAD").trimmed(), folder + "/cad-view");
    EXPECT_EQ(d.runLog().last(), "PROPDXF>PropertiesDXF=" + folder + "/cad-view");

    // Cancelled: the browser stays as it was and nothing is logged.
    const QString browser = d.state().BrowserPath;
    const QStringList log = d.runLog();
    d.cancelFileDialog();
    d.click(prop, "Cmd0(8)");
    EXPECT_EQ(d.state().BrowserPath, browser);
    EXPECT_EQ(d.runLog(), log);
    d.screenshot(prop, "system-page");
    d.finishAndReplay();
}

// A helper program that a command named is kept marked so in the settings, and no script starts
// it, also in a later run; the person choosing it in the window takes the mark away, and a later
// run's script starts it.
TEST_F(PropertiesJourney, AHelperProgramChosenInTheWindowStartsFromALaterScript)
{
    QTemporaryDir tools;
    const QString folder = QDir::cleanPath(tools.path());
    const QString writer = folder + "/writer", sheet = folder + "/sheet";
    for (const QString &program : {writer, sheet}) {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$0-started\"\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    d.start(QString()); // no design: nothing to compare after the program has ended
    d.command("PROPXP=" + sheet);
    d.command("PROPWP=" + writer);
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "System", "Tree");
    d.onDialog("the choice of a word processor", [&](QWidget *dialog) { d.chooseFile(dialog, writer); });
    d.click(prop, "Cmd0(1)");
    EXPECT_EQ(cell(prop, "Text Editor Path").trimmed(), writer);
    EXPECT_EQ(d.runLog().last(), "PROPWP>WordPath=" + writer);
    d.screenshot(prop, "writer-chosen");
    // The program keeps its settings as it ends.
    d.answerMessage(QStringLiteral("Do you want to save it?"), QStringLiteral("No"));
    d.menu({"File", "Exit"});
    d.finishAndReplay();

    QFile settings(d.home("Tessaline.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray kept = settings.readAll();
    EXPECT_TRUE(kept.contains(("WordPath=" + writer + "\r\n").toLocal8Bit())) << kept.toStdString();
    EXPECT_TRUE(kept.contains(("ExcelPath=" + sheet + "\r\nExcelPathSetByCommand=" + sheet + "\r\n").toLocal8Bit()))
        << kept.toStdString();
    EXPECT_FALSE(kept.contains("WordPathSetByCommand=")) << kept.toStdString();
    QFile document(d.work("notes.doc"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("notes\r\n");
    document.close();
    QFile script(d.work("preview.vud"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("PREVIEW=" + d.work("notes.doc") + "\r\n").toLocal8Bit());
    script.close();
    const e2e::ScriptRun later = e2e::runScript(d.home(), d.work("preview.vud"), d.work());
    EXPECT_EQ(later.status, 0) << later.err.toStdString();
    d.waitFor(QStringLiteral("the word processor to start"), [&] { return QFile::exists(writer + "-started"); });
}

} // namespace
} // namespace tess::test
