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

#include <sys/stat.h>
#include <unistd.h>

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
        {"between the project and its net list", "before read big.wrl"},
        {"between the pin list and the die picture", "before read Die_*.bmp"},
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

// The same reader started as another user who may read the folder but not write in it (a team
// folder of someone else's): it reads the project and its files as one set all the same. What it
// read shows in the KLD file it exports into a folder of its own: the new project's pads.
TEST(ReaderBetweenTwoFilesE2E, AReaderOfAnotherUserWhoMayNotWriteThere)
{
    if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "needs root to start the program as another user";
    const uid_t nobody = 65534;
    QTemporaryDir home, readerHome, work, out, fifos;
    e2e::makeHome(home.path());
    e2e::makeHome(readerHome.path());
    const QString pins = work.filePath("big.PinList"), project = work.filePath("big.prj");
    e2e::writeText(pins, e2e::pinsAroundADie(40));
    const QString make = home.filePath("make.vud"), open = readerHome.filePath("open.vud");
    e2e::writeText(make, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
    e2e::writeText(open, ("FLP=" + project + "\r\nFEKLDA=" + out.filePath("shown.kld") + "\r\n").toLocal8Bit());
    ASSERT_EQ(e2e::runScript(home.path(), make, work.path()).status, 0);
    e2e::writeText(pins, e2e::pinsAroundADie(80));
    // The work folder is the other user's to read, not to write in; the reader's own folders are its.
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
    for (const QString &folder : {readerHome.path(), out.path()}) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), nobody, nobody), 0);
    }

    e2e::StepPause pause(fifos.path());
    ASSERT_EQ(::chmod(QFile::encodeName(fifos.path()).constData(), 0777), 0);
    for (const char *fifo : {"/reached", "/go"})
        ASSERT_EQ(::chmod(QFile::encodeName(fifos.path() + fifo).constData(), 0666), 0);
    e2e::ScriptOptions asNobody = pause.options(QStringLiteral("before read big.wrl"));
    asNobody.startedBy = {QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=65534"),
                          QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    QProcess reader;
    e2e::startScript(reader, readerHome.path(), open, readerHome.path(), asNobody);
    ASSERT_TRUE(reader.waitForStarted(60000));
    ASSERT_EQ(pause.stopped(reader), 0) << QString::fromLocal8Bit(reader.readAllStandardError()).toStdString();
    EXPECT_EQ(e2e::runScript(home.path(), make, work.path()).status, 0);
    pause.letGo();
    ASSERT_TRUE(reader.waitForFinished(-1));
    const QString said = QString::fromLocal8Bit(reader.readAllStandardError());
    EXPECT_FALSE(said.contains(kChangingWhileReadTitle)) << said.toStdString();
    const QByteArray kld = e2e::readBytes(out.filePath("shown.kld"));
    ASSERT_FALSE(kld.isEmpty()) << said.toStdString();
    EXPECT_EQ(kld.count("\nCBP "), 80) << said.toStdString();
    // It wrote nothing into the folder it may not write in.
    EXPECT_EQ(QDir(work.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}
