// A set of files whose put-in-place the folder refuses half way: a rename onto a file of another
// user in a shared folder with the sticky bit (EPERM), a folder that turns read-only, a kill
// while the set goes back. The command fails, logs nothing and names the file refused; every
// file is as it was, or is put back so by the next command in the folder, which says so naming
// the visible files only. Never a set left mixed.
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace tess;

namespace {

// What FLPLA of Big.PinList writes beside it; each is edited by hand before.
const QStringList kWritten = {"Big.wrl", "Big.wrl_SBN", "Big.wrl_SBR", "Big.wrl_NLS", "Big.wrl_SBT", "Big.prj"};

QByteArray handEdited(const QString &name)
{
    return "edited by hand: " + name.toLatin1() + "\r\n";
}

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList blankDies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("Die_*.bmp")}, QDir::Files);
}

bool logged(const e2e::ScriptRun &r, const char *code)
{
    return std::any_of(r.log.begin(), r.log.end(), [&](const QString &l) { return l.startsWith(QLatin1String(code)); });
}

void forgetRunLogs(const QString &home)
{
    for (const QString &f : QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(QDir(home).filePath(f));
}

// A work folder with the pin list, another one for the command that comes next, and the files
// of the set as a person edited them.
void prepare(const QString &work)
{
    e2e::writeText(QDir(work).filePath("Big.PinList"), e2e::pinsAroundADie(400));
    e2e::writeText(QDir(work).filePath("Other.PinList"), e2e::pinsAroundADie(40));
    for (const QString &name : kWritten)
        e2e::writeText(QDir(work).filePath(name), handEdited(name));
}

// The files of the set as a person left them, and no blank die but the ones `others` names.
void expectAllAsTheyWere(const QString &work, const QString &others = {})
{
    for (const QString &name : kWritten)
        EXPECT_EQ(e2e::readBytes(QDir(work).filePath(name)), handEdited(name)) << name.toStdString();
    const QByteArray named = others.isEmpty() ? QByteArray() : e2e::readBytes(QDir(work).filePath(others));
    for (const QString &die : blankDies(work))
        EXPECT_TRUE(named.contains(die.toLatin1())) << die.toStdString();
}

} // namespace

TEST(RefusedRename, TheSetIsPutBackWholeAndTheCommandFailsLoggingNothing)
{
    enum class Then { Ends, ReadOnlyFromThere, KilledThere };
    struct Row {
        const char *member;
        const char *refusals; // the first command's refused calls, %1 the work folder
        const char *pause;    // where it is stopped, if anywhere
        Then then;
        const char *said;     // what it says, when it ends by itself (%1 the work folder)
        const char *stuckNew; // a file that could not go back, new until the next command
        const char *nextRefusals; // the next command's refused calls
        const char *told;     // what the next command says of it (nothing when empty)
    };
    const char *readOnly = "rename %1/* EROFS;unlink %1/* EROFS;create %1/* EROFS;link %1/* EROFS";
    const char *putBackNow =
        "failed and did not finish putting them back; they are put back now, and the files there are as it found them";
    const Row rows[] = {
        {"another user's net list, the first file renamed", "rename Big.wrl EPERM", "", Then::Ends,
         "The file %1/Big.wrl could not be put in place: Operation not permitted\r\nNone of the files written with it "
         "went in place; the files on disk are as they were: %1/Big.wrl, ",
         "", "", ""},
        {"another user's project, renamed after the rest went in place", "rename Big.prj EPERM", "", Then::Ends,
         "The file %1/Big.prj could not be put in place: Operation not permitted\r\nThe files written with it that "
         "had gone in place were put back; the files on disk are as they were: %1/Big.wrl, ",
         "", "", ""},
        {"a folder read-only from the first rename on", readOnly, "before rename .tessaline-*.new",
         Then::ReadOnlyFromThere,
         "could not be put in place: Read-only file system\r\nNone of the files written with it went in place; the "
         "files on disk are as they were: ",
         "", "", putBackNow},
        {"a folder read-only after the first file went in place, the put-back refused", readOnly,
         "after rename .tessaline-*.new", Then::ReadOnlyFromThere,
         "could not be put in place: Read-only file system\r\nThese hold the new files, as they could not be put back "
         "(Read-only file system); once that is mended, the next program that opens or writes a file in their folder "
         "puts them back: %1/Big.wrl.\r\nThese "
         "are as they were: %1/Big.wrl_SBN, ",
         "Big.wrl", "", putBackNow},
        {"killed while it put the set back", "rename Big.prj EPERM", "before rename .tessaline-*.old", Then::KilledThere,
         "", "", "", putBackNow},
        {"killed with its record completed, the finish refused", "", "before rename .tessaline-*.new", Then::KilledThere,
         "", "", "rename Big.prj EPERM",
         "the rest of them could not be put in place now (Big.prj: Operation not permitted); the ones in place were "
         "put back, and the files there are as it found them"},
    };
    QTemporaryDir home;
    e2e::makeHome(home.path());
    const QString script = home.filePath("big.vud"), other = home.filePath("other.vud");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        prepare(work.path());
        e2e::writeText(script, ("FLPLA=" + work.filePath("Big.PinList") + "\r\n").toLocal8Bit());
        e2e::writeText(other, ("FLPLA=" + work.filePath("Other.PinList") + "\r\n").toLocal8Bit());
        const QString flag = fifos.filePath("read-only");
        e2e::StepPause pause(fifos.path());
        QProcess first;
        e2e::startScript(first, home.path(), script, work.path(),
                         pause.options(QString::fromLatin1(row.pause), QString::fromLatin1(row.refusals).arg(work.path()),
                                       row.then == Then::ReadOnlyFromThere ? flag : QString()));
        ASSERT_TRUE(first.waitForStarted(60000));
        if (*row.pause) {
            ASSERT_EQ(pause.stopped(first), 0) << QString::fromLocal8Bit(first.readAllStandardError()).toStdString();
            if (row.then == Then::KilledThere) {
                ASSERT_EQ(::kill(pid_t(first.processId()), SIGKILL), 0);
            } else {
                e2e::writeText(flag, "");
                pause.letGo();
            }
        }
        ASSERT_TRUE(first.waitForFinished(-1));
        const e2e::ScriptRun failed = e2e::endedRun(first, home.path());
        if (row.then != Then::KilledThere) {
            EXPECT_EQ(failed.status, 1) << failed.err.toStdString();
            EXPECT_TRUE(failed.err.contains(QString::fromLatin1(row.said).arg(work.path()))) << failed.err.toStdString();
            EXPECT_FALSE(logged(failed, "FLPLA")) << failed.log.join('\n').toStdString();
            for (const QString &name : hidden(work.path()))
                EXPECT_FALSE(failed.err.contains(name)) << failed.err.toStdString();
            // Every file as it was but the one named new; a folder that takes no change keeps the
            // hidden ones too, and the next command goes on from them.
            for (const QString &name : kWritten)
                EXPECT_EQ(e2e::readBytes(work.filePath(name)) == handEdited(name), name != QLatin1String(row.stuckNew))
                    << name.toStdString();
            EXPECT_EQ(blankDies(work.path()), QStringList());
            EXPECT_EQ(hidden(work.path()).isEmpty(), row.then == Then::Ends) << hidden(work.path()).join(' ').toStdString();
        } else {
            EXPECT_FALSE(hidden(work.path()).isEmpty());
        }
        QFile::remove(flag);
        forgetRunLogs(home.path());

        // The next command in the folder, writing files of its own: what the first one left
        // goes back, and it says so, naming the visible files.
        const e2e::ScriptRun next =
            e2e::runScript(home.path(), other, work.path(), pause.options({}, QString::fromLatin1(row.nextRefusals)));
        EXPECT_EQ(next.status, 0) << next.err.toStdString();
        EXPECT_EQ(next.err.contains("Files of a Command Cut Short"), *row.told != 0) << next.err.toStdString();
        if (*row.told) {
            EXPECT_TRUE(next.err.contains(QString::fromLatin1(row.told))) << next.err.toStdString();
            EXPECT_TRUE(next.err.contains(" in " + QFileInfo(work.path()).canonicalFilePath() + " "))
                << next.err.toStdString();
            for (const QString &name : kWritten)
                EXPECT_TRUE(next.err.contains(name)) << name.toStdString();
            EXPECT_FALSE(next.err.contains(".tessaline-")) << next.err.toStdString();
        }
        expectAllAsTheyWere(work.path(), QStringLiteral("Other.prj"));
        EXPECT_EQ(hidden(work.path()), QStringList());
        EXPECT_EQ(blankDies(work.path()).size(), 1);
        forgetRunLogs(home.path());

        // Then the command itself goes through, with nothing left to say.
        const e2e::ScriptRun again = e2e::runScript(home.path(), script, work.path());
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_FALSE(again.err.contains("Cut Short")) << again.err.toStdString();
        for (const QString &name : kWritten)
            EXPECT_NE(e2e::readBytes(work.filePath(name)), handEdited(name)) << name.toStdString();
        EXPECT_EQ(hidden(work.path()), QStringList());
        forgetRunLogs(home.path());
    }
}

// The real case, where the test may start the program as another user: a shared folder with the
// sticky bit, in which one file of the set belongs to someone else (who may read it, not the
// program's user, or may change it too). The program may neither replace it nor remove a second
// name of it: it keeps a copy of its own of it until its set is done with, and every try leaves
// nothing hidden. What an earlier version left there (a second name of that file) goes with the
// next program of a user who may remove it.
TEST(RefusedRename, AnotherUsersFileInAStickyFolder)
{
    if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "needs root to start the program as another user";
    const uid_t nobody = 65534;
    const e2e::ScriptOptions asNobody{QProcessEnvironment(),
                                      {QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=65534"),
                                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}};
    const struct {
        const char *owned;
        mode_t mode;
        int tries;
    } rows[] = {{"Big.wrl", 0644, 1}, {"Big.prj", 0644, 1}, {"Big.wrl", 0666, 3}, {"Big.prj", 0666, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.owned) + (row.mode == 0666 ? ", which the user may change" : ""));
        QTemporaryDir home, work;
        e2e::makeHome(home.path());
        prepare(work.path());
        const QString script = home.filePath("big.vud");
        e2e::writeText(script, ("FLPLA=" + work.filePath("Big.PinList") + "\r\n").toLocal8Bit());
        ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0777), 0);
        for (const QString &name : QDir(home.path()).entryList(QDir::Files))
            ASSERT_EQ(::chown(QFile::encodeName(home.filePath(name)).constData(), nobody, nobody), 0);
        for (const QString &name : QDir(work.path()).entryList(QDir::Files)) {
            const QByteArray path = QFile::encodeName(work.filePath(name));
            ASSERT_EQ(::chmod(path.constData(), name == QLatin1String(row.owned) ? row.mode : 0644), 0);
            if (name != QLatin1String(row.owned))
                ASSERT_EQ(::chown(path.constData(), nobody, nobody), 0);
        }
        for (int attempt = 0; attempt < row.tries; ++attempt) {
            const e2e::ScriptRun r = e2e::runScript(home.path(), script, work.path(), asNobody);
            if (r.err.contains("Permission denied") && !QFileInfo(home.path()).isWritable())
                GTEST_SKIP() << r.err.toStdString();
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("The file %1 could not be put in place: Operation not permitted")
                                           .arg(work.filePath(QLatin1String(row.owned)))))
                << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("the files on disk are as they were")) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("Cut Short")) << r.err.toStdString();
            EXPECT_FALSE(logged(r, "FLPLA")) << r.log.join('\n').toStdString();
            expectAllAsTheyWere(work.path());
            EXPECT_EQ(hidden(work.path()), QStringList());
            forgetRunLogs(home.path());
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(work.filePath(QLatin1String(row.owned))).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_nlink, 1u);

        // A second name of that file an earlier version left, which this user cannot remove: the
        // file's own user's program (root's here) removes it at its next look in the folder.
        const QString leftover = work.filePath(".tessaline-0badc0de-8.old");
        ASSERT_EQ(::link(QFile::encodeName(work.filePath(QLatin1String(row.owned))).constData(),
                         QFile::encodeName(leftover).constData()),
                  0);
        const e2e::ScriptRun theirs = e2e::runScript(home.path(), script, work.path(), asNobody);
        EXPECT_EQ(theirs.status, 1) << theirs.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(leftover));
        forgetRunLogs(home.path());
        const QString look = home.filePath("look.vud");
        e2e::writeText(look, ("FLNL=" + work.filePath("Big.wrl") + "\r\n").toLocal8Bit());
        const e2e::ScriptRun owners = e2e::runScript(home.path(), look, work.path());
        EXPECT_TRUE(owners.err.contains("left 1 file(s) under hidden names")) << owners.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(leftover));
        forgetRunLogs(home.path());
    }
}

// Every command that writes a set of files, its put-in-place refused at one rename: the command
// fails, logs nothing, and each file of its set is as it was (a pin list copied into the program
// folder too), with nothing hidden left.
TEST(RefusedRename, EverySetCommandFailsWholeAndLogsNothing)
{
    struct Row {
        const char *code;
        const char *setup;   // run first, whole (%1 the work folder)
        const char *command; // after FLP of the project the setup made, where it has one
        const char *refused; // the name whose rename is refused
        QStringList files;   // the files of the command's set, in the work folder or (":") the program folder
    };
    const char *project = "FLPLA=%1/Big.PinList\r\n";
    const Row rows[] = {
        {"FLPLA", "", "FLPLA=%1/Big.PinList", "Big.prj", kWritten},
        {"FLPL", "", "FLPL=\"%1/Big.PinList\" NetList=Make Die=Blank", "Big.prj", kWritten},
        {"FLPL", "", "FLPL=\"%1/Big.PinList\" ToProgramFolder NetList=Make Die=Blank", "Big.prj",
         {":Big.PinList", ":Big.wrl", ":Big.prj"}},
        {"FIKLDAPLA", "FLPLA=%1/Big.PinList\r\nFEKLDA=%1/imp.kld\r\n", "FIKLDAPLA=%1/imp.kld", "imp.prj",
         {"imp.PinList", "imp.wrl", "imp.wrl_SBN", "imp.prj"}},
        {"FIKLDAPL", "FLPLA=%1/Big.PinList\r\nFEKLDA=%1/imp.kld\r\n", "FIKLDAPL=%1/imp.kld", "imp.prj",
         {"imp.PinList", "imp.wrl", "imp.wrl_SBN", "imp.prj"}},
        {"FCNP", project, "FLP=%1/Big.prj\r\nFCNP=%1/fc.wrl", "fc.wrl_NLS", {"fc.wrl", "fc.wrl_SBN", "fc.wrl_NLS"}},
        {"FLNL", project, "FLP=%1/Big.prj\r\nFLNL=%1/net.wrl", "net.wrl_NLS", {"net.wrl_SBN", "net.wrl_NLS"}},
        {"NLXU", project, "FLP=%1/Big.prj\r\nNLXU=%1/ext", "ext.xwrl_NLS", {"ext.xwrl", "ext.xwrl_SBN", "ext.xwrl_NLS"}},
        {"FSPA", project, "FLP=%1/Big.prj\r\nFSPA=%1/saved.prj", "saved.prj", {"saved.prj"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        QTemporaryDir home, work, fifos;
        e2e::makeHome(home.path());
        prepare(work.path());
        e2e::writeText(home.filePath("Big.PinList"), "an earlier pin list of that name\r\n");
        e2e::writeText(work.filePath("fc.wrl"), "edited by hand: fc.wrl\r\n");
        const QString script = home.filePath("run.vud");
        if (*row.setup) {
            e2e::writeText(script, QString::fromLatin1(row.setup).arg(work.path()).toLocal8Bit());
            const e2e::ScriptRun made = e2e::runScript(home.path(), script, work.path());
            ASSERT_EQ(made.status, 0) << made.err.toStdString();
            forgetRunLogs(home.path());
            ASSERT_TRUE(QFile::copy(work.filePath("Big.wrl"), work.filePath("net.wrl")));
        }
        const auto where = [&](const QString &name) {
            return name.startsWith(':') ? home.filePath(name.mid(1)) : work.filePath(name);
        };
        QMap<QString, QByteArray> before;
        for (const QString &name : row.files)
            before.insert(name, QFileInfo::exists(where(name)) ? e2e::readBytes(where(name)) : QByteArray("absent"));

        e2e::writeText(script, (QString::fromLatin1(row.command).arg(work.path()) + "\r\n").toLocal8Bit());
        e2e::StepPause refuse(fifos.path());
        const e2e::ScriptRun r = e2e::runScript(home.path(), script, work.path(),
                                                refuse.options({}, QStringLiteral("rename %1 EPERM").arg(row.refused)));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("/%1 could not be put in place: Operation not permitted").arg(row.refused)))
            << r.err.toStdString();
        EXPECT_FALSE(logged(r, row.code)) << r.log.join('\n').toStdString();
        for (const QString &name : row.files)
            EXPECT_EQ(QFileInfo::exists(where(name)) ? e2e::readBytes(where(name)) : QByteArray("absent"), before.value(name))
                << name.toStdString();
        EXPECT_EQ(hidden(work.path()), QStringList());
        EXPECT_EQ(hidden(home.path()), QStringList());
    }
}
