/*
 * Drives the whole application in-process through its Qt widgets, its controller and its command
 * interpreter, and checks that these agree with each other and with the files on disk. The fixture
 * tests run a TessalineApp in a temporary program folder; each calls start() first and only then
 * looks up actions, buttons and tabs by name. Questions and file dialogs are answered by a
 * scripted prompter, whose answers must be queued before the action that asks. Effects are read
 * back from ProgramState, above all from CommandHistory, where commands leave lines such as
 * "FLIP>FlipDie=Yes". The tests on a SampleApp start from a design that already has pads.
 */
#include "mainwin/ui/TessalineApp.h"

#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "language/MainLanguage.h"
#include "tiers/AssignController.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A program folder of its own: the shipped language file and settings that ask nothing.
struct MainWindowTest : ::testing::Test {
    // Declared before app and so destroyed after it: the folder still exists while the
    // application's destructor runs.
    QTemporaryDir dir;
    // Built at the end of SetUp, once the files are in the folder. Starting it is left to the
    // tests, since they pass different arguments; those that check the visibility of widgets pass
    // true as the second one.
    std::unique_ptr<TessalineApp> app;

    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a
        // half-filled folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/English.ini"), dir.filePath("English.ini")));
        QFile ini(dir.filePath(QStringLiteral("Tessaline.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Place and size are in twips. At 15 twips to a pixel they give a window of 800 x 600
        // pixels at (10, 20).
        ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
                  "PicturePath=NONE\r\nPowerPointPath=NONE\r\nMainLeft=150\r\nMainTop=300\r\n"
                  "MainWidth=12000\r\nMainHeight=9000\r\n");
        // Closing flushes the text to disk. Without it the application built below could read an
        // incomplete file, because ini itself lives until the end of SetUp.
        ini.close();
        TessalineApp::Options o;
        o.programFolder = dir.path();
        o.interactive = false;
        app = std::make_unique<TessalineApp>(o);
    }

    // The texts of the shipped language file, by upper-case key: labels, or tool tips.
    QHash<QString, QString> labels(bool toolTips = false) const
    {
        // Reads the file from the source tree with a small parser of its own, so that the expected
        // texts do not depend on how the application reads its copy.
        QFile f(QStringLiteral(SOURCE_DIR "/resources/English.ini"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QHash<QString, QString> out;
        // True while the lines belong to the wanted section. For tool tips it stays false through
        // the whole label section.
        bool inLabels = false;
        // Keys are upper-cased and both halves trimmed: "Main.Menu.Files = Files" is stored as
        // MAIN.MENU.FILES with "Files". The text ends at a second equals sign, so "k=a=b" keeps
        // "a". A repeated key keeps its last text, as insert() replaces the earlier one.
        for (const QString &line : splitLinesAnyEol(f.readAll())) {
            const QString u = line.trimmed().toUpper();
            // The heading has to be compared in this spelling. Other lines that begin with a star
            // are passed over and do not end the section.
            if (u == QLatin1String("*TEXT AND LABLES"))
                inLabels = !toolTips;
            else if (u == QLatin1String("*TOOL TIPS")) {
                // The labels end at the tool tip heading. Reading on would let a tip with the same
                // key replace its label.
                if (!toolTips)
                    break;
                inLabels = true;
            }
            else if (inLabels && !u.startsWith(QLatin1Char('*')) && line.contains(QLatin1Char('=')))
                out.insert(line.section(QLatin1Char('='), 0, 0).trimmed().toUpper(),
                           line.section(QLatin1Char('='), 1, 1).trimmed());
        }
        return out;
    }
};

} // namespace

// Captions are checked against two sources: the controller's menu model for the whole menu, and
// the language file for a few keys. The first finds an action out of step with the model, the
// second a model that did not take over the language file.
TEST_F(MainWindowTest, EveryMenuItemAndButtonExistsWithItsCaptionAndState)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    MainWindow &w = app->window;
    // With no project file the title ends right after the dash and its space; the last part of
    // this test fills the name in.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline - 1.2.216 - "));

    // Every item of the menus exists; those with a label key carry the language file's text.
    const QHash<QString, QString> texts = labels();
    // Pairs an item's name with its language key. The keys are in upper case because labels()
    // stores them that way.
    static const QHash<QString, QString> keyOf{
        {"DoFile", "MAIN.MENU.FILES"},
        {"DoSaveX", "MAIN.MENU.FILES.SAVE"},
        {"DoSave", "MAIN.MENU.FILES.SAVE.PROJECT"},
        {"DoLoadPinList", "MAIN.MENU.FILES.LOAD.PINLIST"},
        {"DoRunVud", "MAIN.MENU.TOOLS.RUNKMDFILE"},
        {"DoMeasure", "MAIN.MENU.TOOLS.MEASUREPOINTTOPOINTDISTANCE"},
        {"DoViewAll", "MAIN.MENU.VIEW.OBJECTS.ALL"},
        {"Do0_000", "MAIN.MENU.OPTIONS.PRECISION000"}};
    for (const MenuItem &it : app->controller.menus.items()) {
        // Names listed by popupNames() are left out of the comparison. A separator still needs an
        // action, but its caption is not compared.
        if (MenuModel::popupNames().contains(it.name))
            continue;
        QAction *a = w.menuAction(it.name);
        // Stops the test before a missing action is dereferenced below.
        ASSERT_NE(a, nullptr) << qPrintable(it.name);
        if (!it.separator)
            EXPECT_EQ(a->text(), it.caption) << qPrintable(it.name);
    }
    for (auto k = keyOf.begin(); k != keyOf.end(); ++k) {
        // Checked first because value() returns an empty string for an absent key, which would
        // make a gap in the file look like a wrong caption.
        ASSERT_TRUE(texts.contains(k.value())) << qPrintable(k.value());
        EXPECT_EQ(w.menuAction(k.key())->text(), texts.value(k.value())) << qPrintable(k.key());
    }
    EXPECT_EQ(w.outerTabs()->tabText(1), texts.value(QStringLiteral("MAIN.SST1.1.DIEWIREBOND")));

    // Enabled states after the start: no project yet.
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoSave"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoPrint"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("DoSaveAS"))->isEnabled());
    // Buttons are numbered from 1, not 0. Buttons 3 and 5 depend on a project being there, and 5
    // is the one that prints.
    EXPECT_FALSE(w.toolButton(QStringLiteral("TB"), 3)->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("TB"), 5)->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("TB"), 9)->isEnabled()); // Undo stays off
    EXPECT_FALSE(w.toolbarWidget(QStringLiteral("NavTB"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoImportDXF"))->isVisible());
    // This item appears together with the first entry of the recent list, as the test of that list
    // shows.
    EXPECT_FALSE(w.menuAction(QStringLiteral("Do1"))->isVisible());
    EXPECT_TRUE(w.menuAction(QStringLiteral("Do0_000"))->isChecked());
    EXPECT_TRUE(w.menuAction(QStringLiteral("DoViewPadsAndPins"))->isChecked());
    EXPECT_EQ(w.menuAction(QStringLiteral("DoSave"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(w.menuAction(QStringLiteral("DoLoad2"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));

    // The seven toolbars with their buttons; the sub-toolbars start hidden.
    const struct {
        const char *name;
        int buttons;
    } bars[] = {{"TB", 16}, {"TB1", 8}, {"TB2", 6}, {"TB3", 9}, {"TB4", 4}, {"TB5", 9}, {"NavTB", 9}};
    for (const auto &b : bars) {
        ASSERT_NE(w.toolbarWidget(QString::fromLatin1(b.name)), nullptr) << b.name;
        // The count comes from the controller's toolbar and the widget from the window, so both
        // sides have to know the name.
        EXPECT_EQ(app->controller.toolbar(QString::fromLatin1(b.name)).count(), b.buttons) << b.name;
    }
    // isHidden() tells whether the bar itself was hidden. A test for not being visible would also
    // pass just because the parent window is not on screen.
    EXPECT_TRUE(w.toolbarWidget(QStringLiteral("TB2"))->isHidden());
    EXPECT_TRUE(w.toolbarWidget(QStringLiteral("TB4"))->isHidden());
    EXPECT_TRUE(w.toolTabs()->tabText(0).isEmpty());

    // With a project the save and print items and buttons come on.
    app->state.CurrentProjectFile = dir.filePath(QStringLiteral("Chip7.prj"));
    // Setting the state directly does not touch the widgets; this call brings the title and the
    // enabled states into line. The project file is not created, as its name is all that is looked
    // at here.
    app->controller.UpdateMenus();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline - 1.2.216 - Chip7.prj"));
    EXPECT_TRUE(w.menuAction(QStringLiteral("DoSave"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("TB"), 5)->isEnabled());
}

TEST_F(MainWindowTest, ShutDownStoresTheWindowPlaceAndWritesTheSettings)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    // The place from the settings file is applied, and written back unchanged.
    const int t = app->window.twipsPerPixel();
    // Twips become pixels by integer division: with t = 15, 12000 / 15 = 800 and 9000 / 15 = 600.
    // Both divide without remainder, which is why the same twips can come back unchanged at the
    // end.
    EXPECT_EQ(app->window.size(), QSize(12000 / t, 9000 / t));
    // The list has four slots, and unused ones hold empty strings. The path does not have to exist
    // for the entry to be shown.
    app->state.recentProjects = {QStringLiteral("/w/Chip7.prj"), QString(), QString(), QString()};
    app->controller.RefreshRecent();
    EXPECT_TRUE(app->window.menuAction(QStringLiteral("DoLoad0"))->isVisible());
    // The quick-pick label shows the bare name, without folder and extension, while the menu entry
    // carries the full path.
    EXPECT_EQ(app->window.quickPickLabel(0)->text(), QStringLiteral("Chip7"));
    // Closing the window runs the shutdown that writes the settings and the last log lines, so
    // both files are read only after this.
    app->window.close();
    EXPECT_TRUE(app->controller.unloaded());
    QFile ini(dir.filePath(QStringLiteral("Tessaline.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QStringList lines = splitLinesAnyEol(ini.readAll());
    // The exact number of lines of the settings file. A setting added to or taken from what is
    // written changes it.
    ASSERT_EQ(lines.size(), 59);
    EXPECT_TRUE(lines.contains(QStringLiteral("DoLoad0=/w/Chip7.prj")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MainWidth=12000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MainHeight=9000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AdobePath=NONE")));
    // The run log ends with the exit line and the tool windows' close lines.
    QFile log(runLogPath(app->state));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList runLog = splitLinesAnyEol(log.readAll());
    ASSERT_GE(runLog.size(), 13);
    // The exit line is twelfth from the end, so eleven lines follow it, the last being the one
    // checked next. A further window that logs its closing at exit would move this index.
    EXPECT_EQ(runLog.at(runLog.size() - 12), QStringLiteral("EXIT>Exit"));
    EXPECT_EQ(runLog.last(), QStringLiteral("SRECANCEL>SplitRingEditorCancel"));
}

TEST_F(MainWindowTest, PrintsTheNetListOnAPdfPrinter)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Must come before the click, so that the print job goes into the file.
    app->window.setPrintToPdf(pdf);
    app->state.CurrentProjectFile = dir.filePath(QStringLiteral("a.prj"));
    // Enables the print button. Without a project it stays disabled, and click() on a disabled
    // button does nothing.
    app->controller.UpdateMenus();
    app->state.NetListTab.Text = QStringLiteral("NET1 U1.1 U2.3\nNET2 U1.2");
    // Tab 0 is the net list tab, so it is the net list set above that gets printed.
    app->controller.SetSST1(0);
    app->window.toolButton(QStringLiteral("TB"), 5)->click();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with the signature "%PDF-", so its first bytes are enough to show that the
    // printer wrote a real document.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST_F(MainWindowTest, ToolbarClicksReachTheController)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    MainWindow &w = app->window;
    // click() goes through the button's own signal, so these steps cover the path from the widget
    // to the controller and back to the window.
    w.toolButton(QStringLiteral("TB1"), 1)->click(); // Edit group
    EXPECT_FALSE(w.toolbarWidget(QStringLiteral("TB2"))->isHidden());
    EXPECT_TRUE(w.toolButton(QStringLiteral("TB1"), 1)->isChecked());
    w.toolButton(QStringLiteral("TB5"), 4)->click(); // precision 0.000 -> 0.0
    EXPECT_EQ(app->state.DiePrecision, QStringLiteral("0.0"));
    EXPECT_TRUE(w.menuAction(QStringLiteral("Do0_0"))->isChecked());
    // Compares just the end of the text, so anything the box shows ahead of the command does not
    // matter.
    EXPECT_TRUE(w.historyBox()->text().endsWith(QLatin1String("OP>OptionPrecision=0.0")));
    w.menuAction(QStringLiteral("DoViewSBPNumbers"))->trigger();
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoViewSBPNumbers"))->isChecked());
    EXPECT_FALSE(app->state.ViewSBPNumbers);
}

#include "core/ProjectSave.h"

TEST_F(MainWindowTest, RecentListShiftsAsProjectsAreOpenedAndSaved)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    MainWindow &w = app->window;
    QStringList files;
    for (const char *name : {"a", "b", "c", "d", "e"}) {
        ProgramState blank;
        const QString path = dir.filePath(QStringLiteral("%1.prj").arg(QLatin1String(name)));
        // Opening reads the files, so real project files are written, each from an untouched
        // state.
        ASSERT_TRUE(WriteProjectFile(blank, path));
        files << path;
    }
    // Queues the file name first, because the menu item asks for it while MenuClick runs. The
    // assignment replaces whatever was queued before.
    auto open = [&](const QString &path) {
        app->prompter.scripted().files = {path};
        app->controller.MenuClick(QStringLiteral("DoOpen"));
    };
    // Returns four entries in menu order, with an empty string for a hidden item, so that a
    // comparison covers the positions as well as the texts.
    auto recent = [&] {
        QStringList out;
        for (int i = 0; i < 4; ++i) {
            QAction *a = w.menuAction(QStringLiteral("DoLoad%1").arg(i));
            out << (a->isVisible() ? a->text() : QString());
        }
        return out;
    };
    open(files[0]);
    EXPECT_EQ(recent(), (QStringList{files[0], "", "", ""}));
    EXPECT_TRUE(w.menuAction(QStringLiteral("Do1"))->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline - 1.2.216 - a.prj"));
    // With a project: save and print on.
    EXPECT_TRUE(w.menuAction(QStringLiteral("DoSave"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("DoPrint"))->isEnabled());
    EXPECT_TRUE(w.toolButton(QStringLiteral("TB"), 3)->isEnabled());

    open(files[1]);
    open(files[2]);
    open(files[3]);
    // The newest is first: a, then b a, then c b a, then d c b a. All four slots are now in use.
    EXPECT_EQ(recent(), (QStringList{files[3], files[2], files[1], files[0]}));
    open(files[4]); // the oldest drops out
    EXPECT_EQ(recent(), (QStringList{files[4], files[3], files[2], files[1]}));
    open(files[2]); // already listed: moves to the top
    // From e d c b, c leaves the third place for the first, e and d each move down one, and b
    // keeps the last place. Nothing drops out, because no new name came in.
    EXPECT_EQ(recent(), (QStringList{files[2], files[4], files[3], files[1]}));
    EXPECT_EQ(w.quickPickLabel(0)->text(), QStringLiteral("c"));
    EXPECT_EQ(w.quickPickLabel(3)->text(), QStringLiteral("b"));

    // Save As puts the new file on top.
    const QString saved = dir.filePath(QStringLiteral("Chip7.prj"));
    app->prompter.scripted().files = {saved};
    app->controller.MenuClick(QStringLiteral("DoSaveAS"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(recent().first(), saved);
    // The saved file pushes c, which was on top, to second place.
    EXPECT_EQ(recent().at(1), files[2]);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline - 1.2.216 - Chip7.prj"));

    // New: no project, save and print off again.
    app->controller.MenuClick(QStringLiteral("DoNew"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline - 1.2.216 - "));
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoSave"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("DoPrint"))->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("TB"), 5)->isEnabled());
    EXPECT_EQ(recent().first(), saved); // the list stays
}

TEST_F(MainWindowTest, ClearHistoryRestoresDefaultsAndRewritesTheSettings)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    // These values differ from the defaults on purpose of comparison: after the reset, a list
    // entry, LoadLast or a width that survived would show.
    app->state.recentProjects = {QStringLiteral("/w/a.prj"), QStringLiteral("/w/b.prj"), QString(), QString()};
    app->state.LoadLast = true;
    app->controller.assign().width = 1234;
    // Answers are used up in order: the toolbar click takes No, the menu click takes Yes. Both
    // ways lead to the same question.
    app->prompter.scripted().answers = {Answer::No, Answer::Yes};
    app->controller.ToolbarClick(QStringLiteral("TB5"), 5); // No: nothing changes
    EXPECT_EQ(app->state.recentProjects.first(), QStringLiteral("/w/a.prj"));
    app->controller.MenuClick(QStringLiteral("DoClearHistory"));
    EXPECT_TRUE(app->state.recentProjects.first().isEmpty());
    EXPECT_FALSE(app->state.LoadLast);
    EXPECT_FALSE(app->window.menuAction(QStringLiteral("DoLoad0"))->isVisible());
    // The line, then the close lines of the windows it closes.
    QStringList logged;
    // Copies out the command texts, so that the line can be found by its index and the lines after
    // it compared as a list.
    for (const auto &h : app->state.CommandHistory)
        logged << h.Command;
    const auto at = logged.indexOf(QStringLiteral("OCHNR>OptionClearHistoryReset="));
    // indexOf() returns -1 when the line is missing, and the comparison below would then look at
    // the first lines of the history instead.
    ASSERT_GE(at, 0);
    EXPECT_EQ(logged.mid(at + 1, 2), (QStringList{"ASCANCEL>AssignCancel", "DACANCEL>DieAttachCancel"}));
    QFile ini(dir.filePath(QStringLiteral("Tessaline.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QStringList lines = splitLinesAnyEol(ini.readAll());
    // The default places and sizes in twips. MainHeight is checked apart, as the minimum height
    // decides its value.
    for (const char *line : {"DoLoad0=", "DoLoad1=", "LoadLast=False", "MainLeft=0", "MainTop=0", "MainWidth=6000",
                             "AssignWidth=8805", "AssignHeight=3555", "PropWidth=11850", "PropHeight=11370"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    // The window keeps its minimum height.
    EXPECT_TRUE(lines.contains(QStringLiteral("MainHeight=7500")));
    for (ToolWindowController *w : app->controller.toolWindows())
        EXPECT_FALSE(w->loaded) << qPrintable(w->form());
}

TEST_F(MainWindowTest, CloseBoxAsksToSaveAChangedDesign)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    // Logging this command is enough to make the design count as changed; no pad has to be deleted
    // for the question to come.
    LogCommand(app->controller.services(), QStringLiteral("DPD>DiePadDelete=3"));
    // The first close takes Cancel and the second takes No.
    app->prompter.scripted().answers = {Answer::Cancel, Answer::No};
    // Cancel refuses the close: nothing is unloaded, the window stays on screen, and a later close
    // can ask again.
    EXPECT_FALSE(app->window.close());
    EXPECT_FALSE(app->controller.unloaded());
    EXPECT_TRUE(app->window.isVisible());
    EXPECT_TRUE(app->window.close());
    EXPECT_TRUE(app->controller.unloaded());
    // Two closes, two questions: neither of them asked twice or went through without asking.
    EXPECT_EQ(app->prompter.scripted().count(QStringLiteral("question")), 2);
}

// Every control that the language file names shows its text: the menus, the tab strip, the
// frames, the net list views and the rotation buttons; with tool tips on, every button.
TEST_F(MainWindowTest, EveryKeyedControlShowsItsLanguageFileText)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    MainWindow &w = app->window;
    const QHash<QString, QString> texts = labels();
    int checked = 0;
    for (const MainLabelKey &k : mainLabelKeys()) {
        const QString key = QString::fromLatin1(k.key);
        const QString control = QString::fromLatin1(k.control);
        // A key that the file lacks falls back to the built-in text, so the table may hold more
        // keys than the file.
        QString expected = texts.contains(key) ? texts.value(key) : QString::fromLatin1(k.builtIn);
        QString shown;
        if (app->controller.menus.has(control)) {
            shown = w.menuAction(control)->text();
        } else if (control.startsWith(QLatin1String("SST1("))) {
            // Takes the one digit after the bracket: "SST1(1)" has it at position 5 and gives tab
            // 1.
            shown = w.outerTabs()->tabText(control.mid(5, 1).toInt());
        } else if (control.startsWith(QLatin1String("F("))) {
            // A frame title taken from the file gets a space added at its end; the built-in title
            // is compared as it stands.
            expected = texts.contains(key) ? texts.value(key) + QLatin1Char(' ') : expected;
            shown = w.findChild<QGroupBox *>(QStringLiteral("F") + control.mid(2, 1))->title();
        } else if (control.startsWith(QLatin1String("NLopt("))) {
            // The widget's object name has no brackets: "NLopt(2)" is found as "NLopt2". The
            // rotation buttons below follow the same pattern.
            shown = w.findChild<QRadioButton *>(QStringLiteral("NLopt") + control.mid(6, 1))->text();
        } else if (control.startsWith(QLatin1String("RotBton("))) {
            shown = w.findChild<QPushButton *>(QStringLiteral("RotBton") + control.mid(8, 1))->text();
        } else {
            // Records the failure and goes on, so that one run names all the controls this chain
            // does not know.
            ADD_FAILURE() << "unknown control " << k.control;
            continue;
        }
        EXPECT_EQ(shown, expected) << k.key;
        ++checked;
    }
    // Keeps the test from passing on a table that has lost most of its keys.
    EXPECT_GE(checked, 90);

    // Tool tips are off after the start: the toolbars show none.
    EXPECT_TRUE(w.toolButton(QStringLiteral("TB"), 1)->toolTip().isEmpty());
    // The item is a switch: this click turns the tool tips on, and the same click at the end turns
    // them off.
    app->controller.MenuClick(QStringLiteral("DoEnableToolTips"));
    const QHash<QString, QString> tips = labels(true);
    for (const MainToolTipKey &k : mainToolTipKeys()) {
        const QString key = QString::fromLatin1(k.key);
        // Tips have no built-in fallback in this check, so a key without a tip in the file is
        // passed over.
        if (!tips.contains(key))
            continue;
        const QString control = QString::fromLatin1(k.control);
        QWidget *widget = nullptr;
        const auto open = control.indexOf(QLatin1Char('('));
        if (open > 0) {
            const QString name = control.left(open);
            // The number may have more than one digit. For "TB(12)" open is 2 and the size 6, so
            // mid(3, 2) gives "12".
            const int n = control.mid(open + 1, control.size() - open - 2).toInt();
            // These two are single widgets found by object name; the other bracketed names are
            // toolbars, whose buttons the window looks up by number.
            if (name == QLatin1String("NLopt") || name == QLatin1String("RotBton"))
                widget = w.findChild<QWidget *>(name + QString::number(n));
            else
                widget = w.toolButton(name, n);
        } else {
            widget = w.findChild<QWidget *>(control);
        }
        ASSERT_NE(widget, nullptr) << k.control;
        EXPECT_EQ(widget->toolTip(), tips.value(key)) << k.key;
    }
    app->controller.MenuClick(QStringLiteral("DoEnableToolTips"));
    EXPECT_TRUE(w.toolButton(QStringLiteral("TB1"), 1)->toolTip().isEmpty());
    // The command box is no toolbar button, so this shows that switching off clears the tips of
    // other widgets as well.
    EXPECT_TRUE(w.commandBox()->toolTip().isEmpty());
}

#include "core/ui/ToolWindowFrame.h"
#include "paddialogs/QedController.h"
#include "properties/PropController.h"

TEST_F(MainWindowTest, ToolWindowsOpenAtTheirPlaceAndCloseThroughTheirController)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    MainWindow &w = app->window;
    // Has to be registered before the menu click below, which creates the window. The frame is
    // created with the given parent, so Qt deletes it together with that parent.
    w.registerToolWindow(QStringLiteral("Qed"), [&w](ToolWindowController &tool, QWidget *parent) {
        return new ToolWindowFrame(tool, parent, w.twipsPerPixel());
    });
    // The place is set in twips before opening. With 15 twips to a pixel, 1500 and 3000 put the
    // frame at (100, 200).
    app->controller.qed().left = 1500;
    app->controller.qed().top = 3000;
    app->controller.MenuClick(QStringLiteral("DoQuickEdit"));
    // The frame's object name is the name it was registered under.
    auto *frame = w.findChild<ToolWindowFrame *>(QStringLiteral("Qed"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quick Edit"));
    EXPECT_EQ(frame->parentWidget(), &w); // always owned by the main window
    EXPECT_EQ(frame->pos(), QPoint(1500 / w.twipsPerPixel(), 3000 / w.twipsPerPixel()));
    frame->move(frame->pos() + QPoint(10, 0));
    frame->close(); // its close box
    EXPECT_FALSE(app->controller.qed().loaded);
    // The place is read back from the frame when it closes: 1500 twips are 100 pixels, the move
    // makes it 110, and that is stored as 1650.
    EXPECT_EQ(app->controller.qed().left, 1500 + 10 * w.twipsPerPixel());
    EXPECT_EQ(app->state.CommandHistory.back().Command, QStringLiteral("QECANCEL>QuickEditCancel"));

    // The stacked device editor opens from its item and from its command, each with its own line.
    app->controller.MenuClick(QStringLiteral("DoStackedDeviceEditor"));
    EXPECT_EQ(app->state.CommandHistory.back().Command, QStringLiteral("SDE>StackDeviceEditor"));
    ASSERT_TRUE(app->interpreter.ExecuteCommand(QStringLiteral("SDE")));
    // The two lines differ in Stack and Stacked, so this check cannot pass on the line that the
    // menu item left.
    EXPECT_EQ(app->state.CommandHistory.back().Command, QStringLiteral("SDE>StackedDeviceEditor"));
    auto *stacked = w.findChild<QDialog *>(QStringLiteral("Stacked"));
    ASSERT_TRUE(stacked);
    EXPECT_TRUE(stacked->isVisible());
    EXPECT_EQ(stacked->parentWidget(), &w); // always owned by the main window
}

TEST_F(MainWindowTest, StackedPropertiesModeOpensThePadNodesOnTheFirstStackedPad)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    DiePad base, sd;
    base.PadName = QStringLiteral("1");
    sd.PadName = QStringLiteral("SD1");
    sd.SDPad = true;
    // The stacked pad is second in the list, so a selection that simply took the first pad would
    // fail below.
    app->state.Pads = {base, sd};
    ASSERT_TRUE(app->interpreter.ExecuteCommand(QStringLiteral("SDPROP")));
    EXPECT_EQ(app->state.CommandHistory.back().Command, QStringLiteral("SDPROP>StackDeviceProperties"));
    PropController &prop = app->controller.prop();
    ASSERT_TRUE(prop.loaded);
    EXPECT_TRUE(prop.expandedKeys.contains(QStringLiteral("Die")));
    EXPECT_TRUE(prop.expandedKeys.contains(QStringLiteral("PadDat")));
    EXPECT_EQ(app->state.Pads[0].Selected, QString());
    // Selected holds a text, not a flag: "Y" for a selected pad, empty for one that is not.
    EXPECT_EQ(app->state.Pads[1].Selected, QStringLiteral("Y"));
    // Pressed again the mode goes off and takes the Properties window with it; no second
    // SDPROP line.
    const size_t lines = app->state.CommandHistory.size();
    ASSERT_TRUE(app->interpreter.ExecuteCommand(QStringLiteral("SDPROP")));
    EXPECT_FALSE(prop.loaded);
    EXPECT_FALSE(app->state.SDPropMode);
    for (size_t i = lines; i < app->state.CommandHistory.size(); ++i)
        EXPECT_FALSE(app->state.CommandHistory[i].Command.startsWith(QStringLiteral("SDPROP")));
}

#include <QApplication>
#include <QKeyEvent>

TEST_F(MainWindowTest, TheWindowSeesFunctionKeysBeforeTheCommandBox)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    QStringList ran;
    // Takes the place of the real command execution: the keys' lines are recorded in ran and
    // nothing is run. Returning true reports them as carried out.
    app->controller.actions.executeCommand = [&](const QString &line) {
        ran << line;
        return true;
    };
    // Slot 3 belongs to F5, the key sent below.
    app->state.FKeys[3] = QStringLiteral("ZA");
    QLineEdit *box = app->window.commandBox();
    box->setFocus();
    QApplication::processEvents();
    // Some platforms give a test window no keyboard focus. The check would then say nothing about
    // the order of key handling, so the test is skipped.
    if (QApplication::focusWidget() != box)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // The keys are sent to the command box, not to the window. sendEvent() delivers at once, so
    // ran is up to date when it returns.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(box, &f5);
    // A keyboard delivers Ctrl+U with the control character 0x15 as its text. It is passed here as
    // well, so that the box would have something to insert if the key reached it.
    QKeyEvent ctrlU(QEvent::KeyPress, Qt::Key_U, Qt::ControlModifier, QStringLiteral("\x15"));
    QApplication::sendEvent(box, &ctrlU);
    QKeyEvent shiftF5(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    QApplication::sendEvent(box, &shiftF5);
    // F5 ran the line stored in its slot and Ctrl+U ran UD. Shift+F5 added nothing, so the
    // modifier keeps the stored line from running.
    EXPECT_EQ(ran, (QStringList{"ZA", "UD"}));
    EXPECT_TRUE(box->text().isEmpty());
}

#include <QMouseEvent>
#include <QTabBar>
#include <QWindow>

// One release over a tab strip logs its tab line once.
TEST_F(MainWindowTest, ATabClickLogsItsLineOnce)
{
    ASSERT_EQ(app->start(QString(), false), -1);
    MainWindow &w = app->window;
    w.outerTabs()->setCurrentIndex(1);
    struct Case {
        QTabWidget *strip;
        int outer, inner;
        const char *line;
    };
    // The line depends on both tab strips, not just the one clicked. With outer tab 1 in front,
    // inner tab 0 gives T2 and inner tab 1 gives T3, even when the release falls on the outer
    // strip; outer tab 0 gives T1.
    const Case cases[] = {
        {w.toolTabs(), 1, 0, "T2>DieTab"},
        {w.toolTabs(), 1, 1, "T3>WBTab"},
        {w.outerTabs(), 1, 1, "T3>WBTab"},
        {w.outerTabs(), 0, 0, "T1>NetlistTab"},
    };
    for (const Case &c : cases) {
        w.outerTabs()->setCurrentIndex(c.outer);
        w.toolTabs()->setCurrentIndex(c.inner);
        // Lets everything that switching the tabs by code has set off finish before the history is
        // counted.
        QApplication::processEvents();
        const size_t before = app->state.CommandHistory.size();
        QTabBar *bar = c.strip->tabBar();
        const QPointF at = bar->tabRect(bar->currentIndex()).center();
        // A release without a press before it, in the middle of the current tab: the tab does not
        // change, so the new line comes from the release.
        QMouseEvent up(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(bar, &up);
        // Gives a second, delayed line the chance to arrive, so that the count below would notice
        // it.
        QApplication::processEvents();
        ASSERT_EQ(app->state.CommandHistory.size(), before + 1) << c.line;
        EXPECT_EQ(app->state.CommandHistory.back().Command, QLatin1String(c.line));
    }
}

// At every window size the tool columns show all their buttons; under them the overview shows
// only while it fits in the page, and at a roomy size the quick-pick panel shows too.
TEST_F(MainWindowTest, ToolColumnsStayWholeAndTheOverviewGivesWay)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    MainWindow &w = app->window;
    w.outerTabs()->setCurrentIndex(1);
    QWidget *page = w.outerTabs()->currentWidget();
    // Starts at the smallest size the window allows; the last two sizes are the roomy ones for the
    // checks at the end of the loop.
    const QSize sizes[] = {w.minimumSize(), QSize(673, 565), QSize(900, 800), QSize(1200, 1000)};
    for (const QSize &size : sizes) {
        w.resize(size);
        // Tab 0 comes last, so it is the one in front while the overview is examined.
        for (int tab : {1, 0}) {
            w.toolTabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            // Tool tab 0 holds TB1 with 8 buttons, tool tab 1 holds TB3 with 9.
            const char *bar = tab == 0 ? "TB1" : "TB3";
            const int count = tab == 0 ? 8 : 9;
            for (int n = 1; n <= count; ++n)
                EXPECT_TRUE(w.toolButton(QString::fromLatin1(bar), n)->isVisible())
                    << bar << " button " << n << " at " << size.width() << "x" << size.height();
        }
        QWidget *overview = page->findChild<QWidget *>(QStringLiteral("WorldX"));
        ASSERT_TRUE(overview);
        // Maps the overview's lower edge into the page's coordinates, where it must not lie below
        // the page. At the smaller sizes a hidden overview is accepted as well.
        if (overview->isVisible())
            EXPECT_LE(overview->mapTo(page, QPoint(0, overview->height())).y(), page->height()) << size.height();
        if (size.height() >= 800) {
            EXPECT_TRUE(overview->isVisible()) << size.height();
            const QWidget *quick = page->findChild<QWidget *>(QStringLiteral("P"));
            EXPECT_TRUE(quick->isVisible()) << size.height();
            // Being visible is not enough: the panel must also have at least the height it asks
            // for.
            EXPECT_GE(quick->height(), quick->sizeHint().height()) << size.height();
        }
    }
}

// A resize from outside (a desktop that ignores the minimum size) snaps back to the minimum.
TEST_F(MainWindowTest, TooSmallAWindowSnapsBackToTheMinimumSize)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    MainWindow &w = app->window;
    QWindow *native = w.windowHandle();
    ASSERT_TRUE(native);
    // Lowers the limit of the native window alone; the widget's own minimum, which the checks
    // below read, is unchanged.
    native->setMinimumSize(QSize(1, 1)); // what such a desktop does with the size hint
    // Goes through the native window because QWidget::resize() would itself hold the size at the
    // minimum, and nothing would be left to snap back.
    native->resize(w.minimumWidth() - 100, w.minimumHeight() - 150);
    // The new size reaches the widget as an event, so the correction can happen only while events
    // are processed.
    QApplication::processEvents();
    EXPECT_GE(w.width(), w.minimumWidth());
    EXPECT_GE(w.height(), w.minimumHeight());
}

#include <QScreen>

// Places and sizes at the int limits (a settings file from another machine, or edited by
// hand) put the windows on this screen at the start and come back as sane twips at the exit.
TEST(MainWindowPlaceTest, PlacesAtTheIntLimitsLandOnTheScreen)
{
    // Does without the fixture, since it needs settings of its own and an application that is gone
    // before they are read back.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/English.ini"), dir.filePath("English.ini")));
    QFile ini(dir.filePath(QStringLiteral("Tessaline.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The largest and smallest values of a 32-bit int. Adding a width to such a place, or scaling
    // it, would overflow unless the values are brought into range first.
    ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
              "PicturePath=NONE\r\nPowerPointPath=NONE\r\nMainLeft=2147483647\r\nMainTop=-2147483648\r\n"
              "MainWidth=2147483647\r\nMainHeight=2147483647\r\nQedLeft=2147483647\r\nQedTop=2147483647\r\n");
    ini.close();
    TessalineApp::Options o;
    o.programFolder = dir.path();
    o.interactive = false;
    {
        TessalineApp app(o);
        ASSERT_EQ(app.start(QString(), true), -1);
        // The part of the screen left over by task bars and the like, so the window may not lie
        // behind them.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(QRect(app.window.pos(), app.window.size()))) << app.window.x();
        MainWindow &w = app.window;
        w.registerToolWindow(QStringLiteral("Qed"), [&w](ToolWindowController &tool, QWidget *parent) {
            return new ToolWindowFrame(tool, parent, w.twipsPerPixel());
        });
        app.controller.MenuClick(QStringLiteral("DoQuickEdit"));
        auto *frame = w.findChild<ToolWindowFrame *>(QStringLiteral("Qed"));
        ASSERT_TRUE(frame);
        // For the tool window the upper left corner is what has to be on the screen; its far edge
        // is not checked.
        EXPECT_TRUE(area.contains(frame->pos())) << frame->x() << "," << frame->y();
        EXPECT_TRUE(app.window.close());
    }
    // The same QFile object can be opened again because it was closed after writing; it now reads
    // what the application stored.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QStringList lines = splitLinesAnyEol(ini.readAll());
    // Fixed here because the application, which could be asked for its twips per pixel, no longer
    // exists.
    const int t = 15;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *key : {"MainLeft=", "MainTop=", "MainWidth=", "MainHeight=", "QedLeft=", "QedTop="}) {
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const QString &l) { return l.startsWith(QLatin1String(key)); });
        ASSERT_NE(it, lines.end()) << key;
        const int v = it->section(QLatin1Char('='), 1).toInt();
        EXPECT_GE(v, 0) << key;
        // right() and bottom() give the last pixel inside the area, one less than the size when it
        // starts at 0, so one more pixel is added. On a screen 1920 wide and 1080 high this allows
        // 1919 * 15 + 15 = 28800. The larger side serves as the limit for all six values.
        EXPECT_LE(v, std::max(area.right(), area.bottom()) * t + t) << key;
    }
}

#include "core/ProgramState.h"
#include "support/SampleApp.h"

#include <QSlider>

// Every key in the window refreshes it: the angle box keeps what is typed, and Enter folds the
// angle into range and turns the slider.
TEST(MainWindowSample, TypedRotationAngleIsKeptUntilEnterFoldsIt)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    MainWindow &w = sample.app->window;
    w.show();
    w.menuAction(QStringLiteral("DoRotateDie"))->trigger();
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("RotVal"));
    auto *slider = w.findChild<QSlider *>(QStringLiteral("Rot"));
    // The box has to be visible now, as a hidden widget cannot take the focus it is given next.
    ASSERT_TRUE(box && slider && box->isVisible());
    box->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != box)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // With the old text selected, the first digit replaces it instead of being added to it.
    box->selectAll();
    // Sends press and release as a real keystroke does, so a refresh tied to either of them takes
    // place between the digits.
    auto key = [&](int k, const QString &text) {
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(t, k, Qt::NoModifier, text);
            QApplication::sendEvent(box, &e);
        }
    };
    // For digits the character code equals the Qt key code, so '2' can serve as both.
    for (const QChar ch : QStringLiteral("270"))
        key(ch.unicode(), QString(ch));
    EXPECT_EQ(box->text(), QStringLiteral("270"));
    key(Qt::Key_Return, QStringLiteral("\r"));
    // 270 lies outside the range and becomes 270 - 360 = -90, shown with two decimals. The slider
    // counts in hundredths of a degree, hence -9000.
    EXPECT_EQ(box->text(), QStringLiteral("-90.00"));
    EXPECT_EQ(slider->value(), -9000);
}

// Flip Die shows its mark while the die is flipped; the flip-chip die keeps its die tools and
// loses only the wire-bond tab.
TEST(MainWindowSample, FlipDieMarksTheItemAndDisablesOnlyTheWireBondTab)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    MainWindow &w = sample.app->window;
    QAction *flip = w.menuAction(QStringLiteral("DoFlipDie"));
    // The first trigger flips the die and the second flips it back, so both states are checked on
    // the same window.
    for (const bool flipChip : {true, false}) {
        flip->trigger();
        ASSERT_EQ(sample.app->state.Technology, flipChip);
        EXPECT_TRUE(flip->isCheckable());
        EXPECT_EQ(flip->isChecked(), flipChip);
        EXPECT_TRUE(w.toolTabs()->isEnabled());
        EXPECT_TRUE(w.toolTabs()->isTabEnabled(0));
        // Tab 1 is the wire-bond tab: it is off exactly while the die is flipped, whereas the
        // strip and tab 0 stay enabled.
        EXPECT_EQ(w.toolTabs()->isTabEnabled(1), !flipChip);
    }
}

// The lines of two files that differ, the first few of them.
QString differingLines(const QByteArray &a, const QByteArray &b)
{
    // Lines are compared by position, so one inserted line makes those after it count as different
    // too.
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    QString out;
    int shown = 0;
    // value() gives an empty array past the end, so the lines that a shorter file lacks appear as
    // empty ones. Stopping at six keeps the failure message readable.
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()) && shown < 6; ++i)
        if (la.value(i) != lb.value(i)) {
            out += QStringLiteral("\n- ") + QString::fromLatin1(la.value(i)) + QStringLiteral("\n+ ")
                   + QString::fromLatin1(lb.value(i));
            ++shown;
        }
    return out;
}

// Flipped and flipped back, by the menu or by the command its line replays through, the design
// is saved as it was, byte for byte, the left-side pads where they were. Each flip logs the
// state it leaves; FLIP asking for the state that holds does nothing and logs nothing.
TEST(MainWindowSample, TwoFlipsGiveBackTheSameProjectAndLogTheirState)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    // Saves through the interpreter and returns the bytes of the file, or an empty array if it
    // cannot be opened.
    auto saved = [&](const char *name) {
        const QString path = sample.work.filePath(QLatin1String(name));
        EXPECT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("FSPA=") + path));
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto lines = [&] { return int(app.state.CommandHistory.size()); };
    auto last = [&] { return app.state.CommandHistory.back().Command; };
    // Returns a copy, so that a pad kept from before a flip does not change with it. If no pad is
    // named 1, the default one is returned.
    auto padOne = [&] {
        for (const DiePad &p : app.state.Pads)
            if (p.PadName == QLatin1String("1"))
                return p;
        return DiePad();
    };
    const DiePad was = padOne();
    // Fixes the starting point of the sample, so that the comparisons after the flips do not rest
    // on the default pad.
    ASSERT_EQ(was.X1, 55.90289f);

    QAction *flip = app.window.menuAction(QStringLiteral("DoFlipDie"));
    flip->trigger();
    EXPECT_TRUE(app.state.Technology);
    EXPECT_NE(padOne().X1, was.X1);
    EXPECT_EQ(last(), QStringLiteral("FLIP>FlipDie=Yes"));
    flip->trigger();
    EXPECT_EQ(last(), QStringLiteral("FLIP>FlipDie=No"));
    // The coordinates are floats and are compared exactly: two flips must give back the very same
    // values, with no rounding left over.
    EXPECT_TRUE(padOne().X1 == was.X1 && padOne().X == was.X && padOne().X2 == was.X2);
    // The flip gave the pads their sides: the project saved now is the one to come back to.
    const QByteArray before = saved("before.prj");
    ASSERT_TRUE(before.contains("\nPad=VSS,1,VSS_L_0_PAD,GROUND,55.90289,1219.2,235.9029,1324.8,L,"));

    flip->trigger();
    flip->trigger();
    const QByteArray menu = saved("menu.prj");
    // Compared as a condition, so that a failure prints the differing lines instead of two whole
    // files.
    EXPECT_TRUE(menu == before) << differingLines(before, menu).toStdString();

    // The interpreter takes a history line as it was logged, with the part after the > sign, which
    // is how a log is replayed.
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("FLIP>FlipDie=Yes")));
    EXPECT_TRUE(app.state.Technology);
    EXPECT_TRUE(flip->isChecked());
    EXPECT_EQ(last(), QStringLiteral("FLIP>FlipDie=Yes"));
    const std::vector<DiePad> flipped = app.state.Pads;
    const int logged = lines();
    // Lower case and the single letter y are accepted as well. The die is already flipped, so
    // neither the pads nor the history may change.
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("flip=y")));
    EXPECT_TRUE(app.state.Technology);
    EXPECT_EQ(lines(), logged);
    // Guards the loop below, which uses the same index for both lists.
    ASSERT_EQ(app.state.Pads.size(), flipped.size());
    for (size_t i = 0; i < flipped.size(); ++i)
        EXPECT_TRUE(app.state.Pads[i].PadName == flipped[i].PadName && app.state.Pads[i].X == flipped[i].X) << i;
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("FLIP=No")));
    EXPECT_FALSE(app.state.Technology);
    EXPECT_EQ(last(), QStringLiteral("FLIP>FlipDie=No"));
    const QByteArray command = saved("command.prj");
    EXPECT_TRUE(command == before) << differingLines(before, command).toStdString();
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("FLIP=N")));
    EXPECT_FALSE(app.state.Technology);
    // An unknown word, two words and a word in brackets are each refused, and the check after the
    // loop shows that the state did not change.
    for (const char *bad : {"FLIP=Maybe", "FLIP=Yes No", "FLIP=(Y)"})
        EXPECT_FALSE(app.interpreter.ExecuteCommand(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(app.state.Technology);
}

#include <QRadioButton>
#include <QTimer>

// A refresh from elsewhere leaves the box being typed in as typed and brings every other control
// into line; once the focus leaves the box, it shows the controller's value again.
TEST(MainWindowSample, ABoxBeingTypedInKeepsItsTextAcrossRefreshesFromElsewhere)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    MainWindow &w = sample.app->window;
    MainController &c = sample.app->controller;
    w.show();
    w.menuAction(QStringLiteral("DoRotateDie"))->trigger();
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("RotVal"));
    auto *slider = w.findChild<QSlider *>(QStringLiteral("Rot"));
    ASSERT_TRUE(box && slider && box->isVisible());
    box->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != box)
        GTEST_SKIP() << "no keyboard focus on this platform";
    box->selectAll();
    for (const QChar ch : QStringLiteral("12"))
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(t, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &e);
        }
    ASSERT_EQ(box->text(), QStringLiteral("12"));

    // Pairs an action that refreshes the window with a check that another control has followed it.
    // Without that check the box could keep its text just because no refresh took place.
    struct Cause {
        const char *what;
        std::function<void()> run;
        std::function<bool()> followed;
    };
    const Cause causes[] = {
        {"a timer turns the die",
         [&] {
             // Runs from the event loop, outside any handling of a key. 4500 hundredths stand for
             // 45 degrees.
             QTimer::singleShot(0, &w, [&] { c.RotationSliderChanged(4500); });
             QApplication::processEvents();
         },
         [&] { return slider->value() == 4500; }},
        {"the history line is stepped back",
         [&] {
             c.tlogText = QStringLiteral("0: stepped back");
             // The text was set directly in the controller, so the window has to be told to take
             // it over.
             c.Refresh();
         },
         [&] { return w.historyBox()->text() == QStringLiteral("0: stepped back"); }},
        {"another net list view is chosen",
         [&] { c.ChooseNetListView(2); },
         [&] { return w.findChild<QRadioButton *>(QStringLiteral("NLopt2"))->isChecked(); }},
    };
    for (const Cause &cause : causes) {
        cause.run();
        EXPECT_TRUE(cause.followed()) << cause.what;
        // The box keeps its text because it has the focus, so the focus must not have moved with
        // the refresh.
        EXPECT_EQ(QApplication::focusWidget(), box) << cause.what;
        EXPECT_EQ(box->text(), QStringLiteral("12")) << cause.what;
    }
    // The controller already holds the new angle while the box still shows 12. The typed text was
    // not confirmed with Enter, so it gives way once the focus leaves.
    EXPECT_EQ(c.rotValText, QStringLiteral("45"));

    w.commandBox()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("45"));
}

#include "commands/ScriptRunner.h"
#include "fanout/FanOutController.h"

// Tool windows opened and closed by script lines faster than their activations come: each
// activation's handler lets events through, among them the deletion of the window that was
// active before, which Qt still reads as it finishes switching windows.
TEST(ToolWindowActivation, WindowsOpenedAndClosedByAScriptLeaveNothingBehind)
{
    // Each script closes at least one window and then goes straight on to another command, so new
    // windows open while the closing of earlier ones may still have events waiting.
    const char *const scripts[] = {
        "FO\r\nFOCANCEL\r\nQE=83 227\r\n",
        "QEV=G 180\r\nQECANCEL\r\nQEE=R X 222 192 58\r\n",
        "AS\r\nASCANCEL\r\nFO\r\nFOCANCEL\r\nBSE\r\nBSECANCEL\r\nSDE\r\nSDCANCEL\r\nDA\r\nDACANCEL\r\nRA\r\n",
    };
    for (const char *script : scripts) {
        // A fresh application for each script, destroyed at the end of the pass, so that no window
        // is carried over to the next one.
        test::SampleApp sample;
        ASSERT_TRUE(sample.start());
        TessalineApp &app = *sample.app;
        EXPECT_EQ(RunScriptText(app.interpreter, QStringLiteral("windows"), script, QStringLiteral("*Run .vud File windows")),
                  ScriptEnd::Finished)
            << script;
        // Delivers the waiting activations and deletions while the application still exists.
        QApplication::processEvents();
        EXPECT_FALSE(app.controller.fanOut().loaded) << script;
    }
}

// A resize logs nothing: its layout's redraw of the background layer must not store the ring
// scales, which after a deleted outline would be those of no outline.
TEST_F(MainWindowTest, AResizeLeavesTheRingScales)
{
    ASSERT_EQ(app->start(QString(), true), -1);
    MainWindow &w = app->window;
    ProgramState &s = app->state;
    ASSERT_FALSE(s.Tiers.empty());
    // Sets up the case after a deleted outline: the first tier active, the die view in front, a
    // die with a size, and an outline whose corners are all zero.
    s.Tiers[0].Active = QStringLiteral("Yes");
    s.DieView.Tab = 1;
    s.DieWidth = s.DieHeight = QStringLiteral("1000");
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    // The layout itself stores them: what the resize must undo.
    s.ScaleX = 10;
    s.ScaleY = 12;
    // A direct layout with this set-up turns the scale to 0. This proves that the set-up can do
    // the damage, so that the unchanged values at the end mean something.
    app->controller.LayOutMainWindow();
    ASSERT_EQ(s.ScaleX, 0);
    // Puts back two different values, so that a mix-up of the two directions would also be
    // noticed.
    s.ScaleX = 10;
    s.ScaleY = 12;
    w.resize(w.size() + QSize(40, 30));
    // The layout runs while the resize is processed, so the scales are compared after this.
    QApplication::processEvents();
    EXPECT_EQ(s.ScaleX, 10);
    EXPECT_EQ(s.ScaleY, 12);
}
