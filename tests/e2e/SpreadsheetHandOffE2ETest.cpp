// The spreadsheet hand-off as the built program runs it: a spreadsheet that cannot be started
// fails the script and leaves no hand-off; the hand-off of a run that is killed is taken over
// by the next hand-off, or stays when the person changed it.
#include "e2e/ScriptRun.h"
#include "exchange/ExchangeFixture.h"

#include "core/Prompter.h"
#include "core/ProcessStarter.h"
#include "core/ViewHooks.h"
#include "exchange/ExchangeController.h"
#include "exchange/HandOff.h"
#include "support/UnstartablePrograms.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tess;
using namespace tess::e2e;

namespace {

// The hand-off files and their records in a program folder.
QStringList handOffFiles(const QString &home)
{
    return QDir(home).entryList({QStringLiteral("DieData*"), QStringLiteral(".DieData*")},
                                QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

void copySample(const QString &work)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), QDir(work).filePath(name)));
}

} // namespace

// Whatever keeps the spreadsheet from starting, the script's FE2XL fails: the run ends 1, the
// message names the program and why, no line is logged and no hand-off file is left.
TEST(SpreadsheetHandOffE2E, ASpreadsheetThatCannotStartFailsTheRun)
{
    for (const test::UnstartableWay &w : test::kUnstartableWays) {
        SCOPED_TRACE(w.name);
        QTemporaryDir home, work, tools;
        makeHome(home.path());
        copySample(work.path());
        const QString sheet = w.make(tools.path(), QStringLiteral("sheet"));
        writeText(home.filePath(QStringLiteral("Tessaline.ini")), ("ExcelPath=" + sheet + "\r\n").toLocal8Bit());
        writeText(work.filePath(QStringLiteral("handoff.vud")),
                  ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\nFE2XL\r\n").toLocal8Bit());

        const ScriptRun r = runScript(home.path(), QStringLiteral("handoff.vud"), work.path());
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(NotStartedMessage(QStringLiteral("The spreadsheet"), sheet, QLatin1String(w.why))))
            << r.err.toStdString();
        EXPECT_TRUE(r.log.contains("FLP>FileLoadProject=" + work.filePath(QStringLiteral("Chip328.prj"))));
        EXPECT_FALSE(r.log.join('\n').contains("FE2XL")) << r.log.join('\n').toStdString();
        EXPECT_TRUE(handOffFiles(home.path()).isEmpty()) << handOffFiles(home.path()).join(' ').toStdString();
    }
}

// A run killed while it hands off holds its file no more: a hand-off beside it while it runs
// passes its file over, the first one after the kill takes it over as it was, or leaves it
// where the person changed it since and takes the next name.
TEST(SpreadsheetHandOffE2E, TheHandOffOfAKilledRunIsTakenOverOrKeptWhenChanged)
{
    const QString sheet = QStandardPaths::findExecutable(QStringLiteral("true")); // takes the file, does nothing
    ASSERT_FALSE(sheet.isEmpty());
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed after the kill" : "as the killed run left it");
        QTemporaryDir home, work;
        makeHome(home.path());
        copySample(work.path());
        writeText(home.filePath(QStringLiteral("Tessaline.ini")), ("ExcelPath=" + sheet + "\r\n").toLocal8Bit());
        // The run hands off and then waits long past the test, until it is killed.
        writeText(work.filePath(QStringLiteral("handoff.vud")),
                  ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\nFE2XL\r\nWAIT=3600\r\n").toLocal8Bit());
        QProcess killed;
        startScript(killed, home.path(), QStringLiteral("handoff.vud"), work.path());
        ASSERT_TRUE(killed.waitForStarted(60000));

        const QString file = home.filePath(QStringLiteral("DieData.csv"));
        const QString record = HandOffLockPath(file);
        // Handed off: its line is in the run log, which the run writes line by line.
        const QDeadlineTimer patience(120000);
        auto handedOff = [&] {
            for (const QString &log : QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
                if (readBytes(home.filePath(log)).contains("FE2XL>FileExportToExcel=\"" + QFile::encodeName(file) + '"'))
                    return true;
            return false;
        };
        while (!handedOff() && !patience.hasExpired() && killed.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(handedOff()) << killed.readAllStandardError().toStdString();

        ProgramState state;
        exfix::makeDesign(state);
        state.ExcelPath = sheet;
        ScriptedPrompter prompter;
        prompter.defaultAnswer = Answer::No;
        RecordingViewHooks view;
        auto handOff = [&] {
            auto run = std::make_unique<ExchangeController>(Services{state, prompter, view}, home.path());
            run->hooks.startProgram = [](const QString &, const QStringList &, QString *) { return true; };
            EXPECT_TRUE(run->ExportToExcelCommand());
            return run;
        };
        // While the run lives, its file is its own.
        {
            const auto beside = handOff();
            EXPECT_EQ(beside->handOffPath(), home.filePath(QStringLiteral("DieData_2.csv")));
            EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
        }

        killed.kill();
        ASSERT_TRUE(killed.waitForFinished(60000));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(record));
        QByteArray left = readBytes(file);
        if (changed) {
            QFile edit(file);
            ASSERT_TRUE(edit.open(QIODevice::Append));
            edit.write("A1,edited in the spreadsheet\r\n");
            edit.close();
            left = readBytes(file);
        }

        {
            const auto next = handOff();
            const QString said = prompter.messages().join('\n');
            EXPECT_TRUE(said.contains(file)) << said.toStdString();
            if (changed) {
                EXPECT_EQ(next->handOffPath(), home.filePath(QStringLiteral("DieData_2.csv")));
                EXPECT_TRUE(said.contains("holds changes that were never read back; it stays")) << said.toStdString();
            } else {
                EXPECT_EQ(next->handOffPath(), file);
                EXPECT_TRUE(said.contains("this hand-off takes it over")) << said.toStdString();
            }
        }
        // The changed file stays as the person left it; nothing else of either run is left.
        EXPECT_EQ(handOffFiles(home.path()), changed ? QStringList{QStringLiteral("DieData.csv")} : QStringList{});
        if (changed)
            EXPECT_EQ(readBytes(file), left);
    }
}
