/*
 * Drives the main window's controller without a window. The fixture joins one program state, a
 * prompter with queued answers and a view that records its calls to a MainController; a test then
 * clicks menu items and toolbar buttons, sends keys or calls commands, and reads back the state,
 * the buttons, the recorded calls and the command history. History lines are compared word for
 * word, because a replay runs them. Answers and file names must be queued before the command that
 * asks for them. Tests of startup often build a second controller with its own state, so that one
 * start does not colour the next.
 */
#include "mainwin/MainController.h"

#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/HeldPreset.h"
#include "core/ProgramState.h"
#include "core/SaveFile.h"
#include "core/Prompter.h"
#include "core/ToolWindowController.h"
#include "dieattach/AttachController.h"
#include "editors/StackedController.h"
#include "mainwin/InputDatTool.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"
#include "tiers/AssignController.h"
#include "tiers/TierSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// What the window would do, recorded.
class RecordingView : public MainView {
public:
    // The overrides append here in the order they are called, so comparing the whole list checks
    // the order as well as the calls. The texts are matched literally: the two drawing calls are
    // recorded with a capital D, unlike their method names.
    QStringList calls;
    bool acceptPrint = true;
    void quit() override { calls << QStringLiteral("quit"); }
    void focusDieView() override { calls << QStringLiteral("focusDieView"); }
    void drawDieData() override { calls << QStringLiteral("DrawDieData"); }
    ProgramState *layerStoresScales = nullptr; // set: the layer stores the scales of no outline
    void drawBackgroundLayer() override
    {
        // With the pointer set, a redraw zeroes both ring scales. A command that lets the redraw's
        // scales stand then shows 0 where the test had put 10 and 12.
        calls << QStringLiteral("DrawBackgroundLayer");
        if (layerStoresScales)
            layerStoresScales->ScaleX = layerStoresScales->ScaleY = 0;
    }
    bool printDialog() override
    {
        calls << QStringLiteral("printDialog");
        return acceptPrint;
    }
    bool printRichTextFile(const QString &path) override
    {
        calls << QStringLiteral("printFile ") + path;
        return true;
    }
    bool printPlainText(const QString &text) override
    {
        calls << QStringLiteral("printText ") + text;
        return true;
    }
    // When false, startProgram still records the attempt, then fills in the reason and returns
    // false. A start that failed can so be told from one that was never tried.
    bool startWorks = true;
    bool startProgram(const QString &program, const QStringList &args, QString *why) override
    {
        calls << QStringLiteral("start ") + program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        if (!startWorks)
            *why = QStringLiteral("The program was not found.");
        return startWorks;
    }
};

struct MainControllerTest : ::testing::Test {
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingView view;
    // The controller is given the state, the prompter and the view above it, so they must be
    // declared first: members are built in this order and destroyed in reverse, which keeps them
    // alive as long as the controller.
    MainController c{state, prompter, &view};
    QStringList executed; // lines handed to the command interpreter

    MainControllerTest()
    {
        // Records the line instead of running it. An empty line reports failure, any other one
        // success.
        c.actions.executeCommand = [this](const QString &line) {
            executed << line;
            return !line.isEmpty();
        };
    }

    // Sets the command line and the program folder and leaves the other options at their defaults.
    // The folder is the fixture's temporary one, so files written into it go when the test ends.
    MainController::StartOptions start(const QString &commandLine)
    {
        MainController::StartOptions o;
        o.commandLine = commandLine;
        o.programFolder = dir.path();
        return o;
    }

    // Takes the command text of each history entry, oldest first, so that tests can compare whole
    // lists, the last line, or the lines added since an earlier copy.
    QStringList history() const
    {
        QStringList out;
        for (const auto &h : state.CommandHistory)
            out << h.Command;
        return out;
    }

    // Reads the log from the disk, not from the history in memory. A log that cannot be opened
    // gives an empty list, so a caller must check for that before it takes the first line.
    QStringList runLog() const
    {
        QFile f(runLogPath(state));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return splitLinesAnyEol(f.readAll());
    }
};

// The lines a shutdown writes, in order. The list is compared for equality with the log, so a tool
// window that closes earlier or later fails the test as much as a missing one.
const QStringList kCloseLines{
    "EXIT>Exit",
    "SRCANCEL>StepRepCancel",
    "ASCANCEL>AssignCancel",
    "PROPCANCEL>PropertiesCancel",
    "FOCANCEL>FanOutCancel",
    "DACANCEL>DieAttachCancel",
    "IDCANCEL>InputDataCancel",
    "SDCANCEL>StackdeviceCancel",
    "BSECANCEL>BondSiteEditorCancel",
    "URLCANCEL>URLDocumentLinksCancel",
    "QECANCEL>QuickEditCancel",
    "SRECANCEL>SplitRingEditorCancel",
};

} // namespace

TEST_F(MainControllerTest, MissingPinListOnCommandLineShutsDownWithTheCloseLines)
{
    bool settingsWritten = false;
    c.actions.saveSys = [&] { settingsWritten = true; };
    // FormLoad does the whole shutdown itself when the pin list is missing: by the time it
    // returns, the settings are written, the view has been told to quit and the controller counts
    // as unloaded.
    const auto r = c.FormLoad(start(QStringLiteral("\"%1/none.PinList\"").arg(dir.path())));
    EXPECT_EQ(r, MainController::StartResult::PinListMissing);
    EXPECT_EQ(c.startupTypedPath(), dir.path() + QStringLiteral("/none.PinList"));
    EXPECT_TRUE(settingsWritten);
    EXPECT_TRUE(c.unloaded());
    EXPECT_TRUE(view.calls.contains(QStringLiteral("quit")));
    // The first log line holds the date and differs between runs, so only its start is checked;
    // the rest must be exactly the close lines.
    const QStringList log = runLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith(QLatin1String("*Date=")));
    EXPECT_EQ(log.mid(1), kCloseLines);
    // Every tool window is closed again.
    for (ToolWindowController *w : c.toolWindows())
        EXPECT_FALSE(w->loaded) << qPrintable(w->form());
}

// What is opened is the whole path; the person is told of the name they typed.
TEST_F(MainControllerTest, MissingPinListIsNamedAsTyped)
{
    const auto r = c.FormLoad(start(QStringLiteral("\"sub/none.PinList\"")));
    EXPECT_EQ(r, MainController::StartResult::PinListMissing);
    EXPECT_EQ(c.startupTypedPath(), QStringLiteral("sub/none.PinList"));
    // A relative name is resolved against the process's current folder, not the program folder,
    // while the typed path keeps the text as it was given, without the quotes.
    EXPECT_EQ(c.startupPath(), QDir::current().absoluteFilePath(QStringLiteral("sub/none.PinList")));
}

TEST_F(MainControllerTest, CommandLinePathLosesOnlySurroundingQuotes)
{
    // A quote is dropped at either end on its own: "\"/w/b.PinList" has no closing quote and still
    // gives /w/b.PinList. Two quotes with nothing between them give the same empty path as no
    // command line.
    const struct {
        const char *text;
        const char *path;
    } cases[] = {{"\"/w/a.prj\"", "/w/a.prj"}, {"/w/a.prj", "/w/a.prj"}, {"\"\"", ""}, {"", ""},
                 {"\"/w/b.PinList", "/w/b.PinList"}};
    for (const auto &k : cases) {
        // State, prompter, controller and folder are new for each case, so a path left by one
        // start cannot pass for the result of the next.
        ProgramState s;
        ScriptedPrompter p;
        MainController m(s, p);
        QTemporaryDir d;
        MainController::StartOptions o;
        o.commandLine = QString::fromLatin1(k.text);
        o.programFolder = d.path();
        m.FormLoad(o);
        EXPECT_EQ(m.startupPath(), QString::fromLatin1(k.path)) << k.text;
    }
}

TEST_F(MainControllerTest, CommandLineProjectOpensThroughTheRecentListAndStopsLoadLast)
{
    // The extension is in capitals on purpose: .PRJ must be taken for a project just as .prj is.
    // An empty file will do, because opening is replaced by a recorder below.
    const QString prj = dir.filePath(QStringLiteral("Chip7.PRJ"));
    QFile f(prj);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList calls;
    // With LoadLast on, a start without a path would open recent entry 0 by itself. The exact list
    // below, with one "Recent 0", shows that the project from the command line is not followed by
    // a second opening.
    state.LoadLast = true;
    // Records FilnFileName at the moment of the call, which shows that the path is stored before
    // CheckFileList runs, and that entry 0 is opened only after it.
    c.actions.checkFileList = [&] { calls << QStringLiteral("CheckFileList ") + state.FilnFileName; };
    c.actions.openRecent = [&](int n) { calls << QStringLiteral("Recent %1").arg(n); };
    EXPECT_EQ(c.FormLoad(start(QLatin1Char('"') + prj + QLatin1Char('"'))), MainController::StartResult::Running);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("CheckFileList ") + prj, QStringLiteral("Recent 0")}));

    // An unrecognised path opens nothing, not even the last project.
    ProgramState s2;
    s2.LoadLast = true;
    MainController m2(s2, prompter);
    int opened = 0;
    m2.actions.openRecent = [&](int) { ++opened; };
    MainController::StartOptions o = start(QStringLiteral("\"/w/notes.txt\""));
    m2.FormLoad(o);
    EXPECT_EQ(opened, 0);
    // Empty quotes count as no path at all, so LoadLast applies again and the count goes from 0 to
    // 1.
    o.commandLine = QStringLiteral("\"\"");
    m2.FormLoad(o);
    EXPECT_EQ(opened, 1);
}

// A project named without its folder, in the folder the program was started in, is opened (and
// so logged and kept in the recent list) by its whole path: a replay started elsewhere finds it.
TEST_F(MainControllerTest, CommandLineNameWithoutAFolderOpensByItsWholePath)
{
    QFile f(dir.filePath(QStringLiteral("Chip328_FanOut.prj")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The current folder belongs to the whole process. It is put back right after FormLoad, before
    // any check, so that later tests and the removal of the temporary folder do not depend on this
    // one.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QStringList opened;
    c.actions.checkFileList = [&] { opened << state.FilnFileName; };
    const auto r = c.FormLoad(start(QStringLiteral("Chip328_FanOut.prj")));
    QDir::setCurrent(before);
    EXPECT_EQ(r, MainController::StartResult::Running);
    const QString whole = QDir(dir.path()).absoluteFilePath(QStringLiteral("Chip328_FanOut.prj"));
    // Joining the list also checks the number of calls: a second one would show as two paths with
    // a bar between them.
    EXPECT_EQ(opened.join(QLatin1Char('|')).toStdString(), whole.toStdString());
    EXPECT_EQ(c.startupPath().toStdString(), whole.toStdString());
}

// The pin list of the command line is loaded on the first activation, copied into the program
// folder by the load itself (with its files, so that a load that fails leaves no copy there).
TEST_F(MainControllerTest, PinListOnCommandLineIsCopiedAndLoadedOnFirstActivation)
{
    // The pin list lies outside the program folder, so a copy made too early would be seen there
    // as a new file.
    QTemporaryDir other;
    const QString src = other.filePath(QStringLiteral("die.PinList"));
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PIN 1\r\n");
    f.close();
    QString loaded, given, into;
    // The three arguments are the file to read, the name to put in the logged line and the folder
    // to copy into. They are captured apart because the first two could differ although they are
    // equal here.
    c.actions.loadPinListAtStart = [&](const QString &pinList, const QString &named, const QString &copyInto) {
        loaded = pinList;
        given = named;
        into = copyInto;
        return true;
    };
    ASSERT_EQ(c.FormLoad(start(src)), MainController::StartResult::Running);
    const QString target = dir.path() + QStringLiteral("/die.PinList");
    EXPECT_FALSE(QFile::exists(target)); // not before the load
    // FormLoad only leaves the path in PendingPinList; FormActivate hands it to the load action.
    // That is why the test checks between the two calls that no copy exists yet.
    EXPECT_EQ(state.PendingPinList, src);
    c.FormActivate();
    EXPECT_EQ(loaded, src);
    EXPECT_EQ(into, dir.path());
    EXPECT_EQ(given, src); // the line logged names it, to copy it again on replay
    // A window is activated again each time it gets the focus back. The name is cleared first, so
    // that a second load would show; the pending list must be used up by the first activation.
    loaded.clear();
    c.FormActivate();
    EXPECT_TRUE(loaded.isEmpty());
}

// A file opened from the command line is logged by its name: one holding a line end cannot stand
// in that line, so it is not opened (a pin list ends the program, as a missing one does), and a
// pin list is not copied into a program folder whose name holds one: the original is loaded.
TEST_F(MainControllerTest, CommandLineNamesHoldingALineEndAreNotOpened)
{
    QTemporaryDir other;
    // The folder name holds a line feed: written into the log as it stands, its second half would
    // become a line of its own, FLP=x.
    const QString odd = other.filePath(QStringLiteral("a\nFLP=x"));
    // This needs a file system that takes line ends in names; elsewhere the assertion ends the
    // test here.
    ASSERT_TRUE(QDir().mkdir(odd));
    for (const QString &name : {odd + QStringLiteral("/c.prj"), odd + QStringLiteral("/d.PinList"),
                                other.filePath(QStringLiteral("e\r.prj"))}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PIN 1\r\n");
    }
    // The first two cases are projects, with the line end in the folder and in the file name: the
    // program runs and opens nothing. The third, a pin list, is refused. In the fourth the pin
    // list's own name is fine and only the program folder's is not, so the list stays pending and
    // just the copy is given up.
    const struct {
        QString given, folder;
        MainController::StartResult result;
        QString pending;
    } cases[] = {
        {odd + QStringLiteral("/c.prj"), dir.path(), MainController::StartResult::Running, {}},
        {other.filePath(QStringLiteral("e\r.prj")), dir.path(), MainController::StartResult::Running, {}},
        {odd + QStringLiteral("/d.PinList"), dir.path(), MainController::StartResult::PinListRefused, {}},
        {other.filePath(QStringLiteral("f.PinList")), odd, MainController::StartResult::Running,
         other.filePath(QStringLiteral("f.PinList"))},
    };
    {
        // This file has to exist before the loop: a pin list that is not there would end the start
        // as missing, not as running with a list pending.
        QFile f(other.filePath(QStringLiteral("f.PinList")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PIN 1\r\n");
    }
    for (const auto &k : cases) {
        SCOPED_TRACE(k.given.toStdString());
        ProgramState s;
        ScriptedPrompter p;
        MainController m(s, p);
        QStringList opened;
        m.actions.checkFileList = [&] { opened << s.FilnFileName; };
        m.actions.openRecent = [&](int) { opened << QStringLiteral("recent"); };
        MainController::StartOptions o;
        o.commandLine = k.given;
        o.programFolder = k.folder;
        EXPECT_EQ(m.FormLoad(o), k.result);
        // Neither recorder may fire: a name that is not opened must not reach the recent list
        // either, where a later start would find it.
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(s.PendingPinList, k.pending);
        EXPECT_TRUE(m.startupWarning().contains(QStringLiteral("holds a line end, which its logged line cannot keep")))
            << m.startupWarning().toStdString();
        // Nothing copied into the program folder.
        EXPECT_FALSE(QFileInfo::exists(k.folder + QLatin1Char('/') + QFileInfo(k.given).fileName()));
    }
}

TEST_F(MainControllerTest, CaptionAndEnabledStatesFollowTheProject)
{
    c.UpdateMenus();
    // Without a project the caption still ends in the separator and a blank, with no name after
    // it. The menu items and the toolbar buttons are checked side by side, as one UpdateMenus call
    // sets both.
    EXPECT_EQ(c.caption, QStringLiteral("Tessaline - 1.2.216 - "));
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoSave")).enabled);
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoPrint")).enabled);
    EXPECT_FALSE(c.bars.TB.button(3).enabled);
    EXPECT_FALSE(c.bars.TB.button(5).enabled);
    EXPECT_FALSE(c.bars.NavTB.enabled);

    state.CurrentProjectFile = QStringLiteral("/home/u/designs/Chip7.prj");
    c.UpdateMenus();
    EXPECT_EQ(c.caption, QStringLiteral("Tessaline - 1.2.216 - Chip7.prj"));
    EXPECT_TRUE(c.menus.item(QStringLiteral("DoSave")).enabled);
    EXPECT_TRUE(c.bars.TB.button(5).enabled);
    EXPECT_FALSE(c.bars.NavTB.enabled); // no die picture yet

    // The caption shows the part after the last separator, and a backslash counts as one on every
    // platform. A bare name, tried next, has no separator and is shown whole.
    state.CurrentProjectFile = QStringLiteral("C:\\Work\\Chip7.prj");
    c.UpdateMenus();
    EXPECT_EQ(c.caption, QStringLiteral("Tessaline - 1.2.216 - Chip7.prj"));
    state.CurrentProjectFile = QStringLiteral("Chip7.prj");
    c.UpdateMenus();
    EXPECT_EQ(c.caption, QStringLiteral("Tessaline - 1.2.216 - Chip7.prj"));
}

TEST_F(MainControllerTest, RecentEntriesAndQuickPicksMirrorTheRecentList)
{
    // The list has four places, and an empty string marks a free one. The menu shows the full path
    // while the quick pick drops folder and extension: /a/chip01.prj becomes chip01.
    state.recentProjects = {QStringLiteral("/a/chip01.prj"), QStringLiteral("/b/x.prj"), QString(), QString()};
    c.RefreshRecent();
    EXPECT_TRUE(c.menus.item(QStringLiteral("Do1")).visible);
    EXPECT_EQ(c.menus.item(QStringLiteral("DoLoad0")).caption, QStringLiteral("/a/chip01.prj"));
    EXPECT_TRUE(c.menus.item(QStringLiteral("DoLoad1")).visible);
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoLoad2")).visible);
    EXPECT_EQ(c.quickPick[0], QStringLiteral("chip01"));
    EXPECT_EQ(c.quickPick[1], QStringLiteral("x"));
    EXPECT_TRUE(c.quickPick[2].isEmpty());
    // Entries that were visible must be hidden again when their places fall empty, not merely left
    // with their old captions.
    state.recentProjects = {QString(), QString(), QString(), QString()};
    c.RefreshRecent();
    EXPECT_FALSE(c.menus.item(QStringLiteral("Do1")).visible);
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoLoad0")).visible);
}

TEST_F(MainControllerTest, OptionTogglesLogAndShowTheirState)
{
    // Two clicks bring the setting back to where it began, so state, menu mark and button must all
    // read off, while the history keeps both steps: Center, then LLC.
    c.MenuClick(QStringLiteral("DoOriginDieCenter"));
    c.MenuClick(QStringLiteral("DoOriginDieCenter"));
    EXPECT_FALSE(state.Center);
    EXPECT_FALSE(c.isChecked(QStringLiteral("DoOriginDieCenter")));
    EXPECT_FALSE(c.bars.TB5.button(1).value);

    c.MenuClick(QStringLiteral("DoPadColorCode"));
    EXPECT_TRUE(state.ColorCode);
    EXPECT_TRUE(c.bars.TB5.button(8).value);
    EXPECT_TRUE(view.calls.contains(QStringLiteral("DrawDieData")));

    c.MenuClick(QStringLiteral("DoToolsAlwaysOnTop"));
    EXPECT_TRUE(state.ToolsAlwaysOnTop);

    {
        // With CalledByCode set the toggle still changes the state but logs nothing, which is why
        // the history below has two origin lines after three toggles. The flag must be cleared
        // again, or later commands would go unlogged too.
        state.CalledByCode = true;
        c.ToggleOriginCenterCommand();
        state.CalledByCode = false;
    }
    EXPECT_TRUE(state.Center);
    // Tools Always on Top is kept with the project, so it is logged too.
    EXPECT_EQ(history(), (QStringList{"OO>OptionOrigin=Center", "OO>OptionOrigin=LLC",
                                      "OPCC>OptionPadColorCode=Yes", "OTAT>OptionToolsAlwaysOnTop=Yes"}));
}

TEST_F(MainControllerTest, PrecisionButtonStepsRoundAndAcceptsADecimalComma)
{
    // Three clicks walk through one, two and three decimals, each logging the format it arrives
    // at.
    for (int i = 0; i < 3; ++i)
        c.ToolbarClick(QStringLiteral("TB5"), 4);
    EXPECT_EQ(history(), (QStringList{"OP>OptionPrecision=0.0", "OP>OptionPrecision=0.00", "OP>OptionPrecision=0.000"}));
    EXPECT_EQ(c.bars.TB5.button(4).image, 33);
    EXPECT_TRUE(c.isChecked(QStringLiteral("Do0_000")));
    // A format with a decimal comma is read like one with a point: 0,00 steps to 0.000, and the
    // result is written with the point.
    state.DiePrecision = QStringLiteral("0,00");
    c.ToolbarClick(QStringLiteral("TB5"), 4);
    EXPECT_EQ(state.DiePrecision, QStringLiteral("0.000"));
    // A format that is not one of the steps stays as it is when the button is clicked.
    state.DiePrecision = QStringLiteral("#");
    c.ToolbarClick(QStringLiteral("TB5"), 4);
    EXPECT_EQ(state.DiePrecision, QStringLiteral("#"));
    // A choice from the menu must move the picture and the mark together: 33 becomes 32, and the
    // mark leaves the three-decimal item.
    c.MenuClick(QStringLiteral("Do0_00"));
    EXPECT_EQ(c.bars.TB5.button(4).image, 32);
    EXPECT_TRUE(c.isChecked(QStringLiteral("Do0_00")));
    EXPECT_FALSE(c.isChecked(QStringLiteral("Do0_000")));
}

TEST_F(MainControllerTest, ViewItemsLogTheirNewState)
{
    // The pads and the attach pad start shown, so the first click on either logs No. The ViewAll
    // line has nothing after its equals sign, whichever way it is clicked, and after the two
    // clicks both views are on again.
    c.MenuClick(QStringLiteral("DoViewPadsAndPins"));
    c.MenuClick(QStringLiteral("DoViewDieAttachPad"));
    c.MenuClick(QStringLiteral("DoViewAll"));
    c.MenuClick(QStringLiteral("DoViewAll"));
    EXPECT_EQ(history(), (QStringList{"VPNP>DoViewPadsAndPins=No", "VDAP>ViewDieAttachPad=No", "VALL>ViewAll=",
                                      "VALL>ViewAll="}));
    EXPECT_TRUE(state.ViewPadsAndPins);
    EXPECT_TRUE(c.isChecked(QStringLiteral("DoViewDieAttachPad")));
}

// The Target view rebuilds the pads from the component's pins; its click logs the component's
// line, which replays the same view. The other views change nothing and log nothing.
TEST_F(MainControllerTest, TheTargetViewLogsTheLineThatReplaysIt)
{
    QStringList shown;
    c.actions.showNetListView = [&](int view) { shown << QString::number(view); };
    state.NetListPath = QStringLiteral("/designs/board.wrl");
    state.NetListTab.PartsText = QStringLiteral("U1");
    for (int view : {0, 1, 2, 3})
        c.ChooseNetListView(view);
    EXPECT_TRUE(history().isEmpty());
    // View 4 goes through the same action as the others, so the recorder has five entries, but it
    // alone adds a line. The line takes the component name from PartsText: U1 gives
    // PROPCOMP>PropertiesComponent=U1.
    c.ChooseNetListView(4);
    EXPECT_EQ(shown, (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(history(), QStringList{"PROPCOMP>PropertiesComponent=U1"});
    // A name with a blank or parenthesis is one token in quotes.
    state.NetListTab.PartsText = QStringLiteral("U(1) A");
    c.ChooseNetListView(4);
    EXPECT_EQ(history().last(), QStringLiteral("PROPCOMP>PropertiesComponent=\"U(1) A\""));
}

TEST_F(MainControllerTest, ToolsMenuEnablesByTab)
{
    const QStringList die{"DoEdit", "DoRenumberPads", "DoStepAndRepeat", "DoCopy", "DoDelete"};
    const QStringList wb{"DoFanOut", "DoTierAssignment", "DoSnap2Tier", "DoMoveToTier", "DoDieAttach"};
    // Despite its name, this list holds the items that stay enabled on both tabs; it is the tab
    // that never switches them off.
    const QStringList never{"DoSplitJoin", "DoRunVud", "DoQuickEdit", "DoMeasure", "DoCancel"};
    for (int tab : {0, 1}) {
        c.SetSST0(tab);
        // The menu is opened after the tab is set, so the states checked are those for the tab
        // just chosen. Each item of the first two lists is tried on both tabs, once enabled and
        // once not.
        c.MenuOpening(QStringLiteral("DoTools"));
        for (const QString &n : die)
            EXPECT_EQ(c.menus.item(n).enabled, tab == 0) << qPrintable(n);
        for (const QString &n : wb)
            EXPECT_EQ(c.menus.item(n).enabled, tab == 1) << qPrintable(n);
        for (const QString &n : never)
            EXPECT_TRUE(c.menus.item(n).enabled) << qPrintable(n);
    }
    // A disabled submenu header makes its items unreachable.
    EXPECT_FALSE(c.MenuClick(QStringLiteral("DoEditDieOutlineX")));
}

// The common cancel that a step of a command runs on its way (the die tab brought forward by a
// die load, a tool window closed) leaves the presets the command holds; one that no command
// holds goes.
TEST_F(MainControllerTest, CommonCancelKeepsThePresetsOfARunningCommand)
{
    state.Zoom = 1;
    c.SetSST1(1);
    // The flags are visited through pointers to members, so the same steps run for each of the
    // five presets. A new preset that a command can hold belongs in this list too.
    for (bool ProgramState::*flag : {&ProgramState::FileFromCommand, &ProgramState::PinListFromCommand,
                                     &ProgramState::DieFileFromCommand, &ProgramState::KLDFileFromCommand,
                                     &ProgramState::SaveAsPreset}) {
        // Going to tab 1 first makes the step to tab 0 inside the block a real change of tab,
        // which is what runs the common cancel.
        c.SetSST0(1);
        {
            // The holder sets the flag and keeps it until the block ends. Inside, both a tab
            // change and a direct cancel must leave it set; afterwards the flag is clear and the
            // count of held presets is back at 0.
            HeldPreset held(state, flag);
            c.SetSST0(0);
            EXPECT_TRUE(state.*flag);
            c.CancelCommand();
            EXPECT_TRUE(state.*flag);
        }
        EXPECT_FALSE(state.*flag);
        EXPECT_EQ(state.PresetsHeld, 0);
        // Here the flag is set by hand and no command holds it, so the same cancel must clear it.
        // Without this a leftover preset would act on a later command.
        state.*flag = true;
        c.CommonCancel();
        EXPECT_FALSE(state.*flag);
    }
}

TEST_F(MainControllerTest, SnapCommandsWithoutSnappingFailUnlogged)
{
    // One pad is selected, so the commands do not stop for want of a selection. What they lack is
    // the snapToTier action, and without it no line may be logged, since nothing was done.
    state.Pads.resize(1);
    state.Pads[0].Selected = QStringLiteral("Y");
    const auto before = state.CommandHistory.size();
    c.SnapAllCommand();
    c.SnapSelectedCommand();
    EXPECT_EQ(state.CommandHistory.size(), before);
}

TEST_F(MainControllerTest, SnapCommandsLogAndShowTheSnapSet)
{
    state.Pads.resize(3);
    // Names and positions differ on purpose. Pads 0 and 2 are selected: the action gets the
    // positions 0 and 2, while the logged line gives the names, 12:7, joined by a colon.
    state.Pads[0].PadName = QStringLiteral("12");
    state.Pads[0].Selected = QStringLiteral("Y");
    state.Pads[1].PadName = QStringLiteral("5");
    state.Pads[2].PadName = QStringLiteral("7");
    state.Pads[2].Selected = QStringLiteral("Y");
    QList<int> snapped;
    c.actions.snapToTier = [&](int i) { snapped << i; };
    // Fills the sub-toolbar with another set first, so the checks below show that the snap set
    // replaces it and hides the third button.
    c.ToolbarClick(QStringLiteral("TB3"), 4); // move-to-tier set first
    c.SnapSelectedCommand();
    EXPECT_EQ(snapped, (QList<int>{0, 2}));
    EXPECT_EQ(history().last(), QStringLiteral("WBPSS>SnapToTierSelected=12:7"));
    EXPECT_TRUE(c.bars.TB4.visible);
    EXPECT_EQ(c.bars.TB4.button(1).image, 37);
    EXPECT_EQ(c.bars.TB4.button(2).key, QStringLiteral("SnapSelected"));
    EXPECT_FALSE(c.bars.TB4.button(3).visible);
    c.MenuClick(QStringLiteral("DoSnapAll"));
    EXPECT_EQ(history().last(), QStringLiteral("WBPSA>WBPSnapToTierAll"));

    // With none selected the person is told and nothing is snapped or logged: the line
    // would not replay.
    for (DiePad &p : state.Pads)
        p.Selected.clear();
    snapped.clear();
    const auto before = state.CommandHistory.size();
    c.SnapSelectedCommand();
    EXPECT_TRUE(snapped.isEmpty());
    EXPECT_EQ(state.CommandHistory.size(), before);
    // Exactly one message in all: the two snaps before went through without one, and only the
    // empty selection is spoken of.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().startsWith(QStringLiteral("No pads are selected")));
}

// A tier's distance, bulge or shape moves its ring, and the snap buttons come up as for Snap to Tier;
// the other tier values leave the sub-toolbar as it is.
TEST_F(MainControllerTest, TierRingChangesShowTheSnapSet)
{
    state.DieWidth = state.DieHeight = QStringLiteral("1000");
    state.DieOutlineEX = state.DieOutlineEY = 100;
    // The flag says whether the snap buttons come up. Values and options are both tried, with
    // changes that do and do not show them, since the two go through different functions.
    const struct {
        const char *what;
        std::function<void()> change;
        bool shown;
    } cases[] = {
        {"pad width", [&] { CommitTierValue(c.services(), 0, TierField::BPW, QStringLiteral("80")); }, false},
        {"distance", [&] { CommitTierValue(c.services(), 1, TierField::Dist, QStringLiteral("150")); }, true},
        {"bulge", [&] { CommitTierValue(c.services(), 2, TierField::Bulge, QStringLiteral("20")); }, true},
        {"type", [&] { SetTierOption(c.services(), 0, TierOption::Type, 1); }, false},
        {"shape", [&] { SetTierOption(c.services(), 3, TierOption::Shape, 1); }, true},
    };
    for (const auto &k : cases) {
        // The sub-toolbar is emptied before each change; otherwise buttons shown by one case would
        // still be there in the next and hide a missing update.
        c.bars.TB4.reset();
        k.change();
        EXPECT_EQ(c.bars.TB4.visible, k.shown) << k.what;
        EXPECT_EQ(c.bars.TB4.button(1).visible, k.shown) << k.what;
        if (k.shown)
            EXPECT_EQ(c.bars.TB4.button(1).key, QStringLiteral("SnapAll")) << k.what;
    }
}

TEST_F(MainControllerTest, MainToolbarDropDownsRememberTheirChoice)
{
    int zoomAll = 0, zoomWindow = 0;
    c.actions.zoomAll = [&] { ++zoomAll; };
    c.actions.zoomWindow = [&] { ++zoomWindow; };
    // Button 14 has no choice yet and does nothing, while button 15 starts out with zoom all and
    // runs it at the first click.
    c.ToolbarClick(QStringLiteral("TB"), 14); // nothing chosen yet
    EXPECT_TRUE(executed.isEmpty());
    c.ToolbarClick(QStringLiteral("TB"), 15);
    EXPECT_EQ(zoomAll, 1);

    // The bindings are kept two below the key's number, so F5 is FKeys[3]. Choosing F5 runs its
    // binding at once, ZA. The button remembers the key, not the command: after the binding
    // changes to ZI, a plain click runs ZI.
    state.FKeys[3] = QStringLiteral("ZA");
    c.ToolbarDropDown(QStringLiteral("TB"), 14, QStringLiteral("F5"));
    EXPECT_EQ(c.bars.TB.button(14).image, 100);
    state.FKeys[3] = QStringLiteral("ZI");
    c.ToolbarClick(QStringLiteral("TB"), 14);
    EXPECT_EQ(executed, (QStringList{"ZA", "ZI"}));
    // The test binds nothing to F7. The button still takes its picture, but no line reaches the
    // interpreter, so the count stays at 2.
    c.ToolbarDropDown(QStringLiteral("TB"), 14, QStringLiteral("F7"));
    EXPECT_EQ(c.bars.TB.button(14).image, 108);
    EXPECT_EQ(executed.size(), 2);

    // A choice from the list runs at once and again with the next click, which makes two window
    // zooms.
    c.ToolbarDropDown(QStringLiteral("TB"), 15, QStringLiteral("VZMWindow"));
    EXPECT_EQ(c.bars.TB.button(15).image, 51);
    c.ToolbarClick(QStringLiteral("TB"), 15);
    EXPECT_EQ(zoomWindow, 2);
}

TEST_F(MainControllerTest, DieToolbarFillsItsSubToolbar)
{
    state.LabelTable.clear();
    state.ToolTip = true;
    // One row only, for button 2. That button must show the tip and button 1, which has no row,
    // must stay without one.
    state.ToolTipTable.push_back({"MAIN", "TB2", "2", "1", "CREATENEWDIEPAD", "New pad", "MAIN.TB2.2.1.CREATENEWDIEPAD"});
    c.ToolbarClick(QStringLiteral("TB1"), 1);
    ASSERT_TRUE(c.bars.TB2.visible);
    const int pictures[] = {15, 42, 16, 95, 109, 110};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(c.bars.TB2.button(n).image, pictures[n - 1]);
        EXPECT_TRUE(c.bars.TB2.button(n).visible);
    }
    EXPECT_EQ(c.bars.TB2.button(2).toolTip, QStringLiteral("New pad"));
    EXPECT_TRUE(c.bars.TB2.button(1).toolTip.isEmpty());
    // Filling the sub-toolbar only offers the tools; no edit mode starts until one of them is
    // clicked.
    EXPECT_TRUE(state.EditMode.isEmpty());
    // This set is shorter than the one before. Its surplus buttons must be hidden, or the old ones
    // would stay clickable next to tools they do not belong to.
    c.ToolbarClick(QStringLiteral("TB1"), 2);
    EXPECT_TRUE(c.bars.TB2.button(1).visible);
    EXPECT_EQ(c.bars.TB2.button(1).style, ButtonStyle::Default);
    for (int n = 3; n <= 6; ++n)
        EXPECT_FALSE(c.bars.TB2.button(n).visible);

    // The die outline tool: a new outline is drawn when there is none.
    c.ToolbarClick(QStringLiteral("TB1"), 1);
    c.ToolbarClick(QStringLiteral("TB2"), 1);
    EXPECT_EQ(state.EditMode, QStringLiteral("DrawDieOutline"));
    // An end coordinate other than zero is enough to count as an outline, so the same button now
    // edits where it drew before.
    state.DieOutlineEX = 10;
    c.ToolbarClick(QStringLiteral("TB2"), 1);
    EXPECT_EQ(state.EditMode, QStringLiteral("EditDieOutline"));
}

TEST_F(MainControllerTest, MeasureEntryPressesTheThreeMeasureButtons)
{
    c.SetSST1(0); // net list tab: the cancel does nothing
    // Measuring is one mode shown on three toolbars, so one command has to press a button on each.
    c.MeasureCommand();
    EXPECT_TRUE(c.bars.TB.button(12).value);
    EXPECT_TRUE(c.bars.TB1.button(6).value);
    EXPECT_TRUE(c.bars.TB3.button(5).value);
    EXPECT_EQ(state.EditMode, QStringLiteral("Measure"));
    EXPECT_EQ(history().last(), QStringLiteral("M>Measure"));
    // The die tab must be in front before the button is released, because the cancel that this
    // runs does nothing on the net list tab.
    c.SetSST1(1);
    c.ToolbarClick(QStringLiteral("TB"), 12); // released again: the common cancel
    EXPECT_TRUE(state.EditMode.isEmpty());
    EXPECT_FALSE(c.bars.TB1.button(6).value);
}

TEST_F(MainControllerTest, StepAndRepeatAndTierAssignment)
{
    // The answers are used in order. The first call is cancelled and must leave both the mode and
    // the button alone; the second is confirmed and sets them.
    prompter.answers = {Answer::Cancel, Answer::Ok};
    c.StepAndRepeatCommand();
    EXPECT_TRUE(state.EditMode.isEmpty());
    EXPECT_FALSE(c.bars.TB1.button(3).value);
    c.StepAndRepeatCommand();
    EXPECT_EQ(state.EditMode, QStringLiteral("StepRepeat"));
    EXPECT_TRUE(c.bars.TB1.button(3).value);
    EXPECT_FALSE(c.bars.TB2.visible);

    c.TierAssignmentCommand();
    EXPECT_EQ(history().last(), QStringLiteral("AS>Assign"));
    EXPECT_TRUE(c.assign().visible);
    EXPECT_FALSE(c.assign().owned);
    EXPECT_TRUE(c.bars.TB3.button(2).value);
}

TEST_F(MainControllerTest, LaunchersLogBeforeOrAfterShowing)
{
    // One list takes both events, so their order can be compared: the editor is filled before its
    // window is shown, and the person never sees it empty.
    QStringList order;
    c.splitRing().windowChanged = [&](ToolWindowController &) { order << QStringLiteral("shown"); };
    c.actions.initSplitRingEditor = [&] { order << QStringLiteral("init"); };
    c.DoSplitRingEditor_Click();
    EXPECT_EQ(history().last(), QStringLiteral("SRE>SplitRingEditor"));
    EXPECT_EQ(order, (QStringList{"init", "shown"}));
    EXPECT_TRUE(c.splitRing().owned);

    state.ToolsAlwaysOnTop = false;
    // Switches the view off beforehand, so that the check after the next command shows that
    // opening the die attach tool turns it on again. With the always-on-top option off, that
    // window is shown without an owner.
    c.MenuClick(QStringLiteral("DoViewDieAttachPad")); // off
    c.ShowDieAttachCommand();
    EXPECT_TRUE(c.isChecked(QStringLiteral("DoViewDieAttachPad")));
    EXPECT_FALSE(c.attach().owned);
    c.PropertiesCommand();
    c.ShowStackedDeviceEditorCommand();
    c.DoBrowserLinks_Click();
    // Only the last four lines count here, since the view click above has logged one of its own.
    EXPECT_EQ(history().mid(history().size() - 4),
              (QStringList{"DA>DieAttach", "PROP>Properties", "SDE>StackDeviceEditor", "URL>URLDocumentLinks"}));
    // An item whose subsystem is not built fails and beeps.
    view.calls.clear();
    EXPECT_FALSE(c.MenuClick(QStringLiteral("DoKLD")));
}

TEST_F(MainControllerTest, SavedOrOpenedDesignIsNotChanged)
{
    EXPECT_FALSE(c.DesignChanged());
    // Whether the design changed follows from the lines logged. A zoom and a change of tab alter
    // nothing that is saved, so they do not count; deleting a pad does.
    LogCommand(c.services(), QStringLiteral("ZA>ZoomAll"));
    LogCommand(c.services(), QStringLiteral("T2>DieTab"));
    EXPECT_FALSE(c.DesignChanged());
    LogCommand(c.services(), QStringLiteral("DPD>DiePadDelete=3"));
    EXPECT_TRUE(c.DesignChanged());
    // A logged save sets the design back to unchanged. Opening and cancelling a tool window after
    // it must not mark it again, or looking at a dialog would bring up the question on closing.
    LogCommand(c.services(), QStringLiteral("FSP>FileSaveProject=/w/a.prj"));
    LogCommand(c.services(), QStringLiteral("PROP>Properties"));
    LogCommand(c.services(), QStringLiteral("PROPCANCEL>PropertiesCancel"));
    EXPECT_FALSE(c.DesignChanged());
    // The precision counts as a change. Loading a project then clears the mark just as saving
    // does.
    LogCommand(c.services(), QStringLiteral("OP>OptionPrecision=0.0"));
    EXPECT_TRUE(c.DesignChanged());
    LogCommand(c.services(), QStringLiteral("FLP>FileLoadProject=/w/b.prj"));
    EXPECT_FALSE(c.DesignChanged());
}

TEST_F(MainControllerTest, ClosingAChangedDesignAsksToSave)
{
    int saves = 0;
    c.actions.saveProject = [&] {
        ++saves;
        // The action logs its line as a real save does. That line, not the call, makes the design
        // count as saved: without it the answer Yes would not let the window close.
        LogCommand(c.services(), QStringLiteral("FSP>FileSaveProject=/w/a.prj"));
    };
    state.CurrentProjectFile = QStringLiteral("/w/a.prj");
    LogCommand(c.services(), QStringLiteral("DPD>DiePadDelete=3"));

    prompter.answers = {Answer::Cancel};
    // With true the command asks first. Cancel stops it altogether: it returns false and the
    // controller is still loaded.
    EXPECT_FALSE(c.ExitCommand(true));
    EXPECT_FALSE(c.unloaded());
    EXPECT_EQ(prompter.count(QStringLiteral("question")), 1);
    // The question names the file Yes writes.
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("The project has changed since it was last saved.  Do you "
                                                         "want to save it?\nYes saves it to the project file /w/a.prj."));

    // The change is still there after the cancel, so the question comes again. After Yes one save
    // has run and the close may go on.
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(c.QueryClose());
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(c.DesignChanged());

    // A new change is needed, as the save has just cleared the last one. No lets the window close
    // and saves nothing, which leaves an unsaved change for the two checks that follow.
    LogCommand(c.services(), QStringLiteral("DPD>DiePadDelete=4"));
    prompter.answers = {Answer::No};
    EXPECT_TRUE(c.QueryClose());
    EXPECT_EQ(saves, 1);

    // A script never asks, nor does the command EXIT.
    state.ScriptRunning = true;
    EXPECT_TRUE(c.QueryClose());
    state.ScriptRunning = false;
    const int asked = prompter.count(QStringLiteral("question"));
    EXPECT_TRUE(c.ExitCommand());
    EXPECT_EQ(prompter.count(QStringLiteral("question")), asked);
    EXPECT_TRUE(c.unloaded());
    EXPECT_EQ(history().last(), QStringLiteral("SRECANCEL>SplitRingEditorCancel"));
}

TEST_F(MainControllerTest, UnsavedNewDesignIsSavedAsBeforeClosing)
{
    bool savedAs = false;
    c.actions.saveProjectAs = [&] {
        savedAs = true; // the person cancels the dialog: nothing logged
    };
    LogCommand(c.services(), QStringLiteral("DOD>DieOutlineDelete"));
    // Yes is not enough by itself. The action returns without a logged save, so the design still
    // counts as changed and the close is refused; the work would be lost otherwise.
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(c.QueryClose()); // not saved: the window stays
    EXPECT_TRUE(savedAs);
    // Without a project file there is none to name: the Save Project dialog asks for it.
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("The project has changed since it was last saved.  Do you want to save it?"));
}

TEST_F(MainControllerTest, CropSavesTheCutPictureThroughASaveDialog)
{
    // A white picture with a red block from (20, 10) to (79, 49), which is 60 by 40 pixels. The
    // block lies exactly inside the outline set below, so a cut that is off by one pixel shows
    // white at its edge or has the wrong size.
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 80; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    const QString die = dir.filePath(QStringLiteral("die.bmp"));
    ASSERT_TRUE(picture.save(die, "BMP"));
    state.DiePicFile = state.DieFileName = die;
    // The outline is in units of 15 to a pixel: 300 and 1200 are columns 20 and 80, 150 and 750
    // are rows 10 and 50, which makes the cut 60 by 40.
    state.DieOutlineSX = 300;
    state.DieOutlineSY = 150;
    state.DieOutlineEX = 1200;
    state.DieOutlineEY = 750;
    int reloaded = 0;
    // Both flags are checked while the load runs, since the command sets them for this call only:
    // the load is to take the file it is given and ask nothing.
    c.actions.loadDiePicture = [&] {
        ++reloaded;
        EXPECT_TRUE(state.DieFileFromCommand);
        EXPECT_TRUE(state.ScriptRunning);
    };

    // Cancelled: nothing changes.
    EXPECT_FALSE(c.CropDieCommand());
    EXPECT_EQ(prompter.count(QStringLiteral("save")), 1);
    EXPECT_EQ(state.DieOutlineSX, 300.f);
    EXPECT_EQ(reloaded, 0);

    const QString cut = dir.filePath(QStringLiteral("cut.bmp"));
    prompter.files = {cut};
    EXPECT_TRUE(c.CropDieCommand());
    const QImage out(cut);
    EXPECT_EQ(out.size(), QSize(60, 40));
    // The first pixel is red, so the cut starts at the block's corner and not in the white before
    // it.
    EXPECT_EQ(out.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(state.DieFileName, cut);
    EXPECT_EQ(reloaded, 1);
    EXPECT_FALSE(state.DieFileFromCommand);
    // The outline moves with the cut so that it still fits the smaller picture. Its start goes to
    // 0 and its end moves by the same amount: 1200 - 300 = 900 and 750 - 150 = 600.
    EXPECT_EQ(state.DieOutlineSX, 0.f);
    EXPECT_EQ(state.DieOutlineEX, 900.f);
    EXPECT_EQ(state.DieOutlineEY, 600.f);

    // A crop clicked while a script runs (between its lines) leaves the script running as one:
    // its later questions are still answered as a script answers them.
    state.ScriptRunning = true;
    prompter.files = {dir.filePath(QStringLiteral("cut2.bmp"))};
    EXPECT_TRUE(c.CropDieCommand());
    EXPECT_EQ(reloaded, 2);
    EXPECT_TRUE(state.ScriptRunning);
    EXPECT_FALSE(state.DieFileFromCommand);
}

TEST_F(MainControllerTest, PrintButtonPrintsThePreviewedDocumentOrTheNetList)
{
    state.CurrentProjectFile = QStringLiteral("/w/a.prj");
    // Without a project the print button is disabled, so the menus have to be brought up to date
    // before it is clicked.
    c.UpdateMenus();
    // No preview and the die view tab shown: nothing is printed.
    c.ToolbarClick(QStringLiteral("TB"), 5);
    EXPECT_EQ(view.calls, (QStringList{"printDialog"}));
    view.calls.clear();
    state.NetListTab.Text = QStringLiteral("NET1 U1.1");
    // With the net list tab in front and no document previewed, the same button prints the net
    // list's text.
    c.SetSST1(0);
    c.ToolbarClick(QStringLiteral("TB"), 5);
    EXPECT_EQ(view.calls, (QStringList{"printDialog", "printText NET1 U1.1"}));

    // A previewed document is printed and logged.
    const QString doc = dir.filePath(QStringLiteral("sheet.doc"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet");
    f.close();
    state.WordPath = QStringLiteral("/usr/bin/wordproc");
    // Each preview takes one file from the queue, so it is filled again before each call below.
    prompter.files = {doc};
    EXPECT_TRUE(c.PreviewCommand());
    EXPECT_EQ(state.PreviewFile, doc);
    view.calls.clear();
    c.MenuClick(QStringLiteral("DoPrint"));
    EXPECT_EQ(view.calls, (QStringList{"printDialog", "printFile " + doc}));
    // This line is written differently from most in the history: PRINT= and the path, with no
    // short name and > before it.
    EXPECT_EQ(history().last(), QStringLiteral("PRINT=") + doc);

    // A word processor that cannot be started: the message, and no print candidate.
    view.startWorks = false;
    prompter.files = {doc};
    // A failed preview must also drop the document of the one before. Otherwise the print button
    // would print a file the person is no longer looking at.
    EXPECT_FALSE(c.PreviewCommand());
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.messages().last(), "The word processor could not be started.\n/usr/bin/wordproc\n"
                                          "The program was not found.");
    EXPECT_TRUE(state.PreviewFile.isEmpty());

    // A file gone since it was chosen: said, nothing started, and no print candidate.
    view.startWorks = true;
    view.calls.clear();
    const QString gone = dir.filePath(QStringLiteral("gone.doc"));
    prompter.files = {gone};
    EXPECT_FALSE(c.PreviewCommand());
    EXPECT_EQ(prompter.messages().last(), "The file " + gone + " was not found; the word processor was not started.");
    EXPECT_TRUE(view.calls.filter(QStringLiteral("start")).isEmpty()) << view.calls.join(", ").toStdString();
    EXPECT_TRUE(state.PreviewFile.isEmpty());

    // No word processor: the message, and no print candidate.
    state.WordPath = QStringLiteral("NONE");
    prompter.files = {doc};
    EXPECT_FALSE(c.PreviewCommand());
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("No Word Processor Available."));
    EXPECT_TRUE(state.PreviewFile.isEmpty());
}

TEST_F(MainControllerTest, LabelsAndToolTipsFromTheLanguageTables)
{
    // The last field stays empty: the rows are found by their separate parts, so a table without
    // the joined key works as well.
    auto entry = [](QString form, QString control, QString i1, QString i2, QString item, QString text) {
        return LanguageEntry{form, control, i1, i2, item, text, QString()};
    };
    // The number of filled parts says how deep in the menu a row reaches: FILES alone names the
    // menu, with SAVE its submenu, with PROJECT the item in it. The LOAD row leaves a part out and
    // matches nothing, so that item keeps its built-in caption.
    state.LabelTable = {entry("MAIN", "MENU", "", "", "FILES", "Datei"),
                        entry("MAIN", "MENU", "FILES", "", "SAVE", "Sichern"),
                        entry("MAIN", "MENU", "FILES", "SAVE", "PROJECT", "Projekt sichern"),
                        entry("MAIN", "MENU", "LOAD", "", "NETLIST", "wrong shape"),
                        entry("MAIN", "F", "0", "", "FRAME0", "Ansicht"),
                        entry("MAIN", "SST1", "1", "", "DIEWIREBOND", "Chip"),
                        entry("MAIN", "NLOPT", "4", "", "COMPONENT", "Ziel")};
    c.ApplyLabels();
    EXPECT_EQ(c.menus.item(QStringLiteral("DoFile")).caption, QStringLiteral("Datei"));
    EXPECT_EQ(c.menus.item(QStringLiteral("DoSaveX")).caption, QStringLiteral("Sichern"));
    EXPECT_EQ(c.menus.item(QStringLiteral("DoSave")).caption, QStringLiteral("Projekt sichern"));
    EXPECT_EQ(c.menus.item(QStringLiteral("DoLoadNetList")).caption, QStringLiteral("Net List ..."));
    // Frame captions get a blank added at the end, unlike the menu and tab captions.
    EXPECT_EQ(c.frameCaption[0], QStringLiteral("Ansicht "));
    EXPECT_EQ(c.sst1Caption[1], QStringLiteral("Chip"));
    EXPECT_EQ(c.nlOptCaption[4], QStringLiteral("Ziel"));

    // The second row has a part too many for a toolbar button and must not replace the tip of the
    // first. For the net list options that same shape is the right one.
    state.ToolTipTable = {entry("MAIN", "TB", "1", "", "NEW", "New project"),
                          entry("MAIN", "TB", "1", "X", "NEW", "five parts"),
                          entry("MAIN", "NLOPT", "0", "X", "NETLIST", "list"),
                          entry("MAIN", "TCMD", "0", "", "TCMD", "Type a command")};
    state.ToolTip = false;
    c.ApplyToolTips(); // off: clears
    EXPECT_TRUE(c.bars.TB.button(2).toolTip.isEmpty());
    // The menu item switches the option and puts the tips in place at once, with no further call
    // to ApplyToolTips.
    c.MenuClick(QStringLiteral("DoEnableToolTips"));
    EXPECT_EQ(c.bars.TB.button(1).toolTip, QStringLiteral("New project"));
    EXPECT_EQ(c.nlOptToolTip[0], QStringLiteral("list"));
    EXPECT_EQ(c.tcmdToolTip, QStringLiteral("Type a command"));
    // Switching off clears the tips of the toolbars and of the command box. The tips of the net
    // list options stay, as the last tip check shows.
    c.MenuClick(QStringLiteral("DoEnableToolTips"));
    EXPECT_TRUE(c.bars.TB.button(1).toolTip.isEmpty());
    EXPECT_TRUE(c.tcmdToolTip.isEmpty());
    EXPECT_EQ(c.nlOptToolTip[0], QStringLiteral("list"));
    EXPECT_EQ(history(), (QStringList{"OTT>EnableToolTips=Yes", "OTT>EnableToolTips=No"}));
}

TEST_F(MainControllerTest, FunctionKeysRunTheirBindings)
{
    state.FKeys[3] = QStringLiteral("ZA");
    // F5 runs the binding in FKeys[3]. The same key with Shift runs nothing, and character 21 runs
    // UD, so two lines are expected from three key events.
    c.KeyDown(116, 0); // F5
    c.KeyDown(116, MainController::ShiftMod);
    c.KeyPress(21);
    EXPECT_EQ(executed, (QStringList{"ZA", "UD"}));
    // The zoom mode and its pressed button are set by hand as a running zoom would leave them.
    // Pressing Shift must end both; a mode cleared alone would leave the button down.
    state.NavMode = QStringLiteral("ZoomWindow");
    c.bars.NavTB.button(7).value = true;
    c.KeyDown(16, MainController::ShiftMod);
    EXPECT_TRUE(state.NavMode.isEmpty());
    EXPECT_FALSE(c.bars.NavTB.button(7).value);
}

TEST_F(MainControllerTest, TabChangesAndTabLines)
{
    c.SetSST1(0);
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoTools")).enabled);
    EXPECT_FALSE(c.menus.item(QStringLiteral("DoAddOns")).enabled);
    // Setting a tab changes what is enabled but logs nothing; releasing the mouse on the strip
    // logs the tab now shown. Tests and code can so change tabs without adding lines.
    c.SST1MouseUp();
    c.SetSST1(1);
    EXPECT_TRUE(c.menus.item(QStringLiteral("DoTools")).enabled);
    c.SetSST0(1);
    // With the die tabs in front the outer strip logs the inner tab, so this call and the next
    // both give T3, and the last one, after the change to tab 0, gives T2.
    c.SST1MouseUp();
    c.SST0MouseUp();
    c.SetSST0(0);
    c.SST0MouseUp();
    EXPECT_EQ(history(), (QStringList{"T1>NetlistTab", "T3>WBTab", "T3>WBTab", "T2>DieTab"}));

    // For a net list file with this extension, in capitals here, the Target view is switched off
    // when the net list tab comes forward.
    state.NetListPath = QStringLiteral("/w/x.XWRL");
    c.SetSST1(0);
    EXPECT_FALSE(state.NetListTab.TargetEnabled);
}

TEST_F(MainControllerTest, RotationAngleFoldsIntoRange)
{
    // The box shows a folded angle with two decimals, one in range as the slider gives it.
    const struct {
        const char *typed;
        // Hundredths of a degree. Whole turns are taken off or added until the angle lies within
        // 180 either way: 540 - 360 = 180 gives 18000, 270 - 360 = -90 gives -9000, -200 + 360 =
        // 160 gives 16000. Text that is no number gives 0, and a comma is read as a point. The
        // value -1 marks the case that is checked for its range only.
        int slider;
        const char *shown;
    } cases[] = {{"540", 18000, "180.00"}, {"-540", -18000, "-180.00"}, {"270", -9000, "-90.00"},
                 {"-200", 16000, "160.00"}, {"180", 18000, "180"},      {"12,5", 1250, "12.5"},
                 {"abc", 0, "0"},           {"1E20", -1, nullptr}};
    for (const auto &k : cases) {
        QString text = QString::fromLatin1(k.typed);
        c.RotationAngleEntry(text);
        // For 1E20 the angle left after the folding depends on rounding, so only the limits are
        // checked: the slider must not get a value outside them, nor the folding run on without
        // end.
        if (k.slider == -1)
            EXPECT_TRUE(c.rotValue >= -18000 && c.rotValue <= 18000) << k.typed;
        else
            EXPECT_EQ(c.rotValue, k.slider) << k.typed;
        if (k.shown)
            EXPECT_EQ(c.rotValText, k.shown) << k.typed;
    }
}

// The end of a rotation gives the tab strip back, but not the bond pad tab of a flip-chip die.
TEST_F(MainControllerTest, RotationEndKeepsTheFlipChipTabsAsTheyWere)
{
    for (const bool flipChip : {false, true}) {
        state.Technology = flipChip;
        // The tab starts off for a flip-chip die and on for the other, and must end as it started.
        // If the finish simply enabled everything, the flip-chip case would fail.
        c.wireBondTabEnabled = !flipChip;
        c.sst0Enabled = false; // as a rotation leaves it
        c.rotationShown = true;
        c.RotateDieFinish(1);
        EXPECT_FALSE(c.rotationShown);
        EXPECT_TRUE(c.sst0Enabled) << flipChip; // the die tools are there for either technology
        EXPECT_EQ(c.wireBondTabEnabled, !flipChip) << flipChip;
        EXPECT_TRUE(c.bars.TB.enabled);
    }
}

TEST_F(MainControllerTest, DeleteCommandsLogThePadNamesAndShowTheDeleteSet)
{
    state.Pads.resize(4);
    const char *names[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        state.Pads[size_t(i)].PadName = QString::fromLatin1(names[i]);
    state.Pads[1].Selected = state.Pads[3].Selected = QStringLiteral("Y");
    c.MenuClick(QStringLiteral("DoDeletePad"));
    ASSERT_EQ(state.Pads.size(), 2u);
    EXPECT_EQ(state.Pads[1].PadName, QStringLiteral("3"));
    // One selected pad gives the single form, DPD with its name. The call after it finds nothing
    // selected and logs the same form with nothing after the equals sign.
    state.Pads[0].Selected = QStringLiteral("Y");
    c.DeleteSelectedPadsCommand();
    c.DeleteSelectedPadsCommand(); // nothing selected
    // Gives the die an outline to delete. The toolbar's fifth button brings up the delete set, and
    // its first button there does the work and comes up again, since deleting is no mode that
    // stays on.
    state.DieOutlineEX = 5;
    c.ToolbarClick(QStringLiteral("TB1"), 5);
    c.ToolbarClick(QStringLiteral("TB2"), 1);
    EXPECT_EQ(history(), (QStringList{"BDPD>BlockDiePadDelete=2:4", "DPD>DiePadDelete=1", "DPD>DiePadDelete=",
                                      "DOD>DieOutlineDelete"}));
    EXPECT_EQ(state.DieOutlineEX, 0.f);
    EXPECT_TRUE(c.bars.TB2.visible);
    EXPECT_EQ(c.bars.TB2.button(1).key, QStringLiteral("DeleteDieOutline"));
    EXPECT_FALSE(c.bars.TB2.button(1).value);
    EXPECT_EQ(c.bars.TB2.button(2).image, 20);
}

TEST_F(MainControllerTest, DynamicSnapAndCreatePad)
{
    // The toolbar button and the menu item switch one setting, so what the first turns on the
    // second turns off, and both show the result.
    c.ToolbarClick(QStringLiteral("TB5"), 3);
    EXPECT_TRUE(state.DynamicSnap);
    EXPECT_TRUE(c.isChecked(QStringLiteral("DoDynamicSnapToTier")));
    c.MenuClick(QStringLiteral("DoDynamicSnapToTier"));
    EXPECT_FALSE(state.DynamicSnap);
    EXPECT_FALSE(c.bars.TB5.button(3).value);
    EXPECT_EQ(history(), (QStringList{"ODS>DynamicSnapToTier=Yes", "ODS>DynamicSnapToTier=No"}));

    c.MenuClick(QStringLiteral("DoCreatePad"));
    EXPECT_EQ(state.EditMode, QStringLiteral("CreateDiePad"));
    EXPECT_TRUE(c.bars.TB2.button(2).value);
    EXPECT_FALSE(c.bars.TB2.button(4).visible);
    // Copying has no sub-toolbar of its own, so the one left by creating a pad must disappear when
    // the tool changes.
    c.MenuClick(QStringLiteral("DoCopy"));
    EXPECT_EQ(state.EditMode, QStringLiteral("Copy"));
    EXPECT_TRUE(c.bars.TB1.button(4).value);
    EXPECT_FALSE(c.bars.TB2.visible);
}

// A pad tool chosen while the Step and Repeat window is open, from a menu or from the edit
// sub-toolbar: the window's closing cancels the tool it had and hides the sub-toolbar, and the
// chosen tool is set up after it, buttons shown. (A toolbar case names its TB2 button.)
TEST_F(MainControllerTest, PadToolsChosenWithStepAndRepeatOpenKeepTheirButtons)
{
    const struct {
        const char *item;
        int pressed;
        const char *mode;
    } cases[] = {{"DoCreatePad", 2, "CreateDiePad"},
                 {"DoCreatePadX", 2, "CreateDiePad"},
                 {"DoEditDiePadX", 3, "EditBondPads"},
                 {"DoEditDieOutlineX", 1, "EditDieOutline"},
                 {"TB2", 1, "EditDieOutline"},
                 {"TB2", 2, "CreateDiePad"},
                 {"TB2", 3, "EditBondPads"}};
    state.Zoom = 1;
    // There has to be an outline here; without one the outline tool would go into drawing mode and
    // not into the expected editing mode.
    state.DieOutlineEX = state.DieOutlineEY = 10;
    bool handlesCleared = false;
    c.actions.clrHandles = [&] { handlesCleared = true; };
    for (const auto &k : cases) {
        // The window is shown and its mode set by hand, which puts each case in the same starting
        // position without the question the command would ask.
        c.stepRep().show(false);
        state.EditMode = QStringLiteral("StepRepeat");
        handlesCleared = false;
        if (QByteArray(k.item) == "TB2") {
            // The sub-toolbar has to be filled by the first toolbar button before one of its own
            // can be clicked.
            c.ToolbarClick(QStringLiteral("TB1"), 1);
            c.ToolbarClick(QStringLiteral("TB2"), k.pressed);
        } else {
            c.MenuClick(QString::fromLatin1(k.item));
        }
        EXPECT_FALSE(c.stepRep().loaded) << k.item;
        // The cancel is the last line: the closing window logs, and setting up the chosen tool
        // after it adds nothing.
        EXPECT_EQ(history().last(), QStringLiteral("SRCANCEL>StepRepCancel")) << k.item;
        EXPECT_EQ(state.EditMode, QString::fromLatin1(k.mode)) << k.item;
        EXPECT_TRUE(c.bars.TB2.visible) << k.item;
        EXPECT_TRUE(c.bars.TB1.button(1).value) << k.item;
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(c.bars.TB2.button(n).visible) << k.item << n;
            // Exactly one of the three buttons is down. Had the window closed after the tool was
            // set up, its cancel would have raised that button and hidden the bar.
            EXPECT_EQ(c.bars.TB2.button(n).value, n == k.pressed) << k.item << n;
        }
        if (QByteArray(k.item).startsWith("DoCreatePad")) {
            EXPECT_FALSE(c.bars.TB2.button(4).visible);
            EXPECT_TRUE(handlesCleared) << k.item;
        }
    }
}

// The copy tool is set up without drawing (the Properties pad page redraws as it opens) and
// gives the die view the keys.
TEST_F(MainControllerTest, CopySetsUpWithoutRedrawAndFocusesTheView)
{
    state.Zoom = 1;
    // Draws as the Properties page does when it opens. The controller must hold this drawing back
    // while the tool is set up, so the view's list may not show it.
    c.actions.loadForm = [this](const QString &) { c.drawDieData(); };
    view.calls.clear();
    c.MenuClick(QStringLiteral("DoCopy"));
    EXPECT_EQ(state.EditMode, QStringLiteral("Copy"));
    // The drawing is held back for the set-up only; a flag left on would stop every later redraw.
    EXPECT_FALSE(state.SuppressRedraw);
    EXPECT_FALSE(view.calls.contains(QStringLiteral("DrawDieData"))) << view.calls.join(u' ').toStdString();
    EXPECT_TRUE(view.calls.contains(QStringLiteral("focusDieView")));
    EXPECT_TRUE(c.bars.TB1.button(4).value);
    EXPECT_FALSE(c.bars.TB2.visible);
}

// The die view's keys: any key ends a drag in the overview; Esc deselects the split gaps and
// draws the background layer, which shows them, again; releasing Shift draws once.
TEST_F(MainControllerTest, DieViewKeysEndOverviewDragsAndRedrawWhatTheyChange)
{
    state.Zoom = 1;
    state.DieView.OverviewDrag[0] = 1;
    c.KeyDown(16, 1);
    EXPECT_EQ(state.DieView.OverviewDrag[0], 0);

    // The second gap is the selected one, so Esc has to look through the whole list and not just
    // at its first entry.
    state.SplitRings.resize(2);
    state.SplitRings[1].Sel = true;
    view.calls.clear();
    c.KeyDown(27, 0);
    EXPECT_FALSE(state.SplitRings[1].Sel);
    EXPECT_TRUE(view.calls.contains(QStringLiteral("DrawBackgroundLayer")));
    view.calls.clear();
    c.KeyDown(27, 0); // nothing selected: the layer stays
    EXPECT_FALSE(view.calls.contains(QStringLiteral("DrawBackgroundLayer")));

    view.calls.clear();
    c.KeyUp(16, 0);
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("DrawDieData")});
    EXPECT_FALSE(state.NoClear[0]);
    // None of these keys may add a line: they change the selection and the view, not the design.
    EXPECT_TRUE(history().isEmpty());
}

// The Flip Die item's mark shows the technology however it came, when the Edit menu opens.
TEST_F(MainControllerTest, FlipDieMarkShowsTheTechnology)
{
    for (const bool flipChip : {true, false}) {
        state.Technology = flipChip;
        c.MenuOpening(QStringLiteral("DoEdit"));
        EXPECT_EQ(c.isChecked(QStringLiteral("DoFlipDie")), flipChip);
    }
}

TEST_F(MainControllerTest, LargeFontsMarkTheItemsWithPictures)
{
    // Twips are 1440 to the inch, so 15 to a pixel means 96 pixels an inch, the normal size, and
    // 12 means 120, which is large fonts.
    for (int tpp : {12, 15}) {
        ProgramState s;
        ScriptedPrompter p;
        MainController m(s, p);
        MainController::StartOptions o = start(QString());
        o.twipsPerPixelX = o.twipsPerPixelY = tpp;
        m.FormLoad(o);
        const bool large = tpp < 15;
        // The first list names items that have a picture, the second items that have none. The
        // marks may only follow the font size for the first; the second must stay unmarked at both
        // sizes.
        for (const char *marked : {"DoNew", "DoPrint", "DoImportKLDasPinList", "DoExportDXF", "DoCancel", "DoPanDown",
                                   "DoVantrel", "DoStackedDeviceEditor", "DoEditDieOutline", "DoCancelXX",
                                   "DoDeleteStch", "DoQE"})
            EXPECT_EQ(m.isChecked(QString::fromLatin1(marked)), large) << marked << " at " << tpp;
        for (const char *plain : {"DoSplitRingEditor", "DoAttachPointEditor", "DoFastStart", "DoCommandList",
                                  "DoSplitJoinX", "DoSplitJoinXX", "DoExit", "DoSaveAS"})
            EXPECT_FALSE(m.isChecked(QString::fromLatin1(plain))) << plain << " at " << tpp;
        EXPECT_EQ(s.NoClear[1], !large);
    }
}

TEST_F(MainControllerTest, PinListAlreadyInTheProgramFolderIsNotCopiedOntoItself)
{
    const QString inFolder = dir.filePath(QStringLiteral("die.PinList"));
    QFile f(inFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PIN 1\r\n");
    f.close();
    // The same file through another form of its folder path.
    const QString other = dir.path() + QStringLiteral("/./die.PinList");
    ASSERT_EQ(c.FormLoad(start(QLatin1Char('"') + other + QLatin1Char('"'))), MainController::StartResult::Running);
    // The pending path keeps the form it was given in. The file is read again below because
    // copying a file onto itself could leave it empty.
    EXPECT_EQ(state.PendingPinList, other);
    QFile again(inFolder);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("PIN 1\r\n"));
}

// A box of a tool window that holds the focus while the precision changes: leaving it is no
// edit and logs nothing, and every box of the window shows the new precision at once.
TEST_F(MainControllerTest, APrecisionChangeIsNoEditOfTheFocusedBoxOfAToolWindow)
{
    state.DiePrecision = QStringLiteral("0.000");
    struct Case {
        const char *what;
        std::function<void()> focusIn, focusOut;
        // These return references because the test both writes the box, as typing would, and reads
        // what the controller made of it.
        std::function<QString &()> box;    // the focused box
        std::function<QString &()> other;  // another box in the precision, if there is one
    };
    StepRepController &sr = c.stepRep();
    SplitRingController &ring = c.splitRing();
    StackedController &st = c.stacked();
    InputDatController &id = c.inputDat().dialog();
    const std::vector<Case> cases = {
        {"step and repeat", [&] { sr.FocusIn(1); }, [&] { sr.FocusOut(1); }, [&]() -> QString & { return sr.SnR[1]; },
         [&]() -> QString & { return sr.SnR[2]; }},
        {"split ring editor", [&] { ring.FocusIn(1); }, [&] { ring.FocusOut(1); },
         [&]() -> QString & { return ring.Stp; }, [&]() -> QString & { return ring.SRGap; }},
        {"stacked device editor", [&] { st.StpGotFocus(); }, [&] { st.StpLostFocus(); },
         [&]() -> QString & { return st.Stp; }, nullptr},
        {"die data", [&] { id.FocusIn(0); }, [&] { id.FocusOut(0); }, [&]() -> QString & { return id.T[0]; },
         [&]() -> QString & { return id.T[1]; }},
    };
    sr.load();
    ring.load();
    st.load();
    id.EnsureLoaded();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Each case ends with one decimal, so three are set again at the start of the next.
        c.SetThreeDecimalsCommand();
        k.box() = QStringLiteral("12.06");
        if (k.other)
            k.other() = QStringLiteral("3.04");
        k.focusIn();
        EXPECT_EQ(k.box(), QStringLiteral("12.060"));
        // Copied after the focus has gone in and the first precision is logged, so that what comes
        // later can be compared without those lines.
        const QStringList before = history();
        c.SetOneDecimalCommand();
        // The boxes are rounded from what they held: 3.04 becomes 3.0 and 12.06 becomes 12.1, the
        // focused box included.
        if (k.other)
            EXPECT_EQ(k.other(), QStringLiteral("3.0"));
        EXPECT_EQ(k.box(), QStringLiteral("12.1"));
        // The window's box still shows the text from before; the frame hands it back on leaving.
        k.box() = QStringLiteral("12.060");
        k.focusOut();
        EXPECT_EQ(k.box(), QStringLiteral("12.1"));
        // The change of precision is the only line. Taking the old text 12.060 for an edit would
        // have added a second one and stored a value the person never typed.
        EXPECT_EQ(history().mid(before.size()), QStringList{"OP>OptionPrecision=0.0"});
    }
}

// The menu's Delete Die Outline runs from the die tab only: its line, replayed, turns to the die
// tab, which is where it was.
TEST_F(MainControllerTest, DeleteIsOfferedOnTheDieTabOnly)
{
    for (int tab : {1, 0}) {
        c.SetSST0(tab);
        c.MenuOpening(QStringLiteral("DoTools"));
        EXPECT_EQ(c.menus.item(QStringLiteral("DoDelete")).enabled, tab == 0) << tab;
    }
}

namespace {

// A redraw of the background layer that logs nothing, or whose line replays without it, must
// not store the ring scales: after a deleted outline they would part from the replay's.
TEST_F(MainControllerTest, RedrawsTheReplayDoesNotRunLeaveTheRingScales)
{
    state.CurrentProjectFile = dir.filePath(QStringLiteral("a.prj"));
    state.DieOutlineSX = state.DieOutlineSY = 100;
    state.DieOutlineEX = state.DieOutlineEY = 900;
    // From here each redraw of the background layer zeroes both scales, so they can only keep
    // their values if the controller puts them back afterwards.
    view.layerStoresScales = &state;
    struct Case {
        const char *what;
        std::function<void()> act;
        const char *logged; // the line it logs, or nothing
    };
    const std::vector<Case> cases = {
        {"menu delete of the outline", [&] { c.DeleteDieOutlineCommand(); }, "DOD>DieOutlineDelete"},
        {"split ring editor loses the focus",
         [&] {
             c.splitRing().load();
             c.splitRing().Deactivated();
         },
         nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Two different values, set again for each case, so that scales put back in the wrong
        // order would be noticed too.
        state.ScaleX = 10;
        state.ScaleY = 12;
        view.calls.clear();
        const QStringList before = history();
        k.act();
        // Shows that the redraw did happen. Without this the scales would pass untouched even if
        // the layer had never been drawn.
        EXPECT_TRUE(view.calls.contains(QStringLiteral("DrawBackgroundLayer")));
        QStringList added = history().mid(before.size());
        EXPECT_EQ(added, k.logged ? QStringList{QString::fromLatin1(k.logged)} : QStringList{});
        EXPECT_EQ(state.ScaleX, 10);
        EXPECT_EQ(state.ScaleY, 12);
    }
    // The first case really deleted the outline, so the scales were kept at the very point where
    // there was no outline left to work them out from.
    EXPECT_EQ(state.DieOutlineEX, 0);
}

} // namespace
