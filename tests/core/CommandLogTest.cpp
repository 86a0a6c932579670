#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace tess;

namespace {
struct LogFixture : ::testing::Test {
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services svc{state, prompter, view};

    QStringList fileLines()
    {
        QFile f(runLogPath(state));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return splitLinesAnyEol(f.readAll());
    }
};
} // namespace

TEST(RunLogName, NameAndFirstLineForms)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 37, 45));
    EXPECT_EQ(runLogFileName(afternoon), "RunLog05Mar24_1437.vud");
    EXPECT_EQ(runLogFirstLine(afternoon), "*Date=05Mar2024-02:37:45PM");
    const QDateTime morning(QDate(2025, 12, 31), QTime(0, 5, 9));
    EXPECT_EQ(runLogFileName(morning), "RunLog31Dec25_0005.vud");
    EXPECT_EQ(runLogFirstLine(morning), "*Date=31Dec2025-12:05:09AM");
}

TEST_F(LogFixture, LinesFollowTheDateLineInOrderWithCrLf)
{
    ASSERT_TRUE(CreateRunLog(state, dir.path(), QDateTime(QDate(2024, 3, 5), QTime(14, 37, 45))));
    LogCommand(svc, "FN>FileNew");
    LogCommand(svc, "*Run .vud File x.vud");
    LogCommand(svc, "WAIT=2");

    QFile f(runLogPath(state));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("*Date=05Mar2024-02:37:45PM\r\nFN>FileNew\r\n*Run .vud File x.vud\r\nWAIT=2\r\n"));
    ASSERT_EQ(state.CommandHistory.size(), 3u);
    EXPECT_EQ(state.CommandHistory[0].Command, "FN>FileNew");
    EXPECT_EQ(view.calls.first(), "History 0 FN>FileNew");
    EXPECT_EQ(view.calls.last(), "History 2 WAIT=2");
}

// Programs started in the same minute on one program folder each write a log of their own; the
// first keeps the plain name, and a log of an earlier program is never emptied.
TEST_F(LogFixture, StartsInTheSameMinuteEachGetALogOfTheirOwn)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 37, 1));
    ASSERT_TRUE(CreateRunLog(state, dir.path(), t));
    LogCommand(svc, "FN>FileNew");
    ProgramState second, third;
    ASSERT_TRUE(CreateRunLog(second, dir.path(), t.addSecs(30)));
    ASSERT_TRUE(CreateRunLog(third, dir.path(), t.addSecs(58)));
    ScriptedPrompter prompter2;
    RecordingViewHooks view2;
    LogCommand(Services{second, prompter2, view2}, "ZA>ZoomAll");
    LogCommand(svc, "UD>Undo");

    EXPECT_EQ(state.RunLogName, "RunLog05Mar24_1437.vud");
    EXPECT_EQ(second.RunLogName, "RunLog05Mar24_1437_2.vud");
    EXPECT_EQ(third.RunLogName, "RunLog05Mar24_1437_3.vud");
    EXPECT_EQ(fileLines(), (QStringList{"*Date=05Mar2024-02:37:01PM", "FN>FileNew", "UD>Undo"}));
    QFile f(runLogPath(second));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("*Date=05Mar2024-02:37:31PM\r\nZA>ZoomAll\r\n"));
    // Listed by name, each log sorts beside the first of its minute.
    EXPECT_EQ(QDir(dir.path()).entryList({"RunLog*.vud"}, QDir::Files, QDir::Name),
              (QStringList{"RunLog05Mar24_1437.vud", "RunLog05Mar24_1437_2.vud", "RunLog05Mar24_1437_3.vud"}));
}

// A log that cannot be written keeps the history, never stops the caller and warns once.
TEST_F(LogFixture, UnwritableLogWarnsOnceAndKeepsHistory)
{
    ASSERT_TRUE(CreateRunLog(state, dir.path(), QDateTime(QDate(2024, 3, 5), QTime(9, 0))));
    const ScopedSaveFault full({dir.path(), 1});
    LogCommand(svc, "FN>FileNew");
    LogCommand(svc, "ZA>ZoomAll");
    EXPECT_EQ(state.CommandHistory.size(), 2u);
    EXPECT_EQ(prompter.count("message"), 1);
    EXPECT_EQ(prompter.shown[0].title, "Run Log");
    EXPECT_EQ(view.calls, (QStringList{"History 0 FN>FileNew", "History 1 ZA>ZoomAll"}));
}

// A line end inside a line would make its rest a line of its own, which a replay runs: the file
// ends before such a line, says why once, and the history keeps every line.
TEST_F(LogFixture, ALineHoldingALineEndEndsTheFileBeforeIt)
{
    for (const char *split : {"FSPA>FileSaveProjectAs=/w/a\nDPN=9/x.prj", "FSPA>FileSaveProjectAs=/w/a\rDPN=9/x.prj"}) {
        SCOPED_TRACE(split);
        QTemporaryDir folder;
        ProgramState st;
        ScriptedPrompter asked;
        RecordingViewHooks hooks;
        const Services services{st, asked, hooks};
        ASSERT_TRUE(CreateRunLog(st, folder.path(), QDateTime(QDate(2024, 3, 5), QTime(9, 0))));
        LogCommand(services, "FN>FileNew");
        LogCommand(services, QString::fromLatin1(split));
        LogCommand(services, "ZA>ZoomAll");
        QFile f(runLogPath(st));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("*Date=05Mar2024-09:00:00AM\r\nFN>FileNew\r\n"));
        EXPECT_EQ(st.CommandHistory.size(), 3u);
        ASSERT_EQ(asked.count("message"), 1);
        EXPECT_TRUE(asked.shown[0].text.contains("/w/a?DPN=9/x.prj holds a line end")) << asked.shown[0].text.toStdString();
    }
}

// However the run log lost its lines (a line holding a line end, a disk without room for a line,
// a log that could not be made), the log is noted among the files not written, so that the run
// ends failing, and the run can name it and the first line it lost.
TEST(RunLogLoss, IsNotedAndNamedWhateverItsCause)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 0));
    const struct {
        const char *cause;
        QString lost;
        bool full = false, missingFolder = false;
    } cases[] = {
        {"a line feed", QStringLiteral("FSPA>FileSaveProjectAs=/w/a\nDPN=9/x.prj")},
        {"a carriage return", QStringLiteral("FSPA>FileSaveProjectAs=/w/a\rDPN=9/x.prj")},
        {"a full disk", QStringLiteral("OP>OptionPrecision=0.00"), true},
        {"a log that could not be made", QStringLiteral("FN>FileNew"), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cause);
        QTemporaryDir folder;
        ProgramState st;
        ScriptedPrompter asked;
        RecordingViewHooks hooks;
        const Services services{st, asked, hooks};
        const qsizetype unwrittenBefore = UnwrittenFiles().size();
        const QString logFolder = c.missingFolder ? folder.filePath(QStringLiteral("gone")) : folder.path();
        EXPECT_EQ(CreateRunLog(st, logFolder, at), !c.missingFolder);
        if (!c.missingFolder)
            LogCommand(services, QStringLiteral("FN>FileNew"));
        std::optional<ScopedSaveFault> full;
        if (c.full)
            full.emplace(SaveFault{folder.path(), 1});
        LogCommand(services, c.lost);
        LogCommand(services, QStringLiteral("ZA>ZoomAll"));
        full.reset();

        ASSERT_FALSE(st.RunLogLostFile.isEmpty());
        EXPECT_TRUE(st.RunLogLostFile.startsWith(logFolder + QStringLiteral("/RunLog05Mar24_0900")))
            << st.RunLogLostFile.toStdString();
        EXPECT_TRUE(UnwrittenFiles().mid(unwrittenBefore).contains(st.RunLogLostFile));
        const QString shown = QString(c.lost).replace(QLatin1Char('\n'), QLatin1Char('?')).replace(QLatin1Char('\r'), QLatin1Char('?'));
        EXPECT_EQ(RunLogLossLines(st),
                  (QStringList{st.RunLogLostFile + QStringLiteral(" was not written."),
                               st.RunLogLostFile + QStringLiteral(" lost the line ") + shown
                                   + QStringLiteral(" and every line after it.")}));
        EXPECT_EQ(st.CommandHistory.size(), c.missingFolder ? 2u : 3u);
    }
    // A log that lost nothing says nothing.
    QTemporaryDir folder;
    ProgramState st;
    ASSERT_TRUE(CreateRunLog(st, folder.path(), at));
    EXPECT_EQ(RunLogLossLines(st), QStringList());
}

// Each program holds its log open for the whole run: a log removed meanwhile is not made again
// by name, so the next program of the minute that takes the name writes a file of its own.
TEST_F(LogFixture, ALogRemovedWhileTheProgramRunsIsNotSharedWithTheNext)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 37, 1));
    ASSERT_TRUE(CreateRunLog(state, dir.path(), t));
    LogCommand(svc, "FN>FileNew");
    ASSERT_TRUE(QFile::remove(runLogPath(state)));
    ProgramState next;
    ASSERT_TRUE(CreateRunLog(next, dir.path(), t.addSecs(20)));
    ASSERT_EQ(runLogPath(next), runLogPath(state));
    ScriptedPrompter prompter2;
    RecordingViewHooks view2;
    LogCommand(svc, "UD>Undo");
    LogCommand(Services{next, prompter2, view2}, "ZA>ZoomAll");

    QFile f(runLogPath(next));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("*Date=05Mar2024-02:37:21PM\r\nZA>ZoomAll\r\n"));
    EXPECT_EQ(prompter.count("message"), 0);
}

// The log is appended a line at a time, yet it has to decode as one file when it is replayed,
// and no line may rewrite the lines before it (another writer's bytes, or a reader's, would be
// lost): every line is UTF-8, so a log of ASCII lines reads as it always did.
TEST_F(LogFixture, LinesBeyondLatin1NeverRewriteTheLinesBefore)
{
    ASSERT_TRUE(CreateRunLog(state, dir.path(), QDateTime(QDate(2024, 3, 5), QTime(14, 37, 45))));
    const QString before = QString::fromUtf8("FLP>FileLoadProject=/home/Müller/chip.prj");
    const QString outside = QString::fromUtf8("FLP>FileLoadProject=/home/Проект/chip.prj");
    const QString after = QString::fromUtf8("FSPA>FileSaveProjectAs=/home/Müller/b.prj");
    auto bytes = [&] {
        QFile f(runLogPath(state));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    LogCommand(svc, "ZA>ZoomAll");
    EXPECT_EQ(bytes(), QByteArray("*Date=05Mar2024-02:37:45PM\r\nZA>ZoomAll\r\n"));
    LogCommand(svc, before);
    const QByteArray sofar = bytes();
    LogCommand(svc, outside);
    LogCommand(svc, after);
    LogCommand(svc, "UD>Undo");
    const QByteArray all = bytes();
    EXPECT_TRUE(all.startsWith(sofar)) << "the lines already written stay as they are";
    EXPECT_EQ(splitLinesAnyEol(all),
              QStringList({"*Date=05Mar2024-02:37:45PM", "ZA>ZoomAll", before, outside, after, "UD>Undo"}));
}

// A log that cannot be created leaves no name behind, so no line goes into a file some other
// program owns; the person is told why, once.
TEST(RunLogCreation, FailedCreationLeavesNoNameAndWarnsOnce)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 37, 1));
    struct Case {
        const char *what;
        bool allTaken;
        const char *reasonPart;
    };
    const Case cases[] = {
        {"every name of the minute held by another file", true, "taken"},
        {"the program folder is gone", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (c.allTaken) {
            for (int n = 1; n <= 1000; ++n) {
                QFile f(folder + '/' + runLogFileName(t, n));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("other\r\n");
            }
        } else {
            folder += "/missing";
        }
        ProgramState state;
        state.RunLogName = "RunLog05Mar24_1437.vud";
        ScriptedPrompter prompter;
        RecordingViewHooks view;
        const Services svc{state, prompter, view};
        const qsizetype unwritten = UnwrittenFiles().size();
        EXPECT_FALSE(CreateRunLog(svc, folder, t));
        // A run that ends by itself fails for it, naming the log.
        EXPECT_EQ(UnwrittenFiles().mid(unwritten), QStringList{folder + '/' + runLogFileName(t)});
        EXPECT_TRUE(state.RunLogName.isEmpty());
        EXPECT_TRUE(runLogPath(state).isEmpty());
        LogCommand(svc, "FN>FileNew");
        LogCommand(svc, "ZA>ZoomAll");
        EXPECT_EQ(state.CommandHistory.size(), 2u);
        ASSERT_EQ(prompter.count("message"), 1);
        EXPECT_EQ(prompter.shown[0].title, "Run Log");
        EXPECT_TRUE(prompter.shown[0].text.contains(c.reasonPart)) << prompter.shown[0].text.toStdString();
        if (c.allTaken) {
            QFile f(folder + '/' + runLogFileName(t));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("other\r\n"));
            EXPECT_FALSE(QFile::exists(folder + '/' + runLogFileName(t, 1001)));
        }
    }
}
