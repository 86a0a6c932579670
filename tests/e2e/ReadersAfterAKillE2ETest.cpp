// The programs that read files a killed command wrote, as the person runs them: a command that
// writes several files is killed (SIGKILL) at a step of its set that the shim on its file-system
// calls stops it at (its set not yet completed, completed with nothing renamed, or between its
// renames). Then Vantrel (--grab), Zeph (--process) and Tessaline starting on the last project
// finish or undo the set before they read, say so on standard error, and read it whole: what
// they show is what they show of the folder once nothing is pending, and the files there are
// all new (all old for a set undone).
#include "core/FileSetRecord.h"
#include "e2e/PinsAroundADie.h"
#include "e2e/ScriptRun.h"
#include "e2e/StepPause.h"
#include "support/OwnDisplay.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>

using namespace tess;

namespace {

// Where the command is killed: the shim's steps, each but the last let go.
struct Kill {
    const char *at;
    const char *steps;
    bool finished; // the set is finished by the reader, else undone
};
const Kill kKills[] = {
    {"before its set was completed", "after create .tessaline-*-2.new", false},
    {"after the completion, before its first rename", "before rename .tessaline-*.new", true},
    {"between its renames", "before rename .tessaline-*.new;before rename .tessaline-*.new", true},
};

// Runs `script` in the program folder `home`, stopped by the shim at the kill's steps and
// killed at the last; the set it leaves holds the new bytes of each file it covers, by target.
std::map<QString, QByteArray> killedAt(const Kill &kill, const QString &home, const QString &script,
                                       const QString &work, const QString &program)
{
    QTemporaryDir fifos;
    e2e::StepPause pause(fifos.path());
    QProcess p;
    pause.start(p, home, script, work, QString::fromLatin1(kill.steps), program);
    EXPECT_TRUE(p.waitForStarted(60000));
    const int steps = int(QString::fromLatin1(kill.steps).count(';')) + 1;
    for (int step = 0; step < steps; ++step) {
        EXPECT_EQ(pause.stopped(p), step) << p.readAllStandardError().toStdString();
        if (step + 1 < steps)
            pause.letGo();
    }
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(-1);
    // The set's new files: the staged ones, and those it had renamed into place already.
    std::map<QString, QByteArray> out;
    for (const QString &folder : {home, work})
        for (const QString &name : sets::HiddenSetFiles(folder)) {
            if (sets::TokenOfRecord(name).isEmpty())
                continue;
            const sets::RecordText record = sets::ParseRecord(e2e::readBytes(sets::PathIn(folder, name)));
            for (const auto &[staged, target] : record.files)
                out[target] = e2e::readBytes(QFile::exists(staged) ? staged : target);
        }
    EXPECT_FALSE(out.empty());
    return out;
}

// Tessaline installed in a folder of its own with a stand-in viewer beside it, which 3D starts.
struct Installed {
    QTemporaryDir folder;
    QString tessaline = folder.filePath("tessaline");
    Installed()
    {
        if (::link(BIN_DIR "/tessaline", QFile::encodeName(tessaline).constData()) != 0)
            EXPECT_TRUE(QFile::copy(QStringLiteral(BIN_DIR "/tessaline"), tessaline));
        const QString viewer = folder.filePath("vantrel");
        // It says its window is up, to Tessaline, which waits for that.
        e2e::writeText(viewer, "#!/bin/bash\nprintf 'shown\\n' >&\"$TESSALINE_START_REPORT\"\n");
        EXPECT_TRUE(QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner));
    }
    e2e::ScriptRun run(const QString &home, const QString &work, const QStringList &lines) const
    {
        const QString script = QDir(work).filePath("run.vud");
        e2e::writeText(script, lines.join("\r\n").toLocal8Bit() + "\r\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TESSALINE_HOME", home);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.start(tessaline, {"--run-script", script});
        p.waitForFinished(-1);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError()), {}};
    }
};

// A design of `pins` pins whose project names no net list, so that opening it writes nothing.
void makeDesign(const Installed &suite, const QString &home, const QString &work, int pins)
{
    e2e::writeText(QDir(work).filePath("chip.PinList"), e2e::pinsAroundADie(pins));
    const e2e::ScriptRun made = suite.run(home, work, {"FLPL=\"" + QDir(work).filePath("chip.PinList") + "\" NetList=None Die=Blank",
                                                       "FSPA=" + QDir(work).filePath("chip.prj")});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
}

struct Ran {
    int status = -1;
    QString err;
    QByteArray shown; // the picture drawn, the report written
};

// A reader of the viewer's files in the program folder, run as the person runs it.
using Reader = std::function<Ran(const QString &home)>;

Ran runProgram(const QString &program, const QStringList &args, const QString &home, const QString &output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSALINE_HOME", home);
    // The viewer draws on a display of its own (on_own_display).
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    QFile::remove(output);
    p.start(program, args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError()),
            e2e::readBytes(output)};
}

// The hidden files of the set, in both folders.
QStringList hiddenIn(const QStringList &folders)
{
    QStringList out;
    for (const QString &folder : folders)
        out << sets::HiddenSetFiles(folder);
    return out;
}

} // namespace

TEST(ReadersAfterAKillE2E, VantrelAndZephReadTheViewersFilesWhole)
{
    const QString xvfb = tess::test::ownDisplay();
    const struct {
        const char *member;
        Reader read;
    } readers[] = {
        {"vantrel --grab",
         [&](const QString &home) {
             if (xvfb.isEmpty())
                 return Ran{0, {}, {}};
             const QString png = QDir(home).filePath("grab.png");
             Ran r = runProgram(xvfb, tess::test::onOwnDisplay(BIN_DIR "/vantrel", {"--grab", png, QDir(home).filePath("chip.kld")}),
                                home, png);
             // The picture as drawn: its pixels.
             r.shown = QByteArray(reinterpret_cast<const char *>(QImage::fromData(r.shown).constBits()),
                                  QImage::fromData(r.shown).sizeInBytes());
             return r;
         }},
        {"zeph --process",
         [](const QString &home) {
             e2e::writeText(QDir(home).filePath("chip.zeph"), "KLDFile=chip.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\n"
                                                              "Frequency=1000000.000\r\nBaseLoopHeight=200.000\r\n"
                                                              "BaseExtension=200.000\r\n");
             return runProgram(BIN_DIR "/zeph", {"--process", QDir(home).filePath("chip.zeph")}, home,
                               QDir(home).filePath("chip.zeph.doc"));
         }},
    };
    if (xvfb.isEmpty())
        GTEST_LOG_(INFO) << "Xvfb is missing: the viewer is left out";
    Installed suite;
    QTemporaryDir oldDesign, newDesign, designHome;
    e2e::makeHome(designHome.path());
    makeDesign(suite, designHome.path(), oldDesign.path(), 40);
    makeDesign(suite, designHome.path(), newDesign.path(), 80);
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.member);
        for (const Kill &kill : kKills) {
            SCOPED_TRACE(std::string("3D killed ") + kill.at);
            QTemporaryDir home;
            e2e::makeHome(home.path());
            // The viewer's files of the old design, then 3D of the new one, killed.
            const e2e::ScriptRun old = suite.run(home.path(), oldDesign.path(), {"FLP=" + oldDesign.filePath("chip.prj"), "3D"});
            ASSERT_EQ(old.status, 0) << old.err.toStdString();
            const QString kld = home.filePath("chip.kld"), types = kld + ".vu";
            const std::map<QString, QByteArray> before{{kld, e2e::readBytes(kld)}, {types, e2e::readBytes(types)}};
            const QString script = newDesign.filePath("view.vud");
            e2e::writeText(script, ("FLP=" + newDesign.filePath("chip.prj") + "\r\n3D\r\n").toLocal8Bit());
            const std::map<QString, QByteArray> staged = killedAt(kill, home.path(), script, newDesign.path(), suite.tessaline);
            ASSERT_EQ(staged.size(), 2u);
            ASSERT_FALSE(hiddenIn({home.path()}).isEmpty());

            const Ran first = reader.read(home.path());
            EXPECT_EQ(first.status, 0) << first.err.toStdString();
            // Said on standard error, naming the folder and the files.
            const QString folder = sets::WholeFolder(home.path());
            if (!xvfb.isEmpty() || QString(reader.member) != "vantrel --grab") {
                EXPECT_TRUE(first.err.contains(" in " + folder + " ") && first.err.contains("chip.kld"))
                    << first.err.toStdString();
            }
            EXPECT_EQ(hiddenIn({home.path()}), QStringList());
            for (const auto &[file, bytes] : kill.finished ? staged : before)
                EXPECT_EQ(e2e::readBytes(file), bytes) << file.toStdString();
            // What it read is the set whole: a second run, with nothing pending, shows the same.
            const Ran again = reader.read(home.path());
            EXPECT_EQ(again.status, 0) << again.err.toStdString();
            EXPECT_FALSE(first.shown.isEmpty() && !xvfb.isEmpty());
            EXPECT_TRUE(first.shown == again.shown);
        }
    }
}

// The case: FLPLA of a pin list into a project in its folder is killed, and Tessaline
// starts on that project as the last one it had open: it finishes or undoes the set before it
// reads the project, says so, and the design it shows (saved under another name) is the set's,
// whole.
TEST(ReadersAfterAKillE2E, TessalineStartsOnTheLastProjectWhole)
{
    Installed suite;
    for (const Kill &kill : kKills) {
        SCOPED_TRACE(std::string("FLPLA killed ") + kill.at);
        QTemporaryDir home, work;
        e2e::makeHome(home.path());
        const QString pins = work.filePath("big.PinList"), project = work.filePath("big.prj");
        e2e::writeText(pins, e2e::pinsAroundADie(40));
        ASSERT_EQ(suite.run(home.path(), work.path(), {"FLPLA=" + pins}).status, 0);
        const QByteArray oldProject = e2e::readBytes(project);
        e2e::writeText(pins, e2e::pinsAroundADie(80));
        const QString script = work.filePath("make.vud");
        e2e::writeText(script, ("FLPLA=" + pins + "\r\n").toLocal8Bit());
        const std::map<QString, QByteArray> staged = killedAt(kill, home.path(), script, work.path(), suite.tessaline);
        // Killed before its last file was staged, the set holds no project yet.
        ASSERT_EQ(staged.count(project), kill.finished ? 1u : 0u);

        // The start opens the last project; the script saves what it shows.
        e2e::writeText(home.filePath("Tessaline.ini"), ("LoadLast=True\r\nDoLoad0=" + project + "\r\n").toLocal8Bit());
        const e2e::ScriptRun read = suite.run(home.path(), work.path(), {"FSPA=" + work.filePath("shown.prj")});
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        EXPECT_TRUE(read.err.contains("Files of a Command Cut Short: ")
                    && read.err.contains(" in " + sets::WholeFolder(work.path()) + " ") && read.err.contains("big.wrl"))
            << read.err.toStdString();
        EXPECT_EQ(hiddenIn({work.path()}), QStringList());
        EXPECT_EQ(e2e::readBytes(project), kill.finished ? staged.at(project) : oldProject);
        // The design shown is the project's as it stands.
        const QMap<QString, QByteArray> saved = e2e::savedProjects(work.path());
        QByteArray shown = saved.value("shown.prj");
        shown.replace(QFile::encodeName(work.filePath("shown.prj")), QFile::encodeName(project));
        EXPECT_EQ(shown, saved.value("big.prj"));
        EXPECT_EQ(shown.count("\nPad"), kill.finished ? 80 : 40);
    }
}

// A program that stands between the completion of its set and its renames (stopped there by
// the shim, alive): a reader of a file not yet in place waits for it a moment, then reads
// nothing, says what to do and fails; once the program has gone on, the reader reads its set.
TEST(ReadersAfterAKillE2E, AReaderOfASetStillBeingPutInPlaceSaysWhatToDo)
{
    Installed suite;
    QTemporaryDir design, home, fifos;
    e2e::makeHome(home.path());
    makeDesign(suite, home.path(), design.path(), 40);
    e2e::writeText(home.filePath("chip.zeph"), "KLDFile=chip.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\n");
    const QString script = design.filePath("view.vud");
    e2e::writeText(script, ("FLP=" + design.filePath("chip.prj") + "\r\n3D\r\n").toLocal8Bit());
    e2e::StepPause pause(fifos.path());
    QProcess viewerSet;
    pause.start(viewerSet, home.path(), script, design.path(), "before rename .tessaline-*.new", suite.tessaline);
    ASSERT_TRUE(viewerSet.waitForStarted(60000));
    ASSERT_EQ(pause.stopped(viewerSet), 0) << viewerSet.readAllStandardError().toStdString();

    const QString kld = home.filePath("chip.kld"), png = home.filePath("grab.png");
    const QString folder = sets::WholeFolder(home.path());
    const struct {
        const char *member;
        QString program;
        QStringList args;
        QString output;
    } readers[] = {
        {"zeph --process", BIN_DIR "/zeph", {"--process", home.filePath("chip.zeph")}, home.filePath("chip.zeph.doc")},
        // Refused before it draws: no display is needed.
        {"vantrel --grab", BIN_DIR "/vantrel", {"--grab", png, kld}, png},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.member);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(reader.program, reader.args);
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("Another program is putting the files of a command in place in " + folder
                                 + " and has not finished: chip.kld, chip.kld.vu.")
                    && err.contains("try again once that program has ended"))
            << err.toStdString();
        EXPECT_FALSE(QFile::exists(reader.output));
    }
    // Nothing of the set was touched: the program goes on and puts it in place.
    pause.letGo();
    ASSERT_TRUE(viewerSet.waitForFinished(-1));
    EXPECT_EQ(viewerSet.exitCode(), 0) << viewerSet.readAllStandardError().toStdString();
    EXPECT_EQ(hiddenIn({home.path()}), QStringList());
    const Ran after = runProgram(BIN_DIR "/zeph", readers[0].args, home.path(), readers[0].output);
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_FALSE(after.shown.isEmpty());
    EXPECT_FALSE(after.err.contains(folder)) << after.err.toStdString();
}
