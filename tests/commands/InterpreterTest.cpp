#include "CommandFixture.h"

#include "commands/DocumentOutput.h"
#include "commands/FunctionKeys.h"
#include "commands/ScriptRunner.h"
#include "core/ProcessStarter.h"

#include <QDir>
#include <QElapsedTimer>

#include <map>

using namespace tess;
using tess::test::CommandFixture;

using InterpreterTest = CommandFixture;

TEST_F(InterpreterTest, SuccessEmptiesTheBoxFailureKeepsItAndBeeps)
{
    box.setText(QStringLiteral("za"));
    EXPECT_TRUE(box.enter());
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(view.eventRounds, 1);
    EXPECT_EQ(view.beeps(), 0);

    box.setText(QStringLiteral("ZZ"));
    EXPECT_FALSE(box.enter());
    EXPECT_EQ(box.text(), "ZZ");
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_EQ(history(), QStringList{"ZA>ZoomAll"});
    EXPECT_EQ(runLog(), QStringList{"ZA>ZoomAll"});

    EXPECT_FALSE(run(QString()));
    EXPECT_EQ(view.beeps(), 2);
}

// A line holding a line end (typed, pasted) cannot be logged as one line: it is refused with a
// message before it does anything, and the run log keeps every later line.
TEST_F(InterpreterTest, ALineHoldingALineEndIsRefusedBeforeItDoesAnything)
{
    for (const char *line : {"UD=\nRD", "RD=\r", "FKEY5=UD=\rx"}) {
        SCOPED_TRACE(line);
        const int messages = prompter.count("message");
        EXPECT_FALSE(run(QString::fromLatin1(line)));
        ASSERT_EQ(prompter.count("message"), messages + 1);
        EXPECT_TRUE(prompter.messages().last().contains("holds a line end, which its logged line cannot keep"));
    }
    EXPECT_EQ(state.FKeys[3], QString());
    ASSERT_TRUE(run(QStringLiteral("ZA")));
    EXPECT_EQ(runLog(), QStringList{"ZA>ZoomAll"});
    EXPECT_TRUE(state.RunLogLostFile.isEmpty());
}

TEST_F(InterpreterTest, CodesOfUnbuiltSubsystemsFailLikeUnknownCodes)
{
    for (const char *line : {"QQQ>NoSuchCommand=1", " ZA ", "DPD=1"}) {
        EXPECT_FALSE(run(QString::fromLatin1(line))) << line;
    }
    EXPECT_TRUE(run(QStringLiteral(" ZA >ZoomAll")));
    EXPECT_TRUE(history() == QStringList{"ZA>ZoomAll"});
}

TEST_F(InterpreterTest, ExecutorFaultIsAFailedCommand)
{
    interp.registry().registerExecutor("M", [](CommandContext &, const CommandSplit &) -> bool {
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(run(QStringLiteral("M")));
    EXPECT_EQ(view.beeps(), 1);
}

TEST_F(InterpreterTest, UndoRedoOnlyLog)
{
    EXPECT_TRUE(run(QStringLiteral("UD")));
    EXPECT_TRUE(run(QStringLiteral("rd>Redo=whatever")));
    EXPECT_EQ(history(), (QStringList{"UD>Undo", "RD>Redo"}));
}

TEST_F(InterpreterTest, WaitSleepsAndLogsOrFails)
{
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(run(QStringLiteral("WAIT=0,05")));
    EXPECT_GE(t.elapsed(), 45);
    for (const char *bad : {"WAIT", "WAIT=0", "WAIT=-1", "WAIT=1 2", "WAIT=(1)", "WAIT=x",
                            "WAIT=99999999", "WAIT=1e30"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history(), QStringList{"WAIT=0,05"});
}

TEST_F(InterpreterTest, StopOutsideAScriptStaysSetUntilTheNextRun)
{
    EXPECT_TRUE(run(QStringLiteral("STOP")));
    EXPECT_TRUE(state.StopScript);
    EXPECT_TRUE(history().isEmpty());
    const QString script = writeFile("a.vud", "ZA\r\nZA\r\n");
    EXPECT_EQ(RunScriptFile(interp, script, "*Run .vud File a.vud"), ScriptEnd::Finished);
    EXPECT_FALSE(state.StopScript);
    EXPECT_EQ(history().count("ZA>ZoomAll"), 2);
}

TEST_F(InterpreterTest, FunctionKeyLogsWhatItsLineRanThenItsBinding)
{
    // The binding in the form that only binds, then the line's own lines as a typed line logs
    // them: replayed, the key is bound and the line runs once.
    EXPECT_TRUE(run(QStringLiteral("FKEY5=ZA")));
    EXPECT_EQ(state.FKeys[3], "ZA");
    EXPECT_EQ(runSelectEntryText(state, 5), "F5 ZA");
    EXPECT_EQ(history(), (QStringList{"FKey5>FunctionKeyBound=ZA", "ZA>ZoomAll"}));

    box.setText(QStringLiteral("typed"));
    EXPECT_TRUE(RunFunctionKey(interp.context(), 5));
    EXPECT_EQ(box.text(), ""); // a success from a key empties the box too
    EXPECT_EQ(history().last(), "ZA>ZoomAll");

    // The form that only binds runs nothing; the form logged before it binds and runs its line.
    // The bound line keeps its case and "=".
    qsizetype logged = history().size();
    EXPECT_TRUE(run(QStringLiteral("fkey7 > functionkeybound = ZA")));
    EXPECT_EQ(state.FKeys[5], "ZA");
    EXPECT_EQ(history().mid(logged), QStringList{"FKey7>FunctionKeyBound=ZA"});
    logged = history().size();
    EXPECT_TRUE(run(QStringLiteral("FKey6>FunctionKey=WAIT=0.001")));
    EXPECT_EQ(state.FKeys[4], "WAIT=0.001");
    EXPECT_EQ(history().mid(logged), (QStringList{"FKey6>FunctionKeyBound=WAIT=0.001", "WAIT=0.001"}));

    // A line that fails leaves the key as it was; an empty line clears the key.
    logged = history().size();
    EXPECT_FALSE(run(QStringLiteral("FKEY6=ZZ")));
    EXPECT_EQ(state.FKeys[4], "WAIT=0.001");
    EXPECT_EQ(history().size(), logged);
    EXPECT_TRUE(run(QStringLiteral("FKEY6=")));
    EXPECT_EQ(state.FKeys[4], "");
    EXPECT_EQ(history().last(), "FKey6>FunctionKeyBound=");
    EXPECT_FALSE(RunFunctionKey(interp.context(), 6));
}

// What a key's line did before it failed stays logged: the replay must do it too (a project
// load clears the design, logs its line, and then fails on a missing die picture).
TEST_F(InterpreterTest, AKeysLineThatFailsKeepsTheLinesItLogged)
{
    interp.registry().registerExecutor("M", [](CommandContext &ctx, const CommandSplit &) {
        ctx.log(QStringLiteral("M>Measure"));
        return false;
    });
    ASSERT_TRUE(run(QStringLiteral("FKey9>FunctionKeyBound=ZA")));
    const QStringList before = history();
    EXPECT_FALSE(run(QStringLiteral("FKEY9=FKEY10=M")));
    EXPECT_EQ(history(), before + QStringList{"M>Measure"});
    EXPECT_EQ(state.FKeys[7], "ZA");
    EXPECT_EQ(state.FKeys[8], "");
}

// A line of keys bound to keys binds each key to the rest of the line after it (the deepest
// binding of a key repeated in the line is the one it keeps), runs the innermost line once,
// and logs one binding line for them all and then that line's own lines.
TEST_F(InterpreterTest, KeysBoundToKeysBindEveryKeyOfTheLine)
{
    struct Case {
        const char *line;
        bool ok;
        std::map<int, QString> keys; // key number -> binding afterwards
        QStringList logged;
    };
    const Case cases[] = {
        {"FKEY2=FKEY3=FKEY2=ZA", true, {{2, "ZA"}, {3, "FKEY2=ZA"}},
         {"FKey2>FunctionKeyBound=FKEY3=FKEY2=ZA", "ZA>ZoomAll"}},
        {"FKEY4= fkey5>FunctionKey = ZA ", true, {{4, "fkey5>FunctionKey =ZA"}, {5, "ZA"}},
         {"FKey4>FunctionKeyBound=fkey5>FunctionKey =ZA", "ZA>ZoomAll"}},
        // A level that only binds binds the rest of the line too, and nothing runs.
        {"FKEY6=FKEY7>FunctionKeyBound=FKEY8=ZA", true, {{6, "FKEY7>FunctionKeyBound=FKEY8=ZA"}, {7, "FKEY8=ZA"}, {8, "ZA"}},
         {"FKey6>FunctionKeyBound=FKEY7>FunctionKeyBound=FKEY8=ZA"}},
        {"FKEY9=FKEY10=", true, {{9, "FKEY10="}, {10, ""}}, {"FKey9>FunctionKeyBound=FKEY10="}},
        // No key is bound where the innermost line fails, nor by a code that is no key.
        {"FKEY11=FKEY12=ZZ", false, {{11, "old"}, {12, ""}}, {}},
        {"FKEY11=FKEY13=ZA", false, {{11, "old"}}, {}},
        {"FKEY11=FKEY05=ZA", false, {{11, "old"}}, {}},
    };
    for (const Case &c : cases) {
        state.FKeys.fill(QString());
        state.FKeys[9] = QStringLiteral("old");
        const qsizetype logged = history().size();
        EXPECT_EQ(run(QString::fromLatin1(c.line)), c.ok) << c.line;
        for (const auto &[key, binding] : c.keys)
            EXPECT_EQ(state.FKeys[key - 2], binding) << c.line << " F" << key;
        EXPECT_EQ(history().mid(logged), c.logged) << c.line;
    }
}

TEST_F(InterpreterTest, HistoryRecallWithUpDownAndBang)
{
    for (const char *l : {"UD", "RD", "ZA"})
        ASSERT_TRUE(run(QString::fromLatin1(l)));
    box.recallOlder();
    EXPECT_EQ(box.text(), "ZA>ZoomAll");
    box.recallOlder();
    EXPECT_EQ(box.text(), "RD>Redo");
    box.recallOlder();
    EXPECT_EQ(box.text(), "UD>Undo");
    box.recallOlder();
    EXPECT_EQ(box.text(), "UD>Undo");
    box.recallNewer();
    EXPECT_EQ(box.text(), "RD>Redo");
    box.recallNewer();
    EXPECT_EQ(box.text(), "ZA>ZoomAll");
    box.recallNewer();
    EXPECT_EQ(box.text(), "");
    box.recallNewer();
    EXPECT_EQ(box.text(), "");

    box.setText(QStringLiteral("typed"));
    box.recallOlder();
    EXPECT_EQ(box.text(), "RD>Redo");

    box.setText(QStringLiteral("!0"));
    EXPECT_TRUE(box.enter());
    EXPECT_EQ(history().last(), "UD>Undo");
    EXPECT_EQ(history().size(), 4);

    // Outside the history: a failed command, not a fault; the text stays.
    for (const char *bad : {"!4", "!-1", "!99999999999", "!x1"}) {
        box.setText(QString::fromLatin1(bad));
        const int beeps = view.beeps();
        EXPECT_EQ(box.enter(), QByteArray(bad) == "!x1") << bad; // "!x1" reads 0: entry 0
        if (QByteArray(bad) != "!x1") {
            EXPECT_EQ(box.text(), QString::fromLatin1(bad));
            EXPECT_EQ(view.beeps(), beeps + 1);
        }
    }

    // A recalled line that fails stays in the box.
    interp.registry().registerExecutor("M", [](CommandContext &ctx, const CommandSplit &) {
        ctx.log(QStringLiteral("M>Measure"));
        return true;
    });
    ASSERT_TRUE(run(QStringLiteral("M")));
    const int measureEntry = history().size() - 1;
    interp.registry().registerExecutor("M", [](CommandContext &, const CommandSplit &) { return false; });
    box.setText(QStringLiteral("!%1").arg(measureEntry));
    EXPECT_FALSE(box.enter());
    EXPECT_EQ(box.text(), "M>Measure");
}

TEST_F(InterpreterTest, EmptyHistoryRecallDoesNothing)
{
    box.recallOlder();
    EXPECT_EQ(box.text(), "");
    box.setText(QStringLiteral("!0"));
    EXPECT_FALSE(box.enter());
}

namespace {
struct RecordingPrinter : DocumentPrinter {
    bool available() const override { return present; }
    void printDocument(const QString &path, bool landscape) override { printed << (landscape ? "L " : "P ") + path; }
    QStringList printed;
    bool present = true;
};
} // namespace

namespace {
struct RecordingStarter : ProcessStarter {
    bool startDetached(const QString &program, const QStringList &arguments, QString *) override
    {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }
    QStringList started;
};
} // namespace

// A word processor that cannot be started fails the preview with the message of the other
// starts; nothing is logged, so the run log holds no line that fails on replay.
TEST_F(InterpreterTest, PreviewWhoseWordProcessorCannotStartFailsAndSaysSo)
{
    state.WorkFolder = dir.path() + "/";
    const QString doc = writeFile("Sheet.doc", "text");
    const QString plain = writeFile("writer", "#!/bin/sh\n"); // not executable
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        QString path, why;
    } cases[] = {
        {dir.filePath("missing"), "The program was not found."},
        {plain, "The file is not an executable program."},
        {dir.filePath("folder"), "It is a folder, not a program."},
        {"no-such-word-processor-on-the-path", "The program was not found."},
    };
    for (const auto &c : cases) {
        state.WordPath = c.path;
        EXPECT_FALSE(run("PREVIEW=Sheet.doc")) << c.path.toStdString();
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown.back().text, "The word processor could not be started.\n" + c.path + "\n" + c.why);
        EXPECT_EQ(prompter.shown.back().title, "Preview");
        prompter.shown.clear();
    }
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(state.PreviewFile.isEmpty());

    RecordingStarter starter;
    interp.context().provide<ProcessStarter>(&starter);
    state.WordPath = "/usr/bin/writer";
    ASSERT_TRUE(run("PREVIEW=Sheet.doc"));
    EXPECT_EQ(starter.started, QStringList{"/usr/bin/writer " + doc});
    EXPECT_EQ(history(), QStringList{"PREVIEW=" + doc});
    EXPECT_EQ(state.PreviewFile, doc);
}

TEST_F(InterpreterTest, DocumentOutputNeedsAnExistingFile)
{
    state.WorkFolder = dir.path() + "/";
    const QString doc = writeFile("Sheet.doc", "text");
    EXPECT_FALSE(run("PRINT=Sheet.doc")); // no printer: nothing logged
    EXPECT_TRUE(history().isEmpty());

    RecordingPrinter printer;
    interp.context().provide<DocumentPrinter>(&printer);
    // A printing layer with no printer behind it fails the same way.
    printer.present = false;
    EXPECT_FALSE(run("PRINT=Sheet.doc"));
    EXPECT_FALSE(run("PRINTL=Sheet.doc"));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(printer.printed.isEmpty());
    printer.present = true;
    ASSERT_TRUE(run("PRINT=Sheet.doc"));
    ASSERT_TRUE(run("PRINTL=" + doc));
    EXPECT_EQ(printer.printed, (QStringList{"P " + doc, "L " + doc}));
    EXPECT_EQ(history(), (QStringList{"PRINT=" + doc, "PRINTL=" + doc}));

    EXPECT_FALSE(run("PRINT=sheet.doc")); // the name keeps its case
    // The word processor is not handed a file that is not there: said, and nothing started.
    RecordingStarter starter;
    interp.context().provide<ProcessStarter>(&starter);
    state.WordPath = "/usr/bin/writer";
    prompter.shown.clear();
    EXPECT_FALSE(run("PREVIEW=Missing.doc"));
    EXPECT_TRUE(starter.started.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The file " + dir.filePath("Missing.doc") + " was not found; the word processor was not started.");
    // Without a word processor PREVIEW fails before it logs: a replay meets no line that fails.
    state.WordPath = "NONE";
    const int lines = history().size();
    EXPECT_FALSE(run("PREVIEW=Sheet.doc"));
    EXPECT_EQ(history().size(), lines);
    // A cancelled file dialog: nothing logged.
    EXPECT_FALSE(run("PRINT"));
    EXPECT_EQ(history().size(), lines);
}
