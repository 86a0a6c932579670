// A program that reads a project and the files it names (FLP), stopped by the shim on its
// file-system calls between the project and the next file it opens, while another program's
// whole FLPLA puts a new project, net list and die picture in place in that folder: it reads
// them as one set. Here the set went in place while it read, so it reads the new one whole, and
// the project it saves (FSP) is the new one, not the old project over the new net list.
#include "core/FileSetReading.h"
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A project as saved, but for its dates.
QByteArray withoutDates(const QByteArray &project)
{
    QByteArray out;
    for (const QByteArray &line : project.split('\n'))
        if (!line.contains("DateTime="))
            out += line + '\n';
    return out;
}

} // namespace

TEST(ReaderBetweenTwoFilesE2E, AProjectAndItsFilesAreReadAsOneSet)
{
    struct Row {
        const char *member;
        const char *step; // where the reader stops while the other program runs
    };
    const Row rows[] = {
        {"between the project and its net list", "before open big.wrl"},
        {"between the pin list and the die picture", "before open Die_*.bmp"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir home, work, fifos;
        e2e::makeHome(home.path());
        const QString pins = work.filePath("big.PinList"), project = work.filePath("big.prj");
        e2e::writeText(pins, e2e::pinsAroundADie(40));
        const QString make = work.filePath("make.vud"), open = work.filePath("open.vud");
        e2e::writeText(make, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
        e2e::writeText(open, ("FLP=" + project + "\r\nFSP\r\n").toLocal8Bit());
        ASSERT_EQ(e2e::runScript(home.path(), make, work.path()).status, 0);
        e2e::writeText(pins, e2e::pinsAroundADie(80));

        e2e::StepPause pause(fifos.path());
        QProcess reader;
        e2e::startScript(reader, home.path(), open, work.path(), pause.options(QString::fromLatin1(row.step)));
        ASSERT_TRUE(reader.waitForStarted(60000));
        ASSERT_EQ(pause.stopped(reader), 0) << QString::fromLocal8Bit(reader.readAllStandardError()).toStdString();
        // While the reader stands there, another program loads the pin list again.
        const e2e::ScriptRun other = e2e::runScript(home.path(), make, work.path());
        EXPECT_EQ(other.status, 0) << other.err.toStdString();
        const QByteArray placed = e2e::readBytes(project);
        ASSERT_EQ(placed.count("\nPad"), 80);
        pause.letGo();
        ASSERT_TRUE(reader.waitForFinished(-1));
        const QString said = QString::fromLocal8Bit(reader.readAllStandardError());
        EXPECT_EQ(reader.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains(kChangingWhileReadTitle)) << said.toStdString();
        // The project saved is the one the other program put in place, with its own net list
        // and die picture.
        EXPECT_EQ(withoutDates(e2e::readBytes(project)).toStdString(), withoutDates(placed).toStdString());
        EXPECT_EQ(QDir(work.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}
