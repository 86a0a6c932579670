// A reported start: the started program says its window is up, or ends with its message, or
// ends without a word (a crash); the starter learns which through the pipe it handed over.
#include "core/ProcessStarter.h"
#include "core/StartReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A stand-in program: the shell text after the line that finds its report's end (bash: the end
// may have a number above 9, which sh cannot name).
QString standIn(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/bash\nr=\"$" + QByteArray(kStartReportVariable) + "\"\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

// Lets events through until `state` holds, `ms` at most.
bool waitFor(const std::function<bool()> &state, int ms = 10000)
{
    const QDeadlineTimer bound(ms);
    while (!state() && !bound.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return state();
}

} // namespace

// The starter goes on at once and takes each program's word from the event loop: its window is
// up, it ended at once (with its status and message, or without a word), or nothing within the
// bound (it runs, and is taken as started).
TEST(StartReport, TheStarterGoesOnAndTakesTheWordFromTheEventLoop)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray body;
        StartOutcome::Kind kind;
        QString why;
    } cases[] = {
        // Up while the program still runs (it waits for the starter to close its end).
        {"shown", "printf 'shown\\n' >&\"$r\"\nread x <&\"$r\"\n", StartOutcome::Shown, {}},
        {"ended", "printf 'ended 1\\nFatal Error: Could not retrieve pixel format!' >&\"$r\"\nexit 1\n", StartOutcome::Ended,
         "It ended at once with status 1.\nFatal Error: Could not retrieve pixel format!"},
        {"ended, two lines", "printf 'ended 1\\nThe KLD file is empty:\\n/p/a.kld\\n' >&\"$r\"\nexit 1\n", StartOutcome::Ended,
         "It ended at once with status 1.\nThe KLD file is empty:\n/p/a.kld"},
        {"crashed", "kill -SEGV $$\n", StartOutcome::Silent, "It ended at once without saying why."},
        {"ended without a word", "exit 0\n", StartOutcome::Silent, "It ended at once without saying why."},
        // Says nothing and runs past the bound.
        {"silent and running", "read x <&\"$r\"\n", StartOutcome::NoWord, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QtProcessStarter starter;
        starter.reportWaitMs = 500;
        QString why;
        std::optional<StartOutcome> heard;
        EXPECT_TRUE(starter.startReported(standIn(dir, c.name, c.body), {}, &why,
                                          [&](const StartOutcome &o) { heard = o; }));
        EXPECT_TRUE(why.isEmpty());
        EXPECT_FALSE(heard) << "the word comes from the event loop, not within the start";
        EXPECT_TRUE(waitFor([&] { return heard.has_value(); }));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->kind, c.kind);
        EXPECT_EQ(heard->why(), c.why);
        EXPECT_EQ(starter.wordsAwaited(), 0);
    }
}

// While a program has not spoken, the starter's program runs on: its events are handled. A
// script takes the words before its run ends (awaitWords), its events handled meanwhile; a
// program that cannot be started is said at once, with no word to come.
TEST(StartReport, WordsAreAwaitedWithTheEventsRunning)
{
    QTemporaryDir dir;
    const QString go = dir.filePath("go");
    // Speaks once the test lets it.
    const QString slow = standIn(dir, "slow", "while [ ! -e '" + QFile::encodeName(go) + "' ]; do sleep 0.02; done\n"
                                              "printf 'ended 3\\nlate' >&\"$r\"\n");
    const QString quick = standIn(dir, "quick", "printf 'shown\\n' >&\"$r\"\n");
    QtProcessStarter starter;
    QStringList heard;
    const auto note = [&](const char *who) {
        return [&heard, who](const StartOutcome &o) { heard << QString::fromLatin1(who) + ": " + o.why(); };
    };
    QString why;
    ASSERT_TRUE(starter.startReported(slow, {}, &why, note("slow")));
    ASSERT_TRUE(starter.startReported(quick, {}, &why, note("quick")));
    EXPECT_EQ(starter.wordsAwaited(), 2);

    // The program's own events run while the slow one has not spoken.
    bool ticked = false;
    QTimer::singleShot(10, [&] { ticked = true; });
    EXPECT_TRUE(waitFor([&] { return ticked && heard.size() == 1; }));
    EXPECT_EQ(heard, QStringList{"quick: "});
    EXPECT_EQ(starter.wordsAwaited(), 1);

    // awaitWords lets events through until the last word is in: here the event that lets the
    // slow one speak.
    QTimer::singleShot(20, [&] { QFile(go).open(QIODevice::WriteOnly); });
    starter.awaitWords();
    EXPECT_EQ(heard, (QStringList{"quick: ", "slow: It ended at once with status 3.\nlate"}));
    EXPECT_EQ(starter.wordsAwaited(), 0);

    bool called = false;
    EXPECT_FALSE(starter.startReported(dir.filePath("none"), {}, &why, [&](const StartOutcome &) { called = true; }));
    EXPECT_EQ(why, "The program was not found.");
    starter.awaitWords();
    EXPECT_FALSE(called);
}

// A starter that ends (the program closes) closes its ends and drops the words still to come:
// the program learns it (its read ends), and nothing is called.
TEST(StartReport, AStarterThatEndsDropsTheWordsToCome)
{
    QTemporaryDir dir;
    const QString ended = dir.filePath("ended");
    const QString waits = standIn(dir, "waits", "read x <&\"$r\"\ntouch '" + QFile::encodeName(ended)
                                                    + "'\nprintf 'shown\\n' >&\"$r\"\n");
    bool called = false;
    {
        QtProcessStarter starter;
        QString why;
        ASSERT_TRUE(starter.startReported(waits, {}, &why, [&](const StartOutcome &) { called = true; }));
    }
    EXPECT_TRUE(waitFor([&] { return QFile::exists(ended); }));
    waitFor([] { return false; }, 0);
    EXPECT_FALSE(called);
}

// The started program's side: it takes its end of the report once, keeps it from the programs it
// starts (the name leaves the environment, the end is closed on their start), and sends one
// report, also when the starter no longer listens.
TEST(StartReport, TheStartedProgramTakesItsEndAndReportsOnce)
{
    qunsetenv(kStartReportVariable);
    EXPECT_FALSE(StartReport::take().wanted());
    qputenv(kStartReportVariable, "not a number");
    EXPECT_FALSE(StartReport::take().wanted());
    EXPECT_FALSE(qEnvironmentVariableIsSet(kStartReportVariable));

    const auto given = [](int ends[2]) {
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        ::fcntl(ends[1], F_SETFD, 0);
        qputenv(kStartReportVariable, QByteArray::number(ends[1]));
        StartReport report = StartReport::take();
        EXPECT_FALSE(qEnvironmentVariableIsSet(kStartReportVariable));
        EXPECT_TRUE(::fcntl(ends[1], F_GETFD) & FD_CLOEXEC);
        return report;
    };
    int ends[2];
    {
        StartReport report = given(ends);
        ASSERT_TRUE(report.wanted());
        report.ended(1, QStringLiteral("The KLD file is empty: /p/a.kld"));
        EXPECT_FALSE(report.wanted());
        const StartOutcome read = ReadStartReport(ends[0], 5000);
        ::close(ends[0]);
        EXPECT_EQ(read.kind, StartOutcome::Ended);
        EXPECT_EQ(read.status, 1);
        EXPECT_EQ(read.message, "The KLD file is empty: /p/a.kld");
    }
    {
        // The starter stopped waiting: the report is dropped, and this program goes on.
        StartReport report = given(ends);
        ::close(ends[0]);
        report.shown();
        EXPECT_FALSE(report.wanted());
    }
}
