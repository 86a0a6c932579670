// Programs started side by side on one folder, as scripts run in parallel: one of them is
// stopped at a step of its set of files (by a shim on its file-system calls) while others run
// whole commands in that folder, then it goes on. Each program ends well with all its files
// new and in place, none finds anything of another to finish or undo, and nothing hidden is
// left.
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// What FLPLA of a pin list NAME.PinList writes beside it.
const QStringList kWritten = {"%1.wrl", "%1.wrl_SBN", "%1.wrl_SBR", "%1.wrl_NLS", "%1.wrl_SBT", "%1.prj"};

} // namespace

TEST(TwoProgramsOneFolder, EachProgramsSetIsItsOwn)
{
    struct Row {
        const char *member;
        const char *steps; // where the first program stops; another program runs whole at each
    };
    const Row rows[] = {
        {"a record made and not yet held, then its first staged file",
         "after create .tessaline-*.set;after create .tessaline-*-1.new"},
        {"a staged file named in its record and not yet made", "before create .tessaline-*-2.new"},
        {"a set about to rename its files into place", "before rename .tessaline-*.new"},
    };
    QTemporaryDir home;
    e2e::makeHome(home.path());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        const QStringList names = {"first", "second", "third"};
        for (const QString &name : names) {
            e2e::writeText(work.filePath(name + ".PinList"), e2e::pinsAroundADie(400));
            e2e::writeText(home.filePath(name + ".vud"), ("FLPLA=" + work.filePath(name + ".PinList") + "\r\n").toLocal8Bit());
            for (const QString &written : kWritten)
                e2e::writeText(work.filePath(written.arg(name)), "edited by hand\r\n");
        }
        e2e::StepPause pause(fifos.path());
        QProcess first;
        e2e::startScript(first, home.path(), home.filePath("first.vud"), work.path(),
                         pause.options(QString::fromLatin1(row.steps)));
        ASSERT_TRUE(first.waitForStarted(60000));
        const int steps = int(QString::fromLatin1(row.steps).count(';')) + 1;
        QStringList others;
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(pause.stopped(first), step) << QString::fromLocal8Bit(first.readAllStandardError()).toStdString();
            // While the first program stands at that step, another one runs a whole command.
            const e2e::ScriptRun run = e2e::runScript(home.path(), home.filePath(names[1 + step] + ".vud"), work.path());
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            others << run.err;
            pause.letGo();
        }
        ASSERT_TRUE(first.waitForFinished(-1));
        EXPECT_EQ(first.exitCode(), 0);
        others << QString::fromLocal8Bit(first.readAllStandardError());
        for (const QString &err : std::as_const(others)) {
            EXPECT_FALSE(err.contains("Cut Short")) << err.toStdString();
            EXPECT_FALSE(err.contains("put in place")) << err.toStdString();
        }
        // Every program's files are new and in place, each project naming a blank die of its own.
        QStringList dies;
        for (int n = 0; n <= steps; ++n) {
            for (const QString &written : kWritten)
                EXPECT_NE(e2e::readBytes(work.filePath(written.arg(names[n]))).toStdString(), "edited by hand\r\n")
                    << written.arg(names[n]).toStdString();
            const QByteArray project = e2e::readBytes(work.filePath(names[n] + ".prj"));
            for (const QString &die : QDir(work.path()).entryList({"Die_*.bmp"}, QDir::Files))
                if (project.contains(die.toLatin1()))
                    dies << die;
        }
        dies.removeDuplicates();
        EXPECT_EQ(dies.size(), steps + 1) << dies.join(' ').toStdString();
        EXPECT_EQ(QDir(work.path()).entryList({"Die_*.bmp"}, QDir::Files).size(), steps + 1);
        EXPECT_EQ(QDir(work.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}
