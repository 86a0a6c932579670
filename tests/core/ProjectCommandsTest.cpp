/*
 * Runs the project commands (New, Open, Save, Save As, the recent entries and the load-last
 * switch) without a user interface. A test prepares the state, queues the answers and file names
 * the scripted prompter is to give, calls a command through the shared services, then checks the
 * state, the command history, the prompts shown and the files in a temporary folder. The order of
 * steps matters: answers are queued before the command that uses them, and prompts and history
 * pile up within a test unless it clears them.
 */
#include "core/ProjectFixtures.h"

#include "core/CommandLog.h"
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/ProjectOpen.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "support/BlockedName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace tess;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the callers.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The services are built from the state, prompter and view declared above them, so a command given
// svc changes the very members the tests inspect. GoogleTest makes a new fixture for each test,
// which gives each one its own folder, history and prompts.
struct ProjectCommands : ::testing::Test {
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services svc{state, prompter, view};

    QString file(const QString &name) const { return dir.path() + "/" + name; }

    // Gives the command texts alone, oldest first, so a test can compare the whole history with a
    // list or take the latest with last().
    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &h : state.CommandHistory)
            out << h.Command;
        return out;
    }

    // A small saved project whose name is recognisable by its Part= line.
    QString makeProject(const QString &name)
    {
        // A separate state is written, so making a file leaves the fixture's design and history as
        // they were. The check is an EXPECT because ASSERT macros cannot be used in a function
        // that returns a value.
        ProgramState s;
        s.Part = name;
        s.DieWidth = "100";
        const QString path = file(name + ".prj");
        EXPECT_TRUE(WriteProjectFile(s, path));
        return path;
    }
};

} // namespace

// Every field checked here is first given a value by the rich design or by the lines below it, so
// that a reset can be told from a field that was never set. A new field of the design belongs in
// one of the two groups of checks: cleared by New, or kept.
TEST_F(ProjectCommands, NewKeepsOptionsAndResetsTheDesign)
{
    fixtures::fillRichDesign(state, dir.path());
    state.DieFontSize = "12";
    state.Zoom = 4;
    state.WorkFolder = dir.path() + "/";
    state.LoadLast = true;
    state.recentProjects[0] = "a.prj";
    state.FKeys[3] = "ZA>ZoomAll";
    state.DiePicture = QImage(4, 4, QImage::Format_RGB32);
    state.NetListTab.Text = "NET VDD";
    state.NetListTab.View = 3;
    state.NetListTab.PartsList = QStringList{"U1", "U2"};
    state.NetListTab.PartsText = "U2";
    LogCommand(svc, "ZA>ZoomAll");

    DoNewX(svc);

    EXPECT_TRUE(state.Pads.empty());
    EXPECT_TRUE(state.SplitRings.empty());
    EXPECT_TRUE(state.Stitches.empty());
    EXPECT_TRUE(state.DocLinks.empty());
    EXPECT_TRUE(state.SD_FileName.isEmpty());
    EXPECT_TRUE(state.WorkFolder.isEmpty());
    EXPECT_EQ(state.DieFontSize, "8");
    EXPECT_EQ(state.Zoom, 1);
    EXPECT_EQ(state.DieAttachStyle, "None");
    EXPECT_EQ(state.DieAttachRing, "None");
    EXPECT_TRUE(state.DiePicture.isNull()) << "no die picture after New";
    EXPECT_TRUE(state.NetListTab.Text.isEmpty());
    EXPECT_EQ(state.NetListTab.View, 0) << "the plain net list view";
    EXPECT_TRUE(state.NetListTab.PartsList.isEmpty());
    EXPECT_TRUE(state.NetListTab.PartsText.isEmpty());
    for (const Tier &t : state.Tiers) {
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(t.FlatArc, "Flat");
        EXPECT_EQ(t.Dist, 1);
        EXPECT_EQ(t.RingX2, 1);
    }
    // Kept: options, settings, function keys, history, tier net names.
    EXPECT_EQ(state.Tiers[1].NetName, "VDD");
    EXPECT_EQ(state.DiePrecision, "0.00");
    EXPECT_TRUE(state.Center);
    EXPECT_TRUE(state.ClickDrag);
    EXPECT_FLOAT_EQ(state.DieAttachStyleWidth, 12.345f);
    EXPECT_TRUE(state.LoadLast);
    EXPECT_EQ(state.recentProjects[0], "a.prj");
    EXPECT_EQ(state.FKeys[3], "ZA>ZoomAll");
    // The entry logged before the call is still there and DoNewX has added none: the FN line is
    // written by NewProjectCommand, as the next test shows.
    EXPECT_EQ(state.CommandHistory.size(), 1u);
    // The first recorded view call is left out of the comparison; the order of the two after it is
    // part of the check.
    EXPECT_EQ(view.calls.mid(1), (QStringList{"UpdateMenus", "DrawDieData"}));
}

// The first call meets a fresh state and must go ahead unasked. The second finds a work folder and
// a die width; answered No, it must return false, keep the design and leave the history at the one
// line from the first call.
TEST_F(ProjectCommands, NewAsksOnlyAfterSomethingWasLoaded)
{
    EXPECT_TRUE(NewProjectCommand(svc));
    EXPECT_EQ(prompter.count("question"), 0);
    EXPECT_EQ(logged(), QStringList{"FN>FileNew"});

    state.WorkFolder = "/x/";
    state.DieWidth = "5";
    prompter.answers.push_back(Answer::No);
    EXPECT_FALSE(NewProjectCommand(svc));
    EXPECT_EQ(prompter.shown.back().text, "This will clear the current project.  Do you want to continue?");
    EXPECT_EQ(prompter.shown.back().title, "Create New Project");
    EXPECT_EQ(state.DieWidth, "5");
    EXPECT_EQ(logged(), QStringList{"FN>FileNew"});
}

// Save As writes the file and then loads it again, so one command leaves two log lines, the save
// before the load. The name is queued without its ending, and "chip01" becomes "chip01.prj" on
// disk, in the log and in the recent list.
TEST_F(ProjectCommands, SaveAsLogsReopensAndHeadsTheRecentList)
{
    state.recentProjects = QStringList{file("a.prj"), file("b.prj"), "", ""};
    state.DieWidth = "100";
    prompter.files.push_back(file("chip01"));
    ASSERT_TRUE(SaveProjectAsCommand(svc));
    const QString path = file("chip01.prj");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(prompter.shown[0].kind, "save");
    EXPECT_EQ(prompter.shown[0].text, "*.prj");
    EXPECT_EQ(logged(), (QStringList{"FSPA>FileSaveProjectAs=" + path, "FLP>FileLoadProject=" + path}));
    // The new path pushes the others down one place and the last of the four slots, here an empty
    // one, falls off.
    EXPECT_EQ(state.recentProjects, (QStringList{path, file("a.prj"), file("b.prj"), ""}));
    EXPECT_EQ(state.CurrentProjectFile, path);
    EXPECT_EQ(QuickPickText(state, 0), "chip01");

    // File > Save then writes the same file without a dialog and logs the short form.
    state.recentProjects[0] = file("other.prj");
    ASSERT_TRUE(SaveProjectCommand(svc));
    // Still the one dialog from the Save As above. The file is also the design's own by now, so
    // nothing asks about replacing it.
    EXPECT_EQ(prompter.count("save"), 1);
    EXPECT_EQ(logged().last(), "FSP>FileSaveProject=" + path);
    EXPECT_EQ(state.recentProjects[0], path);
    EXPECT_FALSE(state.SaveAsPreset);
}

TEST_F(ProjectCommands, CancelledOrQuietSavesLogNothing)
{
    EXPECT_FALSE(SaveProjectAsCommand(svc)); // the dialog answers with a cancel
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // With these flags set the name is taken from FilnFileName: the file is written, the dialog
    // count stays at the one cancelled above, and nothing is logged. ScriptRunning alone does not
    // silence a plain Save, whose script case further down expects its FSP line.
    state.FileFromCommand = true;
    state.FilnFileName = file("cmd.prj");
    state.ScriptRunning = true;
    ASSERT_TRUE(SaveProjectAsCommand(svc));
    EXPECT_TRUE(QFileInfo::exists(file("cmd.prj")));
    EXPECT_EQ(prompter.count("save"), 1);
    EXPECT_TRUE(logged().isEmpty());
}

// Saving with no project file yet must not create "*.prj" in the work folder.
TEST_F(ProjectCommands, PresetSaveWithoutProjectFileFailsBeforeLogging)
{
    // A work folder is set but CurrentProjectFile is still empty, so there is a folder to write to
    // and no name to write.
    state.WorkFolder = dir.path() + "/";
    EXPECT_FALSE(SaveProjectCommand(svc));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_EQ(prompter.count("message"), 1);
    EXPECT_EQ(prompter.shown[0].title, "Save Project");
}

// Save replaces a file there only when the design was read from it or last saved to it, or the
// person says so; a script is not asked. The question names the file.
TEST_F(ProjectCommands, SaveAsksBeforeReplacingAFileTheDesignDidNotComeFrom)
{
    struct Case {
        const char *name;
        const char *readFrom;  // ProjectPath, relative to the folder ("" none)
        bool fileThere;
        bool script;
        std::optional<Answer> answer; // none: nothing is asked
        bool written;
    };
    // The target is the same in all cases; what varies is where the design was read from, whether
    // a file is there, and who is asking.
    const QString there = file("chip.prj");
    const std::vector<Case> cases = {
        {"read from it", "chip.prj", true, false, {}, true},
        {"read from it, named another way", "./sub/../chip.prj", true, false, {}, true},
        {"read from another, answered No", "mine.prj", true, false, Answer::No, false},
        {"read from another, answered Yes", "mine.prj", true, false, Answer::Yes, true},
        {"never saved, answered No", "", true, false, Answer::No, false},
        {"no file there", "mine.prj", false, false, {}, true},
        {"a script", "mine.prj", true, true, {}, true},
    };
    // The folder must exist for the path through "sub/.." to lead to chip.prj in the file system.
    QDir(dir.path()).mkdir("sub");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // An earlier case may have written the file, so each case starts by removing it and puts
        // the foreign one there only if the table says so.
        QFile::remove(there);
        if (k.fileThere) {
            QFile f(there);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another design\r\n");
        }
        const QByteArray before = readAll(there);
        // History and prompts are emptied for each case, so that the counts and shown[0] below
        // speak of this case alone.
        state.CommandHistory.clear();
        prompter.shown.clear();
        state.CurrentProjectFile = there;
        state.ProjectPath = *k.readFrom ? file(k.readFrom) : QString();
        state.ScriptRunning = k.script;
        if (k.answer)
            prompter.answers.push_back(*k.answer);
        EXPECT_EQ(SaveProjectCommand(svc), k.written);
        // A queued answer that was not used would be given to a later case's question, so none may
        // be left over.
        EXPECT_TRUE(prompter.answers.empty());
        if (k.answer) {
            ASSERT_EQ(prompter.count("question"), 1);
            EXPECT_EQ(prompter.shown[0].text, "File " + there + " exists.  Do you want to replace it?");
            EXPECT_EQ(prompter.shown[0].title, "File Exists");
        } else {
            EXPECT_EQ(prompter.count("question"), 0);
        }
        // With no file there, before is empty, so a newly made file counts as a change just as a
        // replaced one does.
        EXPECT_EQ(readAll(there) != before, k.written);
        EXPECT_EQ(logged(), k.written ? QStringList{"FSP>FileSaveProject=" + there} : QStringList{});
        // Saved, the file is the design's: the next Save asks nothing.
        if (k.written) {
            EXPECT_EQ(state.ProjectPath, there);
            EXPECT_TRUE(SaveProjectCommand(svc));
            // The prompts were not cleared since the first Save, so the count must stand where it
            // was: 1 if that one asked, otherwise 0.
            EXPECT_EQ(prompter.count("question"), k.answer ? 1 : 0);
        }
    }
    state.ScriptRunning = false;
}

// A failed write leaves the previous file whole and claims nothing.
TEST_F(ProjectCommands, FailedSaveKeepsTheOldFileAndTheRecentList)
{
    const QString path = makeProject("keep");
    const QByteArray before = readAll(path);
    state.CurrentProjectFile = path;
    // The design counts as read from this file, so Save goes straight to writing and the message
    // below is the only prompt of interest.
    state.ProjectPath = path;
    state.recentProjects = QStringList{file("x.prj"), "", "", ""};
    // The design has to be large enough for its file to pass the 512 bytes allowed below; a small
    // one would be saved without trouble.
    fixtures::fillRichDesign(state, dir.path());

    // Let the file system refuse anything beyond a few hundred bytes.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the save code can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered: an ordinary process may raise that again, but not a hard
    // limit once it is reduced.
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SaveProjectCommand(svc);
    // The limit holds for the whole process, so it is lifted before any check runs; the result was
    // kept in a variable for that reason.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(state.recentProjects[0], file("x.prj"));
    EXPECT_TRUE(logged().isEmpty());
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains("unchanged"));
}

// A Save As whose file cannot be put in place (another user's project in a shared folder)
// fails: nothing is logged, and the design keeps its name and the recent list, as a replay
// without its line has them.
TEST_F(ProjectCommands, ASaveAsThatCannotPutItsFileInPlaceLogsNothingAndKeepsTheName)
{
    const QString old = makeProject("old");
    state.CurrentProjectFile = old;
    state.ProjectPath = old;
    state.recentProjects = QStringList{old, file("x.prj"), "", ""};
    state.DieWidth = "100";
    const QString taken = file("taken.prj");
    prompter.files.push_back(taken);
    test::BlockedName blocked(taken, sets::SetMoment::StagedMade);
    EXPECT_FALSE(SaveProjectAsCommand(svc));
    // Shows that the block really took hold, so the save failed for the cause under test and not
    // for another.
    EXPECT_TRUE(blocked.blocked());
    EXPECT_TRUE(logged().isEmpty()) << logged().join('\n').toStdString();
    EXPECT_EQ(state.CurrentProjectFile, old);
    EXPECT_EQ(state.ProjectPath, old);
    EXPECT_EQ(state.recentProjects, (QStringList{old, file("x.prj"), "", ""}));
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.messages().first().startsWith("The file " + taken + " could not be put in place"))
        << prompter.messages().first().toStdString();
    // No temporary file may stay behind either. Names that start with a dot are listed only when
    // QDir::Hidden is given.
    EXPECT_EQ(QDir(dir.path()).entryList({".tessaline-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ProjectCommands, OpenProjectPutsItOnTopAndReadsItTwice)
{
    const QString a = makeProject("a"), b = makeProject("b"), c = makeProject("c"), d = makeProject("d"),
                  e = makeProject("e");
    struct Case {
        QStringList before;
        QString open;
        QStringList after;
    };
    // The list keeps four places: opening e with a, b, c, d there drops d, while opening b,
    // already in second place, moves it up without a duplicate.
    const Case cases[] = {
        {{a, b, "", ""}, c, {c, a, b, ""}},
        {{a, b, c, d}, e, {e, a, b, c}},
        {{a, b, c, ""}, b, {b, a, c, ""}},
        {{"", "", "", ""}, a, {a, "", "", ""}},
    };
    for (const Case &k : cases) {
        state.recentProjects = k.before;
        state.CommandHistory.clear();
        // Emptied so that each case starts without a work folder, as the first one does.
        state.WorkFolder.clear();
        prompter.files.push_back(k.open);
        OpenProjectCommand(svc);
        EXPECT_EQ(state.recentProjects, k.after) << k.open.toStdString();
        // Opening through the dialog logs the load twice, unlike a recent entry, which logs it
        // once.
        EXPECT_EQ(logged(), (QStringList{"FLP>FileLoadProject=" + k.open, "FLP>FileLoadProject=" + k.open}));
        EXPECT_EQ(state.Part, QFileInfo(k.open).baseName());
        EXPECT_EQ(state.ProjectPath, k.open);
        EXPECT_FALSE(state.SuppressRedraw);
    }
    EXPECT_EQ(prompter.shown.back().text, "*.prj");
}

// Answered No, the command stops before the file dialog and the design stays. Answered Yes, it
// clears the design before a file is chosen, so a cancel in the dialog does not bring the old
// design back.
TEST_F(ProjectCommands, OpenAsksFirstAndACancelLeavesAnEmptyDesign)
{
    state.WorkFolder = "/somewhere/";
    state.DieWidth = "5";
    prompter.answers.push_back(Answer::No);
    OpenProjectCommand(svc);
    EXPECT_EQ(state.DieWidth, "5");
    EXPECT_EQ(prompter.shown.back().title, "Load Project");

    OpenProjectCommand(svc); // Yes, then Cancel in the file dialog
    EXPECT_TRUE(state.DieWidth.isEmpty());
    EXPECT_FALSE(state.SuppressRedraw);
    // The clearing is logged as the New it was, so that the run log replays it.
    EXPECT_EQ(logged(), QStringList{"FN>FileNew"});
}

// A recent entry whose file is gone says so and leaves the design on screen.
TEST_F(ProjectCommands, MissingRecentProjectKeepsTheDesign)
{
    state.recentProjects = QStringList{file("gone.prj"), "", "", ""};
    state.DieWidth = "42";
    state.Pads.push_back(fixtures::samplePad(0));
    EXPECT_FALSE(OpenRecentProjectCommand(svc, 0));
    EXPECT_EQ(state.DieWidth, "42");
    EXPECT_EQ(state.Pads.size(), 1u);
    // The entry keeps its place in the list although its file was not found.
    EXPECT_EQ(state.recentProjects[0], file("gone.prj"));
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_EQ(prompter.shown[0].text, "File " + file("gone.prj") + " not found!");
}

// A recent entry found in the program folder is loaded from there and logged with that path: a
// program folder whose name holds a line end is refused before anything is cleared or logged.
TEST_F(ProjectCommands, ARecentEntryInAProgramFolderHoldingALineEndIsRefused)
{
    // Logged as it is, such a path would spread over two lines, the second starting with "DPN=9 ".
    ASSERT_TRUE(QDir(dir.path()).mkdir("h\nDPN=9 "));
    const QString home = file("h\nDPN=9 ");
    ProgramState made;
    made.Part = "a";
    ASSERT_TRUE(WriteProjectFile(made, home + "/a.prj"));
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // was set is remembered apart.
    const bool wasSet = qEnvironmentVariableIsSet("TESSALINE_HOME");
    const QByteArray before = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", home.toUtf8());
    state.recentProjects = QStringList{"a.prj", "", "", ""};
    state.DieWidth = "42";
    const bool opened = OpenRecentProjectCommand(svc, 0);
    // The environment is put back before the first check, since a failed ASSERT leaves the test at
    // once and later tests share the process.
    if (wasSet)
        qputenv("TESSALINE_HOME", before);
    else
        qunsetenv("TESSALINE_HOME");
    EXPECT_FALSE(opened);
    EXPECT_EQ(state.DieWidth, "42");
    EXPECT_TRUE(logged().isEmpty()) << logged().join('|').toStdString();
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains("holds a line end")) << prompter.shown[0].text.toStdString();
}

// The index is the place in the list: entry 2 is c, which moves to the top while a and b go down.
// Place 3 is empty before and after, so the second call returns false and changes nothing.
TEST_F(ProjectCommands, RecentEntryMovesToTheTop)
{
    const QString a = makeProject("a"), b = makeProject("b"), c = makeProject("c");
    state.recentProjects = QStringList{a, b, c, ""};
    EXPECT_TRUE(OpenRecentProjectCommand(svc, 2));
    EXPECT_EQ(state.recentProjects, (QStringList{c, a, b, ""}));
    EXPECT_EQ(state.Part, "c");
    EXPECT_EQ(logged(), QStringList{"FLP>FileLoadProject=" + c});
    EXPECT_FALSE(OpenRecentProjectCommand(svc, 3)); // empty entry: nothing happens
    EXPECT_EQ(state.Part, "c");
}

TEST_F(ProjectCommands, QuickPickAndLoadLast)
{
    state.recentProjects = QStringList{"/p/q/chip01.prj", "", "a.b", ""};
    EXPECT_EQ(QuickPickText(state, 0), "chip01");
    EXPECT_EQ(QuickPickText(state, 1), "");
    // Only the folder and the .prj ending are taken off; "a.b" keeps its dot and what follows.
    EXPECT_EQ(QuickPickText(state, 2), "a.b");

    // The switch starts off, so two calls log Yes and then No and end where they began.
    ToggleLoadLastProjectCommand(svc);
    ToggleLoadLastProjectCommand(svc);
    EXPECT_FALSE(state.LoadLast);
    EXPECT_EQ(logged(), (QStringList{"OLL>LoadLastOnStart=Yes", "OLL>LoadLastOnStart=No"}));
}

// Save As loads the file it has written, so the pad and picture path checked at the end have been
// through the file. The picture stays in the first folder while the project goes to "elsewhere",
// and its path must still lead to the same file.
TEST_F(ProjectCommands, SaveAsIntoAnotherFolderOpensAgainWithItsPicture)
{
    QFile pic(file("die.bmp"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("BM");
    pic.close();
    state.DieFileName = file("die.bmp");
    state.DiePicFile = state.DieFileName;
    state.DieWidth = "100";
    DiePad pad;
    pad.PadName = "1";
    pad.X2 = 10;
    pad.Y2 = 10;
    state.Pads.push_back(pad);
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));

    prompter.files.push_back(file("elsewhere/chip.prj"));
    ASSERT_TRUE(SaveProjectAsCommand(svc));
    EXPECT_EQ(state.CurrentProjectFile, file("elsewhere/chip.prj"));
    EXPECT_EQ(state.DieFileName, file("die.bmp"));
    ASSERT_EQ(state.Pads.size(), 1u);
    EXPECT_EQ(state.Pads[0].PadName, "1");
}
