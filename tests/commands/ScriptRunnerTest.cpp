#include "CommandFixture.h"

#include "commands/ScriptRunner.h"
#include "core/ProgramFolder.h"

#include <QDir>

#include <sys/resource.h>

using namespace tess;
using tess::test::CommandFixture;

using ScriptRunnerTest = CommandFixture;

TEST_F(ScriptRunnerTest, RunsEveryLineWhateverItsLineEnd)
{
    for (const QByteArray eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        state.CommandHistory.clear();
        const int beeps = view.beeps();
        const QString path = writeFile("ends.vud", "* note" + eol + "ZA" + eol + eol + "UD" + eol);
        ASSERT_TRUE(run(QStringLiteral("RUN=") + path));
        EXPECT_EQ(history(), (QStringList{"*Run .vud File ends.vud", "* note", "ZA>ZoomAll", "UD>Undo",
                                          "*End Run .vud File"}))
            << eol.toHex().toStdString();
        EXPECT_EQ(view.beeps(), beeps + 1); // the empty line
    }
}

TEST_F(ScriptRunnerTest, ForeignCodesOnlyBeepAndStopEndsTheRun)
{
    const QString path = writeFile("s.vud", "*c\r\nZA\r\nQQQ>NoSuchCommand=1\r\nSTOP\r\nUD\r\n");
    QStringList failed;
    interp.scriptLineFailed = [&](const QString &l) { failed << l; };
    ASSERT_TRUE(run(QStringLiteral("RUN=") + path));
    EXPECT_EQ(history(), (QStringList{"*Run .vud File s.vud", "*c", "ZA>ZoomAll", "*Stop Run .vud File"}));
    EXPECT_EQ(failed, QStringList{"QQQ>NoSuchCommand=1"});
    EXPECT_FALSE(state.StopScript);
    EXPECT_FALSE(state.ScriptRunning);
}

TEST_F(ScriptRunnerTest, FindsTheScriptByNameAndExtension)
{
    writeFile("Proj.vud", "UD\r\n");
    state.WorkFolder = dir.path() + "/";
    EXPECT_TRUE(run(QStringLiteral("RUN=Proj")));
    EXPECT_TRUE(run(QStringLiteral("RUN=Proj.vud")));
    EXPECT_EQ(history().count("UD>Undo"), 2);
    EXPECT_EQ(history().first(), "*Run .vud File Proj.vud");
    // Case is kept: the file is named Proj, not PROJ.
    EXPECT_FALSE(run(QStringLiteral("RUN=proj")));
    for (const char *bad : {"RUN", "RUN=a b", "RUN=(x)", "RUN=C:Proj", "RUN=nothere", "RUN=*"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    // And beside the program.
    const QString home = QDir(programFolder()).filePath("ProgFolderScript.vud");
    QFile f(home);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("RD\r\n");
        f.close();
        EXPECT_TRUE(run(QStringLiteral("RUN=ProgFolderScript")));
        QFile::remove(home);
    }
}

TEST_F(ScriptRunnerTest, NestedRunRestoresTheOuterStateAndCannotRecurse)
{
    bool runningDuringOuterTail = false;
    interp.registry().registerExecutor("M", [&](CommandContext &ctx, const CommandSplit &) {
        runningDuringOuterTail = ctx.state.ScriptRunning;
        return true;
    });
    writeFile("inner.vud", "UD\r\nSTOP\r\nUD\r\n");
    const QString outer = writeFile("outer.vud", "RUN=inner\r\nM\r\nRUN=outer\r\nRD\r\n");
    state.WorkFolder = dir.path() + "/";
    QStringList failed;
    interp.scriptLineFailed = [&](const QString &l) { failed << l; };
    ASSERT_EQ(RunScriptFile(interp, outer, "*Run .vud File " + outer), ScriptEnd::Finished);
    EXPECT_TRUE(runningDuringOuterTail);
    EXPECT_FALSE(state.ScriptRunning);
    EXPECT_EQ(failed, QStringList{"RUN=outer"});
    EXPECT_EQ(history(), (QStringList{"*Run .vud File " + outer, "*Run .vud File inner.vud", "UD>Undo",
                                      "*Stop Run .vud File", "RD>Redo", "*End Run .vud File"}));
    EXPECT_TRUE(interp.runningScripts.isEmpty());
}

TEST_F(ScriptRunnerTest, MenuRunUsesTheChosenFileAndACancelDoesNothing)
{
    const QString path = writeFile("m.vud", "UD");
    prompter.files.push_back(path);
    RunScriptCommand(interp);
    EXPECT_EQ(history(), (QStringList{"*Run .vud File " + path, "UD>Undo", "*End Run .vud File"}));
    RunScriptCommand(interp); // cancelled: no file queued
    EXPECT_EQ(history().size(), 3);
}

// A script whose name (or folder) holds a line end runs, and its start mark stays one comment
// line: written as it is, its rest would run as a command on replay. Any other character of the
// name (a TAB) stands in the mark as it is.
TEST_F(ScriptRunnerTest, AScriptNameHoldingALineEndStaysInItsStartMark)
{
    const QString folder = dir.filePath("f\rDPN=9");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString named = writeFile("s\nDPN=9 .vud", "UD\r\n");
    const QString inFolder = writeFile("f\rDPN=9/m.vud", "RD\r\n");
    const QString tabbed = writeFile("t\tab\x01.vud", "UD\r\n");
    EXPECT_EQ(RunScriptForAutomation(interp, named, {}), 0);
    prompter.files.push_back(inFolder);
    RunScriptCommand(interp);
    EXPECT_EQ(RunScriptForAutomation(interp, tabbed, {}), 0);
    const QStringList expected{"*Run .vud File s?DPN=9 .vud", "UD>Undo", "*End Run .vud File",
                               "*Run .vud File " + dir.path() + "/f?DPN=9/m.vud", "RD>Redo", "*End Run .vud File",
                               "*Run .vud File t\tab\x01.vud", "UD>Undo", "*End Run .vud File"};
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(runLog(), expected);
}

TEST_F(ScriptRunnerTest, ReplayedRunLogCopiesItsDateLine)
{
    ASSERT_TRUE(run(QStringLiteral("UD")));
    const QString log = runLogPath(state);
    ProgramState fresh;
    CommandInterpreter other(fresh, prompter, view);
    registerAllExecutors(other.registry());
    ASSERT_EQ(RunScriptFile(other, log, "*Run .vud File x"), ScriptEnd::Finished);
    ASSERT_EQ(fresh.CommandHistory.size(), 4u);
    EXPECT_TRUE(fresh.CommandHistory[1].Command.startsWith("*Date="));
    EXPECT_EQ(fresh.CommandHistory[2].Command, "UD>Undo");
}

TEST_F(ScriptRunnerTest, ReplayLetsEventsThroughOnlyNowAndThen)
{
    interp.scriptEventIntervalMs = 60000;
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "UD\r\n";
    const QString path = writeFile("many.vud", text);
    const int before = view.eventRounds;
    ASSERT_EQ(RunScriptFile(interp, path, "*Run"), ScriptEnd::Finished);
    // One round at the first line and one when the run ends, not one per line.
    EXPECT_LE(view.eventRounds - before, 3);
}

TEST_F(ScriptRunnerTest, AutomationRunReportsFailedLinesAndItsStatus)
{
    const QString good = writeFile("good.vud", "*x\nUD\n");
    EXPECT_EQ(RunScriptForAutomation(interp, good, nullptr), 0);
    EXPECT_EQ(history().first(), "*Run .vud File good.vud");
    // Found as RUN finds it: ".vud" may be left out; a name with a blank is taken as given.
    EXPECT_EQ(RunScriptForAutomation(interp, dir.filePath("good"), nullptr), 0);
    EXPECT_EQ(RunScriptForAutomation(interp, writeFile("my script.vud", "UD\n"), nullptr), 0);

    writeFile("inner.vud", "QQ\n");
    state.WorkFolder = dir.path() + "/";
    const QString bad = writeFile("bad.vud", "UD\nZZ=1\nRUN=inner\n");
    QStringList failed;
    EXPECT_EQ(RunScriptForAutomation(interp, bad, [&](const QString &l) { failed << l; }), 1);
    EXPECT_EQ(failed, (QStringList{"ZZ=1", "QQ"}));
    EXPECT_EQ(RunScriptForAutomation(interp, dir.filePath("none.vud"), nullptr), 1);
}

TEST_F(ScriptRunnerTest, ALineThatClosesTheProgramEndsEveryRun)
{
    // EXIT as the main window runs it: its line, then the program is closing.
    interp.registry().registerExecutor("EXIT", [](CommandContext &ctx, const CommandSplit &) {
        ctx.log(QStringLiteral("EXIT>Exit"));
        ctx.state.Closing = true;
        return true;
    });
    state.WorkFolder = dir.path() + "/";
    writeFile("inner.vud", "UD\r\nEXIT\r\nUD\r\n");
    const QString outer = writeFile("outer.vud", "RUN=inner\r\nRD\r\n");
    QStringList failed;
    interp.scriptLineFailed = [&](const QString &l) { failed << l; };
    EXPECT_EQ(RunScriptFile(interp, outer, "*Run .vud File outer.vud"), ScriptEnd::Closed);
    EXPECT_EQ(history(), (QStringList{"*Run .vud File outer.vud", "*Run .vud File inner.vud", "UD>Undo", "EXIT>Exit"}));
    EXPECT_TRUE(failed.isEmpty()); // the RUN line that closed the program succeeded
    EXPECT_FALSE(state.ScriptRunning);
    EXPECT_TRUE(interp.runningScripts.isEmpty());
}

// A script line of keys bound to keys 20,000 deep fails at the nesting bound with its message
// (and so fails the run), leaves the key as it was and logs nothing, without walking the rest
// of the line again at every level.
TEST_F(ScriptRunnerTest, ADeepLineOfKeysFailsCleanlyAtTheBound)
{
    ASSERT_TRUE(run(QStringLiteral("FKEY5=ZA")));
    const QStringList logged = history();
    QString line;
    for (int i = 0; i < 20000; ++i)
        line += QStringLiteral("FKEY5=");
    line += QStringLiteral("ZA");
    const QString script = writeFile("deep.vud", line.toLatin1() + "\r\n");
    QStringList failed;
    EXPECT_EQ(RunScriptForAutomation(interp, script, [&](const QString &l) { failed << l; }), 1);
    EXPECT_EQ(failed, QStringList{line});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Command");
    EXPECT_TRUE(prompter.shown[0].text.startsWith(
        "Commands run inside one another more than 256 levels deep (function keys or scripts that run each other): FKEY5=FKEY5="));
    EXPECT_EQ(state.FKeys[3], "ZA");
    EXPECT_EQ(history(), (logged + QStringList{"*Run .vud File deep.vud", "*End Run .vud File"}));
    EXPECT_TRUE(run(QStringLiteral("FKEY5=ZA")));
}

// Function keys set inside function keys, and scripts that run the next one, nest as deep as any
// real use; a chain thousands deep once ran out of stack and now fails with a message.
TEST_F(ScriptRunnerTest, NestingBeyondTheLimitFailsWithAMessage)
{
    auto nestedKeys = [](int levels) {
        QString line;
        for (int i = 0; i < levels; ++i)
            line += QStringLiteral("FKEY5=");
        return line + QStringLiteral("ZA");
    };
    EXPECT_TRUE(run(nestedKeys(100)));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(run(nestedKeys(5000)));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Command");

    // A chain of scripts, each running the next.
    state.WorkFolder = dir.path() + "/";
    auto chain = [&](const QString &prefix, int length) {
        for (int i = 0; i < length; ++i)
            writeFile(QStringLiteral("%1%2.vud").arg(prefix).arg(i),
                      i + 1 < length ? QStringLiteral("RUN=%1%2\r\n").arg(prefix).arg(i + 1).toLatin1()
                                     : QByteArray("ZA\r\n"));
        return QStringLiteral("RUN=") + prefix + QStringLiteral("0");
    };
    prompter.shown.clear();
    EXPECT_TRUE(run(chain("short", 50)));
    EXPECT_TRUE(prompter.shown.empty());
    // A script goes on past a failed line, so the outer RUN lines succeed; the innermost ones
    // never run.
    const int zoomed = int(history().count("ZA>ZoomAll"));
    run(chain("long", 2000));
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(int(history().count("ZA>ZoomAll")), zoomed);
    EXPECT_TRUE(interp.runningScripts.isEmpty());
    EXPECT_FALSE(state.ScriptRunning);
    // The interpreter is whole again afterwards.
    EXPECT_TRUE(run(nestedKeys(10)));
}

// Every key of a line counts as a level of its own: 255 keys in front of the line that runs
// reach the bound, one more fails, and a line one script deep has one level fewer.
TEST_F(ScriptRunnerTest, EveryKeyOfALineCountsTowardsTheNestingBound)
{
    auto keys = [](int count) {
        QString line;
        for (int i = 0; i < count; ++i)
            line += QStringLiteral("FKEY%1=").arg(2 + i % 11);
        return line + QStringLiteral("ZA");
    };
    EXPECT_TRUE(run(keys(255)));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(run(keys(256)));
    EXPECT_EQ(prompter.shown.size(), 1u);

    prompter.shown.clear();
    EXPECT_TRUE(run(QStringLiteral("RUN=") + writeFile("deep254.vud", keys(254).toLatin1() + "\r\n")));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(run(QStringLiteral("RUN=") + writeFile("deep255.vud", keys(255).toLatin1() + "\r\n")));
    EXPECT_EQ(prompter.shown.size(), 1u);
    // The message names the line of the level that was refused.
    EXPECT_TRUE(prompter.shown[0].text.endsWith(QStringLiteral(": ZA"))) << prompter.shown[0].text.toStdString();
}

// One line of 255 keys bound to keys in front of a long quoted name holds a few copies of the
// line, one per key at most, and not one for every level: the peak of the process's memory
// grows by a small multiple of the line's size.
TEST_F(ScriptRunnerTest, ALongLineOfKeysHoldsAFewCopiesOfIt)
{
    QString line;
    for (int i = 0; i < 255; ++i)
        line += QStringLiteral("FKEY%1=").arg(2 + i % 11);
    line += QStringLiteral("FIKLD=\"") + QString(1 << 20, QLatin1Char('a')) + QLatin1Char('"');
    const QString script = writeFile("long.vud", line.toLatin1() + "\r\n");
    line.clear();
    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
    EXPECT_TRUE(run(QStringLiteral("RUN=") + script)); // the line itself fails: no such file
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
    const long grownKiB = after.ru_maxrss - before.ru_maxrss;
    // 11 keys' lines, the line read and made whole, the file command's reading of its name: each
    // 2 MiB (UTF-16). One copy for each of the 255 levels would be 510 MiB.
    EXPECT_LT(grownKiB, 64 * 1024) << grownKiB << " KiB";
    EXPECT_TRUE(state.FKeys[2].isEmpty());
}
