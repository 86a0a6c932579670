// tessaline --run-script FILE, run as a program in a program folder of its own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ScriptRun.h"

using namespace tess::e2e;

TEST(RunScript, WritesTheRunLogLinesInOrderAndStopsAtStop)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    const QString script = work.filePath(QStringLiteral("Check.vud"));
    // LF line ends on purpose: scripts written on this system run line by line too.
    writeText(script, "* options and keys\n"
                      "OPCC=Yes\n"
                      "OP=2\n"
                      "OO=C\n"
                      "ZZ=1\n"
                      "UD\n"
                      "FKEY5=OTT=N\n"
                      "WAIT=0.01\n"
                      "STOP\n"
                      "RD\n");
    const ScriptRun r = runScript(home.path(), script, work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ZZ=1"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("OPCC"))) << r.err.toStdString();

    const QStringList expected{"*Run .vud File Check.vud",
                               "* options and keys",
                               "OPCC>OptionPadColorCode=Yes",
                               "OP>OptionPrecision=0.00",
                               "OO>OptionOrigin=Center",
                               "UD>Undo",
                               "OTT>EnableToolTips=No",
                               "FKey5>FunctionKey=OTT=N",
                               "WAIT=0.01",
                               "*Stop Run .vud File"};
    // Nothing before the script's own lines, and nothing of them left out or added.
    EXPECT_EQ(r.log.mid(0, expected.size()), expected) << r.log.join('\n').toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("RD>Redo")));
    // Then the program closes as EXIT does.
    EXPECT_EQ(r.log.value(expected.size()), QStringLiteral("EXIT>Exit"));
}

TEST(RunScript, AllLinesSucceedingExitsZeroAndAMissingScriptOne)
{
    QTemporaryDir home, work;
    makeHome(home.path());
    writeText(work.filePath(QStringLiteral("ok.vud")), "UD\r\nRD\r\n");
    // Found as RUN finds it: the ".vud" may be left out.
    const ScriptRun ok = runScript(home.path(), QStringLiteral("ok"), work.path());
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_FALSE(ok.err.contains(QStringLiteral("cannot be read"))) << ok.err.toStdString();
    EXPECT_EQ(ok.log.value(0), QStringLiteral("*Run .vud File ok.vud"));
    EXPECT_TRUE(ok.log.contains(QStringLiteral("*End Run .vud File")));

    QTemporaryDir home2;
    makeHome(home2.path());
    const ScriptRun missing = runScript(home2.path(), QStringLiteral("nothere.vud"), work.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.isEmpty());
}

TEST(RunScript, ARunLogReplayedOnAFreshStartWritesTheSameProject)
{
    QTemporaryDir homeA, homeB, work;
    makeHome(homeA.path());
    makeHome(homeB.path());
    const QString project = work.filePath(QStringLiteral("Replay.prj"));
    writeText(work.filePath(QStringLiteral("make.vud")),
              ("OPCC=Y\r\nOCND=Y\r\nOP=1\r\nOO=C\r\nFKEY7=UD\r\nFSPA=" + project + "\r\n").toLatin1());
    const ScriptRun first = runScript(homeA.path(), QStringLiteral("make.vud"), work.path());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = f.readAll();
    f.close();
    ASSERT_FALSE(firstBytes.isEmpty());
    ASSERT_TRUE(QFile::remove(project));

    const QStringList logs = QDir(homeA.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QString log = work.filePath(QStringLiteral("again.vud"));
    ASSERT_TRUE(QFile::copy(homeA.filePath(logs.first()), log));
    const ScriptRun second = runScript(homeB.path(), log, work.path());
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), firstBytes);
}
