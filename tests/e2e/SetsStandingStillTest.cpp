// A set of files whose command has ended and that can be neither finished nor put back: the
// folder took no change once the command was killed at a step of its set (stopped there by the
// shim on its file-system calls, which then refuses the folder's changes to the readers). A
// program that opens a file there does not wait for a program that is not running: it says
// which files hold the new bytes, which the old, and what stops the finish, and reads none of
// them while some are new and some old. Once the folder takes changes again, the next open goes
// on with the set.
#include "core/FileSetRecord.h"
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

using namespace tess;

namespace {

const QStringList kWritten = {"Big.wrl", "Big.wrl_SBN", "Big.wrl_SBR", "Big.wrl_NLS", "Big.wrl_SBT", "Big.prj"};

std::map<QString, QByteArray> filesOf(const QString &work)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : kWritten)
        out[name] = e2e::readBytes(QDir(work).filePath(name));
    return out;
}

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

void forgetRunLogs(const QString &home)
{
    for (const QString &f : QDir(home).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files))
        QFile::remove(QDir(home).filePath(f));
}

QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(SetsStandingStill, AReaderSaysWhatStandsWhereAndWaitsForNoProgram)
{
    enum class Then { New, Old };
    struct Row {
        const char *member;
        const char *steps;        // where the command is stopped and killed
        const char *refusals;     // the command's own refused calls
        const char *folderTakes;  // what the folder still takes once it was killed: "write" its files, or nothing
        QStringList said;         // what the open says (%1 the folder)
        bool read;                // the open reads the project (and fails to write its reports)
        Then then;                // once the folder takes changes again
    };
    const char *twoRenamed =
        "before rename .tessaline-*.new;before rename .tessaline-*.new;before rename .tessaline-*.new";
    const Row rows[] = {
        {"killed between its renames, its record not to be written", twoRenamed, "", "",
         {"A command that wrote several files in %1 left them half in place, and they can be neither put in place nor "
          "put back now (Big.wrl_SBR: Read-only file system): these hold its new bytes: Big.wrl, Big.wrl_SBN; these "
          "hold what they held before it: Big.wrl_SBR, ",
          "Once that is mended, the next program that opens or writes a file there goes on with it.",
          "These files were not read: Big.prj."},
         false, Then::New},
        {"killed between its renames, its put-back refused", twoRenamed, "", "write",
         {"left them half in place, and they can be neither put in place nor put back now (",
          ": Read-only file system): these hold its new bytes: Big.wrl, Big.wrl_SBN; these hold what they held before "
          "it: ",
          "These files were not read: Big.prj."},
         false, Then::Old},
        {"killed while it put the set back", "before rename .tessaline-*.old", "rename Big.prj EPERM", "",
         {"left them half in place, and they can be neither put in place nor put back now (Big.wrl: Read-only file "
          "system): these hold its new bytes: Big.wrl, Big.wrl_SBN, ",
          "; these hold what they held before it: Big.prj.",
          "These files were not read: Big.prj."},
         false, Then::Old},
        {"killed with its record completed, nothing renamed", "before rename .tessaline-*.new", "", "",
         {"A command that wrote several files in %1 was cut short as it was to put them in place, and they cannot be "
          "put in place now (Big.wrl: Read-only file system); none of them is, and these hold what they held before "
          "it: Big.wrl, Big.wrl_SBN, "},
         true, Then::New},
    };
    QTemporaryDir home;
    e2e::makeHome(home.path());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, fifos;
        const QString folder = sets::WholeFolder(work.path());
        const QString pins = work.filePath("Big.PinList"), make = home.filePath("make.vud"), open = home.filePath("open.vud");
        e2e::writeText(pins, e2e::pinsAroundADie(40));
        e2e::writeText(make, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
        e2e::writeText(open, ("FLP=" + work.filePath("Big.prj") + "\r\n").toLocal8Bit());
        ASSERT_EQ(e2e::runScript(home.path(), make, work.path()).status, 0);
        forgetRunLogs(home.path());
        const std::map<QString, QByteArray> before = filesOf(work.path());
        e2e::writeText(pins, e2e::pinsAroundADie(80));

        e2e::StepPause pause(fifos.path());
        QProcess killed;
        e2e::startScript(killed, home.path(), make, work.path(), pause.options(row.steps, row.refusals));
        ASSERT_TRUE(killed.waitForStarted(60000));
        const int steps = int(QString::fromLatin1(row.steps).count(';')) + 1;
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(pause.stopped(killed), step) << killed.readAllStandardError().toStdString();
            if (step + 1 < steps)
                pause.letGo();
        }
        ::kill(pid_t(killed.processId()), SIGKILL);
        killed.waitForFinished(-1);
        forgetRunLogs(home.path());
        const std::map<QString, QByteArray> left = filesOf(work.path()), fresh = newBytesOf(work.path());

        // The folder takes no change: no rename, removal, new name or second name in it, and
        // (but where it still takes writes) no file opened for writing.
        QString readOnly = QStringLiteral("rename %1/* EROFS;unlink %1/* EROFS;create %1/* EROFS;link %1/* EROFS")
                               .arg(folder);
        if (QString::fromLatin1(row.folderTakes) != "write")
            readOnly += QStringLiteral(";write %1/* EROFS").arg(folder);
        for (int look = 0; look < 2; ++look) {
            SCOPED_TRACE(look == 0 ? "the first open" : "the second open");
            const e2e::ScriptRun r = e2e::runScript(home.path(), open, work.path(), pause.options({}, readOnly));
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_EQ(r.err.contains("These files were not read"), !row.read) << r.err.toStdString();
            // Told once a program, as nothing changes while it stands so.
            EXPECT_EQ(r.err.count("Files of a Command Cut Short"), 1) << r.err.toStdString();
            for (const QString &said : row.said)
                EXPECT_TRUE(r.err.contains(said.contains("%1") ? said.arg(folder) : said)) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("Another program")) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(".tessaline-")) << r.err.toStdString();
            EXPECT_EQ(std::any_of(r.log.begin(), r.log.end(), [](const QString &l) { return l.startsWith("FLP>"); }),
                      row.read)
                << r.log.join('\n').toStdString();
            EXPECT_EQ(filesOf(work.path()), left);
            forgetRunLogs(home.path());
        }

        // The folder takes changes again: the next open goes on with the set and reads it whole.
        const e2e::ScriptRun r = e2e::runScript(home.path(), open, work.path());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Files of a Command Cut Short")) << r.err.toStdString();
        // The design it read (the open writes the reports anew): the net list and the project's pads.
        const std::map<QString, QByteArray> &whole = row.then == Then::New ? fresh : before;
        EXPECT_EQ(e2e::readBytes(work.filePath("Big.wrl")), whole.at("Big.wrl"));
        EXPECT_EQ(e2e::readBytes(work.filePath("Big.prj")).count("\nPad"), row.then == Then::New ? 80 : 40);
        EXPECT_EQ(e2e::readBytes(work.filePath("Big.prj")), whole.at("Big.prj"));
        EXPECT_EQ(hidden(work.path()), QStringList());
        forgetRunLogs(home.path());
    }
}
