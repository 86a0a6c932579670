// Two users in one folder: a command of one of them that writes several files is killed at a
// step of its set (stopped there by the shim on its file-system calls), or stands there alive,
// and the other user's program opens the project. It reads the set as the first user's program
// would: finishes it where it may, waits for a live one, or reads nothing and says what stands
// where and what to do; never the old project beside the new net list. And a set that holds
// the old file of another user's in a folder with the sticky bit leaves nothing hidden behind.
#include "core/FileSetRecord.h"
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tess;

namespace {

// The two users: the one whose command is cut short, and the one who opens the project next.
const uid_t kFirst = 65534, kSecond = 65533;

const QStringList kWritten = {"Big.wrl", "Big.wrl_SBN", "Big.wrl_SBR", "Big.wrl_NLS", "Big.wrl_SBT", "Big.prj"};

// Why the test cannot start programs as other users, or nothing.
QString noOtherUsers()
{
    if (::geteuid() != 0)
        return QStringLiteral("needs root to start the programs as two other users");
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        return QStringLiteral("needs /usr/bin/setpriv to start the programs as other users");
    // The built programs and the shim, as another user reaches them (a build in a private folder
    // is not).
    for (const uid_t uid : {kFirst, kSecond}) {
        const pid_t child = ::fork();
        if (child == 0) {
            const bool reached = ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0
                && ::setresuid(uid, uid, uid) == 0 && ::access(BIN_DIR "/tessaline", X_OK) == 0
                && ::access(FILE_STEP_PAUSE_LIB, R_OK) == 0;
            ::_exit(reached ? 0 : 1);
        }
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return QStringLiteral("user %1 may not run " BIN_DIR "/tessaline or read the shim").arg(uid);
    }
    return {};
}

e2e::ScriptOptions as(uid_t uid, e2e::ScriptOptions options = {})
{
    const QString id = QString::number(uid);
    options.startedBy = {QStringLiteral("/usr/bin/setpriv"), "--reuid=" + id, "--regid=" + id,
                         QStringLiteral("--clear-groups")};
    return options;
}

void own(const QString &path, uid_t uid, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), uid, uid), 0) << path.toStdString();
    ASSERT_EQ(::chmod(native.constData(), mode), 0) << path.toStdString();
}

// A program folder of the user's own.
void makeHomeOf(const QString &home, uid_t uid)
{
    e2e::makeHome(home);
    own(home, uid, 0755);
    for (const QString &name : QDir(home).entryList(QDir::Files))
        own(QDir(home).filePath(name), uid, 0644);
}

void forgetRunLogs(const QString &home)
{
    for (const QString &f : QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(QDir(home).filePath(f));
}

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

std::map<QString, QByteArray> filesOf(const QString &work)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : kWritten)
        out[name] = e2e::readBytes(QDir(work).filePath(name));
    return out;
}

// The set a killed command left: the new bytes of each file it covers, by name, the staged
// ones and those it had put in place.
std::map<QString, QByteArray> newBytesOf(const QString &work)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : sets::HiddenSetFiles(work)) {
        if (sets::TokenOfRecord(name).isEmpty())
            continue;
        const sets::RecordText record = sets::ParseRecord(e2e::readBytes(sets::PathIn(work, name)));
        for (const auto &[staged, target] : record.files)
            if (kWritten.contains(sets::LeafOfPath(target)))
                out[sets::LeafOfPath(target)] = e2e::readBytes(QFile::exists(staged) ? staged : target);
    }
    return out;
}

// The design the files hold, as an open reads it: the net list's bytes and the project's pads
// (an open writes the reports anew, a save the project).
std::pair<QByteArray, qsizetype> design(const std::map<QString, QByteArray> &files)
{
    return {files.at("Big.wrl"), files.at("Big.prj").count("\nPad")};
}

std::pair<QByteArray, qsizetype> design(const QString &work)
{
    return design(filesOf(work));
}

bool opened(const e2e::ScriptRun &r)
{
    return std::any_of(r.log.begin(), r.log.end(), [](const QString &l) { return l.startsWith(QLatin1String("FLP>")); });
}

} // namespace

TEST(SetsOfOtherUsers, AnotherUsersSetIsReadAsItsOwnProgramWould)
{
    if (const QString why = noOtherUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    enum class After { AllNew, AsLeft, AllOld };
    struct Row {
        const char *member;
        mode_t folder;         // the team folder's mode
        const char *steps;     // where the first user's command stops
        bool killed;           // killed there, else it stands there alive while the second opens
        bool recordPrivate;    // the record as an earlier version made it: its user's alone
        int status;            // the second user's open and save
        QStringList said;      // what it says (%1 the folder, %U the first user)
        After after;           // the files once it ended
    };
    const char *twoRenamed =
        "before rename .tessaline-*.new;before rename .tessaline-*.new;before rename .tessaline-*.new";
    const Row rows[] = {
        {"killed between its renames, in a folder both may change", 0777, twoRenamed, true, false, 0,
         {"A command of user %U that wrote several files in %1 was cut short; its new files are in place now: "
          "Big.wrl, Big.wrl_SBN, "},
         After::AllNew},
        {"killed before its set was complete, in a folder both may change", 0777, "after create .tessaline-*-3.new",
         true, false, 0,
         {"A command of user %U that wrote several files in %1 was cut short before it put them in place; its new "
          "files were removed, and the files there are as it found them: Big.wrl, Big.wrl_SBN"},
         After::AllOld},
        {"killed between its renames, in a folder with the sticky bit", 01777, twoRenamed, true, false, 1,
         {"A command of user %U that wrote several files in %1 left them half in place, and they can be neither put "
          "in place nor put back now (Big.wrl_SBR: Operation not permitted): these hold its new bytes: Big.wrl, "
          "Big.wrl_SBN; these hold what they held before it: Big.wrl_SBR, ",
          "A program of user %U that opens or writes a file there goes on with it.",
          "These files were not read: Big.prj."},
         After::AsLeft},
        {"standing alive between its renames", 0777, twoRenamed, false, false, 1,
         {"Another program is putting the files of a command in place in %1 and has not finished: Big.wrl_SBR, ",
          "try again once that program has ended"},
         After::AllNew},
        {"its record as an earlier version left it, the second user's to read no more", 0777, twoRenamed, true, true, 1,
         {"A command of user %U left files in %1 under hidden names, and its account of them cannot be read by this "
          "user (Permission denied), so the files there may be half in place. A program of user %U that opens or "
          "writes a file there finishes or undoes that command.",
          "These files were not read: Big.prj."},
         After::AsLeft},
    };
    QTemporaryDir firstHome, secondHome;
    makeHomeOf(firstHome.path(), kFirst);
    makeHomeOf(secondHome.path(), kSecond);
    const QString user = sets::UserName(kFirst);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        own(work.path(), 0, row.folder);
        const QString folder = sets::WholeFolder(work.path());
        const QString pins = work.filePath("Big.PinList");
        e2e::writeText(pins, e2e::pinsAroundADie(40));
        const QString make = firstHome.filePath("make.vud"), open = secondHome.filePath("open.vud");
        e2e::writeText(make, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
        own(make, kFirst, 0644);
        e2e::writeText(open, ("FLP=" + work.filePath("Big.prj") + "\r\nFSP\r\n").toLocal8Bit());
        own(open, kSecond, 0644);
        // The first user's files, then the same command on a larger die, cut short.
        const e2e::ScriptRun made = e2e::runScript(firstHome.path(), make, work.path(), as(kFirst));
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        forgetRunLogs(firstHome.path());
        const std::map<QString, QByteArray> before = filesOf(work.path());
        e2e::writeText(pins, e2e::pinsAroundADie(80));

        e2e::StepPause pause(fifos.path());
        own(fifos.path(), 0, 0777);
        own(fifos.filePath("reached"), 0, 0666);
        own(fifos.filePath("go"), 0, 0666);
        QProcess first;
        e2e::startScript(first, firstHome.path(), make, work.path(), as(kFirst, pause.options(row.steps)));
        ASSERT_TRUE(first.waitForStarted(60000));
        const int steps = int(QString::fromLatin1(row.steps).count(';')) + 1;
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(pause.stopped(first), step) << first.readAllStandardError().toStdString();
            if (step + 1 < steps)
                pause.letGo();
        }
        if (row.killed) {
            ::kill(pid_t(first.processId()), SIGKILL);
            first.waitForFinished(-1);
        }
        const std::map<QString, QByteArray> left = filesOf(work.path()), fresh = newBytesOf(work.path());
        // The record may be read by whoever may read the files it names, and changed by its user alone.
        for (const QString &name : sets::HiddenSetFiles(work.path()))
            if (!sets::TokenOfRecord(name).isEmpty()) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(work.filePath(name)).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0644u) << name.toStdString();
                EXPECT_EQ(st.st_uid, kFirst);
                if (row.recordPrivate)
                    ASSERT_EQ(::chmod(QFile::encodeName(work.filePath(name)).constData(), 0600), 0);
            }

        const e2e::ScriptRun second = e2e::runScript(secondHome.path(), open, work.path(), as(kSecond));
        EXPECT_EQ(second.status, row.status) << second.err.toStdString();
        for (const QString &said : row.said)
            EXPECT_TRUE(second.err.contains(said.contains("%1") ? QString(said).replace("%U", user).arg(folder)
                                                                : QString(said).replace("%U", user)))
                << second.err.toStdString();
        EXPECT_FALSE(second.err.contains(".tessaline-")) << second.err.toStdString();
        // Never the old project beside the new net list: what it opened and saved is the set whole.
        EXPECT_EQ(opened(second), row.status == 0) << second.log.join('\n').toStdString();
        if (row.status == 0) {
            EXPECT_EQ(design(work.path()), row.after == After::AllNew ? design(fresh) : design(before));
            EXPECT_EQ(hidden(work.path()), QStringList());
        } else {
            EXPECT_EQ(filesOf(work.path()), left);
        }
        if (row.killed && row.status != 0) {
            // Another reader of the set, the net list's load, reads none of it either.
            const QString load = secondHome.filePath("load.vud");
            e2e::writeText(load, ("FLNL=" + work.filePath("Big.wrl") + "\r\n").toLocal8Bit());
            own(load, kSecond, 0644);
            const e2e::ScriptRun loaded = e2e::runScript(secondHome.path(), load, work.path(), as(kSecond));
            EXPECT_EQ(loaded.status, 1) << loaded.err.toStdString();
            EXPECT_TRUE(loaded.err.contains("These files were not read: Big.wrl.")) << loaded.err.toStdString();
            EXPECT_EQ(filesOf(work.path()), left);
        }
        if (!row.killed) {
            pause.letGo();
            ASSERT_TRUE(first.waitForFinished(-1));
            EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        }
        forgetRunLogs(firstHome.path());
        forgetRunLogs(secondHome.path());

        // The first user's next open finds nothing left, or goes on with what the second could not.
        const QString reopen = firstHome.filePath("reopen.vud");
        e2e::writeText(reopen, ("FLP=" + work.filePath("Big.prj") + "\r\n").toLocal8Bit());
        own(reopen, kFirst, 0644);
        const e2e::ScriptRun again = e2e::runScript(firstHome.path(), reopen, work.path(), as(kFirst));
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(again.err.contains("Cut Short"), row.after == After::AsLeft) << again.err.toStdString();
        EXPECT_FALSE(again.err.contains("changed since")) << again.err.toStdString();
        EXPECT_EQ(design(work.path()), row.after == After::AllOld ? design(before) : design(fresh));
        EXPECT_EQ(hidden(work.path()), QStringList());
        forgetRunLogs(firstHome.path());
    }
}
