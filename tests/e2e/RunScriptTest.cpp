// tessaline --run-script FILE, run as a program in a program folder of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QDateTime>
#include <gtest/gtest.h>

#include "ScriptRun.h"
#include "core/CommandLog.h"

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
                               "FKey5>FunctionKeyBound=OTT=N",
                               "OTT>EnableToolTips=No",
                               "WAIT=0.01",
                               "*Stop Run .vud File"};
    // Nothing before the script's own lines, and nothing of them left out or added.
    EXPECT_EQ(r.log.mid(0, expected.size()), expected) << r.log.join('\n').toStdString();
    EXPECT_FALSE(r.log.contains(QStringLiteral("RD>Redo")));
    // Then the program closes as EXIT does.
    EXPECT_EQ(r.log.value(expected.size()), QStringLiteral("EXIT>Exit"));
    expectReplaysToTheSameProjects(home.path(), work.path());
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
    expectReplaysToTheSameProjects(home.path(), work.path());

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

// Every session replays: the run log of each script above, run on a fresh start, saves the
// same projects (the scripts that save none replay without a fault).
TEST(RunScript, EveryScriptsRunLogReplays)
{
    // "%1" stands for the work folder.
    const QString scripts[] = {
        "OPCC=Yes\r\nOP=2\r\nOO=C\r\nFKEY5=OTT=N\r\nUD\r\n",
        "OPCC=Y\r\nOCND=Y\r\nOP=1\r\nOO=C\r\nFKEY7=UD\r\nFSPA=%1/Replay.prj\r\nFN\r\n"
        "FLP=%1/Replay.prj\r\nFSPA=%1/Again.prj\r\n",
    };
    for (const QString &script : scripts) {
        QTemporaryDir home, work;
        makeHome(home.path());
        writeText(work.filePath(QStringLiteral("s.vud")), QString(script).replace("%1", work.path()).toLatin1());
        const ScriptRun r = runScript(home.path(), work.filePath(QStringLiteral("s.vud")), work.path());
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        expectReplaysToTheSameProjects(home.path(), work.path());
    }
}

// Folders named in other languages: a script and a pin list written in UTF-8 in a folder named
// "Müller" or "Проект" build the sample design, save it, open it again and replay.
TEST(RunScript, FoldersBeyondLatin1BuildSaveReopenAndReplay)
{
    const QByteArray pinList = readBytes(QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.PinList"));
    ASSERT_FALSE(pinList.isEmpty());
    for (const QString &name : {QStringLiteral("Müller"), QStringLiteral("Проект")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir home, top;
        makeHome(home.path());
        const QString work = top.filePath(name);
        ASSERT_TRUE(QDir().mkpath(work));
        // The pin list names its part in the folder's language, written as a Linux editor does.
        QByteArray list = pinList;
        list.replace("Part  BSG_TWO_328", "Part  BSG_" + name.toUtf8());
        writeText(work + QStringLiteral("/Chip328.PinList"), list);
        const QString script = work + QStringLiteral("/make.vud");
        writeText(script, (QStringLiteral("FLPLA=") + work + QStringLiteral("/Chip328.PinList\r\n")
                           + QStringLiteral("FSPA=") + work + QStringLiteral("/Copy.prj\r\n")
                           + QStringLiteral("FN\r\nFLP=") + work + QStringLiteral("/Chip328.prj\r\n")
                           + QStringLiteral("FSPA=") + work + QStringLiteral("/Reopened.prj\r\n"))
                              .toUtf8());

        const ScriptRun r = runScript(home.path(), script, work);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString project = tess::DecodeText(readBytes(work + QStringLiteral("/Chip328.prj")));
        EXPECT_TRUE(project.contains(QStringLiteral("PinList=") + work + QStringLiteral("/Chip328.PinList")))
            << project.left(400).toStdString();
        const QMap<QString, QByteArray> saved = savedProjects(work);
        ASSERT_EQ(saved.keys(), (QStringList{"Chip328.prj", "Copy.prj", "Reopened.prj"}));
        // Opened again, the design saves as it was built.
        EXPECT_EQ(saved.value("Reopened.prj"), saved.value("Copy.prj"));
        EXPECT_TRUE(project.contains(QStringLiteral("NLFiln=") + work + QStringLiteral("/Chip328.wrl")));

        // The run log holds the paths whole, in UTF-8.
        EXPECT_TRUE(r.log.contains(QStringLiteral("FLP>FileLoadProject=") + work + QStringLiteral("/Chip328.prj")))
            << r.log.join('\n').toStdString();
        const QStringList logs = QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
        ASSERT_EQ(logs.size(), 1);
        const QByteArray logBytes = readBytes(home.filePath(logs.first()));
        EXPECT_TRUE(logBytes.contains(work.toUtf8()));

        expectReplaysToTheSameProjects(home.path(), work);
    }
}

// Two programs started at once on one program folder (two batch runs) each write a run log of
// their own, and each log replays its own session; one of them logs paths beyond Latin-1.
TEST(RunScript, TwoProgramsOnOneProgramFolderEachWriteALogThatReplays)
{
    QTemporaryDir home, topA, topB;
    makeHome(home.path());
    const QString work[2] = {topA.filePath(QStringLiteral("plain")), topB.filePath(QStringLiteral("Проект"))};
    const QString names[2] = {QStringLiteral("a.vud"), QStringLiteral("b.vud")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QDir().mkpath(work[i]));
        const QString w = work[i];
        writeText(w + QLatin1Char('/') + names[i],
                  (QStringLiteral("OPCC=Y\r\nOCND=Y\r\nOP=%1\r\nOO=C\r\nFKEY7=UD\r\nFSPA=%2/One.prj\r\nFN\r\n"
                                  "FLP=%2/One.prj\r\nOP=%3\r\nFSPA=%2/Two.prj\r\nFN\r\nFLP=%2/Two.prj\r\n"
                                  "FSPA=%2/Three.prj\r\n")
                       .arg(i + 1)
                       .arg(w)
                       .arg(3 - i))
                      .toUtf8());
    }
    // The plain names of this minute and the next are held by other files already, so both
    // programs have to take a numbered name beside another program's log, whenever they start.
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList held{tess::runLogFileName(now), tess::runLogFileName(now.addSecs(60))};
    for (const QString &h : held)
        writeText(home.filePath(h), "*held by another program\r\n");
    QProcess p[2];
    for (int i = 0; i < 2; ++i)
        startScript(p[i], home.path(), names[i], work[i]);
    for (QProcess &one : p) {
        const bool finished = one.waitForFinished(120000);
        if (!finished)
            one.kill();
        ASSERT_TRUE(finished) << "still running after 120 s; state " << int(one.state()) << ", stderr: "
                              << one.readAllStandardError().toStdString();
        EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    }
    for (const QString &h : held)
        EXPECT_EQ(readBytes(home.filePath(h)), QByteArray("*held by another program\r\n")) << h.toStdString();

    QStringList logs = QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files, QDir::Name);
    for (const QString &h : held)
        logs.removeAll(h);
    ASSERT_EQ(logs.size(), 2) << logs.join(' ').toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // The log of each program: the one that ran its script, and nothing of the other's.
        QString mine;
        for (const QString &l : logs) {
            const QStringList lines = tess::splitLinesAnyEol(readBytes(home.filePath(l)));
            if (lines.contains(QStringLiteral("*Run .vud File ") + names[i])) {
                EXPECT_TRUE(mine.isEmpty());
                mine = home.filePath(l);
                EXPECT_FALSE(lines.contains(QStringLiteral("*Run .vud File ") + names[1 - i]));
                EXPECT_TRUE(lines.contains(QStringLiteral("FSPA>FileSaveProjectAs=") + work[i] + "/Three.prj"));
                EXPECT_EQ(lines.count(QStringLiteral("EXIT>Exit")), 1);
            }
        }
        ASSERT_FALSE(mine.isEmpty());
        expectLogReplaysToTheSameProjects(mine, work[i]);
    }
}

// The start's question whether to look for the helper programs, in a program folder without
// settings: a script leaves it open for its first line, which answers it as a session logged the
// person's answer (SFC); a script without such a line answers Yes, as scripts do. Only Yes
// writes the copy of the helper paths into the program folder; the line is logged as it ran.
TEST(RunScript, TheFirstLineMayAnswerTheStartsQuestion)
{
    const struct {
        const char *script;
        bool copy;         // QRSV001.ini written
        const char *first; // the script's first logged line after its start mark
        int status;
    } cases[] = {
        {"SFC=No\r\nOPCC=Yes\r\n", false, "SFC>SupportFileCheck=No", 0},
        {"SFC=Yes\r\nOPCC=Yes\r\n", true, "SFC>SupportFileCheck=Yes", 0},
        {"* a comment first\r\nSFC=no\r\n", false, "* a comment first", 0},
        {"OPCC=Yes\r\n", true, "OPCC>OptionPadColorCode=Yes", 0},
        {"OPCC=Yes\r\nSFC=No\r\n", true, "OPCC>OptionPadColorCode=Yes", 0}, // answered Yes by then
        {"", true, "*End Run .vud File", 0},
        {"SFC\r\nSFC=maybe\r\n", true, "*End Run .vud File", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        QTemporaryDir home, work;
        makeHome(home.path());
        writeText(work.filePath(QStringLiteral("start.vud")), c.script);
        const ScriptRun r = runScript(home.path(), QStringLiteral("start.vud"), work.path());
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_EQ(QFile::exists(home.filePath(QStringLiteral("QRSV001.ini"))), c.copy);
        EXPECT_EQ(r.log.value(1), QLatin1String(c.first)) << r.log.join('\n').toStdString();
        const QString settings = QString::fromUtf8(readBytes(home.filePath(QStringLiteral("Tessaline.ini"))));
        EXPECT_FALSE(settings.contains(QStringLiteral("\r\nAdobePath=\r\n"))) << "every path answered";
    }
}
