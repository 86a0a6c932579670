// A reported start: the started program says its window is up, or ends with its message, or
// ends without a word (a crash); the starter learns which through the pipe it handed over.
#include "core/ProcessStarter.h"
#include "core/StartReport.h"

#include <QFile>
#include <QTemporaryDir>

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

} // namespace

TEST(StartReport, TheStarterLearnsWhetherTheProgramCameUpOrEndedAtOnce)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray body;
        bool started;
        QString why;
    } cases[] = {
        // Up: the starter goes on at once, while the program still runs (it waits for the
        // starter to close its end).
        {"shown", "printf 'shown\\n' >&\"$r\"\nread x <&\"$r\"\n", true, {}},
        {"ended", "printf 'ended 1\\nFatal Error: Could not retrieve pixel format!' >&\"$r\"\nexit 1\n", false,
         "It ended at once with status 1.\nFatal Error: Could not retrieve pixel format!"},
        {"ended, two lines", "printf 'ended 1\\nThe KLD file is empty:\\n/p/a.kld\\n' >&\"$r\"\nexit 1\n", false,
         "It ended at once with status 1.\nThe KLD file is empty:\n/p/a.kld"},
        {"crashed", "kill -SEGV $$\n", false, "It ended at once without saying why."},
        {"ended without a word", "exit 0\n", false, "It ended at once without saying why."},
        // Says nothing and runs past the wait: taken as started.
        {"silent and running", "read x <&\"$r\"\n", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QtProcessStarter starter;
        starter.reportWaitMs = 500;
        QString why;
        EXPECT_EQ(starter.startReported(standIn(dir, c.name, c.body), {}, &why), c.started);
        EXPECT_EQ(why, c.why);
    }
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
