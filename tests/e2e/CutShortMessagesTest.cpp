// What the messages of a set of files say of each file, when a command that writes several
// files fails or is cut short (stopped by the shim on its file-system calls at a step of its
// set, and killed there or refused a rename) in a folder where some of its files did not exist
// when it began and another program wrote one of them since: a file is named as the command
// found it only when it is what stood there when the command began; one it was to make is "not
// made", one another program wrote is as that program left it.
#include "core/FileSetRecord.h"
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace tess;

namespace {

QByteArray handEdited(const QString &name)
{
    return "edited by hand: " + name.toLatin1() + "\r\n";
}

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

void forgetRunLogs(const QString &home)
{
    for (const QString &f : QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(QDir(home).filePath(f));
}

// The sentence of a message that begins so, to its full stop before a line end or the end.
QString sentence(const QString &err, const QString &begins)
{
    const qsizetype at = err.indexOf(begins);
    if (at < 0)
        return {};
    const qsizetype end = err.indexOf(QRegularExpression(QStringLiteral("\\.(\\r?\\n|$)")), at);
    return err.mid(at, end < 0 ? -1 : end - at + 1);
}

} // namespace

TEST(CutShortMessages, AFileIsAsTheCommandFoundItOnlyWhenItStoodThereThen)
{
    enum class Then { Killed, Refused };
    struct Row {
        const char *member;
        const char *steps;    // the steps it stops at: the first, where another program writes Big.wrl_SBN
        const char *refusals; // its refused renames
        Then then;
        // The sentence naming the files as found (%1 the folder), and those that name the rest.
        const char *asFound, *notMade, *changed;
    };
    const Row rows[] = {
        {"killed before its set was complete", "after link .tessaline-*.old;after link .tessaline-*.old", "",
         Then::Killed,
         "A command that wrote several files in %1 was cut short before it put them in place; its new files were "
         "removed, and the files there are as it found them: ",
         "A command cut short in %1 did not make these files: ",
         "Files changed since a command cut short in %1 wrote them stay as they are: "},
        {"killed while it put the set back", "after link .tessaline-*.old;before rename .tessaline-*.old",
         "rename Big.prj EPERM", Then::Killed,
         "A command that wrote several files in %1 failed and did not finish putting them back; they are put back "
         "now, and the files there are as it found them: ",
         "A command cut short in %1 did not make these files: ",
         "Files changed since a command cut short in %1 wrote them stay as they are: "},
        {"refused a rename and put back by itself", "after link .tessaline-*.old", "rename Big.prj EPERM",
         Then::Refused,
         "The files written with it that had gone in place were put back; the files on disk are as they were: ",
         "Not made: ", "Written by another program since the command began, these are as it left them: "},
    };
    QTemporaryDir home;
    e2e::makeHome(home.path());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        const QString folder = sets::WholeFolder(work.path());
        const QString pins = work.filePath("Big.PinList"), make = home.filePath("make.vud"), next = home.filePath("next.vud");
        e2e::writeText(pins, e2e::pinsAroundADie(40));
        e2e::writeText(work.filePath("Other.PinList"), e2e::pinsAroundADie(40));
        e2e::writeText(make, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
        // The next command in the folder, writing files of its own.
        e2e::writeText(next, ("FLPLA=" + work.filePath("Other.PinList") + "\r\n").toLocal8Bit());
        // The net list, two reports and the project stand there; the other two reports do not.
        for (const char *name : {"Big.wrl", "Big.wrl_SBN", "Big.wrl_SBR", "Big.prj"})
            e2e::writeText(work.filePath(name), handEdited(name));

        e2e::StepPause pause(fifos.path());
        QProcess p;
        e2e::startScript(p, home.path(), make, work.path(), pause.options(row.steps, row.refusals));
        ASSERT_TRUE(p.waitForStarted(60000));
        ASSERT_EQ(pause.stopped(p), 0) << p.readAllStandardError().toStdString();
        // Another program writes a report the command has staged, before the command holds its old file.
        e2e::writeText(work.filePath("Big.wrl_SBN"), "written by another program\r\n");
        pause.letGo();
        QString err;
        if (row.then == Then::Killed) {
            ASSERT_EQ(pause.stopped(p), 1) << p.readAllStandardError().toStdString();
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(-1);
            forgetRunLogs(home.path());
            const e2e::ScriptRun after = e2e::runScript(home.path(), next, work.path());
            EXPECT_EQ(after.status, 0) << after.err.toStdString();
            err = after.err;
        } else {
            ASSERT_TRUE(p.waitForFinished(-1));
            const e2e::ScriptRun failed = e2e::endedRun(p, home.path());
            EXPECT_EQ(failed.status, 1) << failed.err.toStdString();
            err = failed.err;
        }
        forgetRunLogs(home.path());
        // The command's own message names whole paths, the recovery's names in the folder.
        const auto named = [&](const char *n) { return row.then == Then::Refused ? work.filePath(n) : QString(n); };
        const QString asFound = sentence(err, QString::fromLatin1(row.asFound).replace("%1", folder));
        const QString notMade = sentence(err, QString::fromLatin1(row.notMade).replace("%1", folder));
        const QString changed = sentence(err, QString::fromLatin1(row.changed).replace("%1", folder));
        EXPECT_FALSE(asFound.isEmpty()) << err.toStdString();
        for (const char *n : {"Big.wrl", "Big.wrl_SBR", "Big.prj"})
            EXPECT_TRUE(asFound.contains(named(n))) << n << "\n" << err.toStdString();
        for (const char *n : {"Big.wrl_SBN", "Big.wrl_NLS", "Big.wrl_SBT", "Die_"})
            EXPECT_FALSE(asFound.contains(named(n))) << n << "\n" << err.toStdString();
        for (const char *n : {"Big.wrl_NLS", "Big.wrl_SBT", "Die_"})
            EXPECT_TRUE(notMade.contains(named(n))) << n << "\n" << err.toStdString();
        EXPECT_EQ(changed, QString::fromLatin1(row.changed).replace("%1", folder) + named("Big.wrl_SBN") + ".")
            << err.toStdString();
        EXPECT_FALSE(err.contains(".tessaline-")) << err.toStdString();
        // And so it is.
        for (const char *n : {"Big.wrl", "Big.wrl_SBR", "Big.prj"})
            EXPECT_EQ(e2e::readBytes(work.filePath(n)), handEdited(n)) << n;
        EXPECT_EQ(e2e::readBytes(work.filePath("Big.wrl_SBN")), "written by another program\r\n");
        EXPECT_FALSE(QFileInfo::exists(work.filePath("Big.wrl_NLS")));
        EXPECT_FALSE(QFileInfo::exists(work.filePath("Big.wrl_SBT")));
        // No blank die but the next command's own.
        const QStringList dies = QDir(work.path()).entryList({"Die_*"}, QDir::Files);
        EXPECT_EQ(dies.size(), row.then == Then::Killed ? 1 : 0);
        for (const QString &die : dies)
            EXPECT_TRUE(e2e::readBytes(work.filePath("Other.prj")).contains(die.toLatin1())) << die.toStdString();
        EXPECT_EQ(hidden(work.path()), QStringList());
    }
}
