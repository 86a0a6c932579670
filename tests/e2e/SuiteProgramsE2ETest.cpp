// The programs of the suite start one another from where they are installed, whatever folder
// TESSALINE_HOME names for the settings, language file and run logs.
#include "ScriptRun.h"

#include "core/ProcessStarter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace tess::e2e;

namespace {

// Stands in for the viewer: notes the arguments it was started with, one a line, says that its
// window is up (to Tessaline, which waits for that) and ends. In bash: the end of the report may
// have a number above 9, which sh cannot name.
const char StandIn[] = "#!/bin/bash\n"
                       "out=\"${0%/*}/vantrel-arguments\"\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out.txt\"\n"
                       "printf 'shown\\n' >&\"$TESSALINE_START_REPORT\"\n";

// Tessaline installed in a folder of its own (a link of the built program, which finds its
// folder by it), with its program folder and a copy of the sample elsewhere.
struct Installed {
    QTemporaryDir installed, home, work;
    Installed()
    {
        const QString tessaline = installed.filePath(QStringLiteral("tessaline"));
        if (::link(BIN_DIR "/tessaline", QFile::encodeName(tessaline).constData()) != 0)
            EXPECT_TRUE(QFile::copy(QStringLiteral(BIN_DIR "/tessaline"), tessaline));
        makeHome(home.path());
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
            EXPECT_TRUE(QFile::copy(f.filePath(), work.filePath(f.fileName())));
    }
    // Opens the sample and starts the viewer, as a replayed run log does.
    void runViewerScript(QProcess &p, QProcessEnvironment env)
    {
        const QString script = work.filePath(QStringLiteral("view.vud"));
        writeText(script, ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\n3D>Vantrel\r\n").toLocal8Bit());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSALINE_HOME"), home.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work.path());
        p.start(installed.filePath(QStringLiteral("tessaline")), {QStringLiteral("--run-script"), script});
        EXPECT_TRUE(p.waitForFinished(120000)) << "the script run did not end";
    }
};

} // namespace

// Tessaline installed in a folder of its own with the viewer beside it, its program folder
// elsewhere: a script's 3D (as a replayed run log holds it) exports the design into the
// program folder and starts the viewer from beside Tessaline.
TEST(SuitePrograms, TheViewerStartsFromBesideTessalineWithTheProgramFolderElsewhere)
{
    Installed at;
    const QString viewer = at.installed.filePath(QStringLiteral("vantrel"));
    writeText(viewer, StandIn);
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner));

    QProcess p;
    at.runViewerScript(p, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // Tessaline waited for the viewer's word, which comes after the note.
    const QString noted = at.installed.filePath(QStringLiteral("vantrel-arguments.txt"));
    ASSERT_TRUE(QFile::exists(noted)) << "the viewer beside Tessaline was not started";
    const QString kld = at.home.filePath(QStringLiteral("Chip328.kld"));
    EXPECT_EQ(readBytes(noted), QFile::encodeName(kld) + "\n");
    EXPECT_TRUE(QFile::exists(kld));
    EXPECT_TRUE(QFile::exists(kld + QStringLiteral(".vu")));
    EXPECT_FALSE(QFile::exists(at.installed.filePath(QStringLiteral("Chip328.kld"))));
}

// The real viewer beside Tessaline, where its view cannot draw (offscreen, no display): it ends
// at once, and Tessaline says so as it says any start that failed, and the run fails. The start
// itself went with its files in place and is logged, so that a replay writes the same files and
// starts the viewer as the run did; the files stay for a later start.
TEST(SuitePrograms, AViewerThatEndsAtOnceFailsTheRun)
{
    Installed at;
    const QString viewer = at.installed.filePath(QStringLiteral("vantrel"));
    if (::link(BIN_DIR "/vantrel", QFile::encodeName(viewer).constData()) != 0)
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIN_DIR "/vantrel"), viewer));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess p;
    at.runViewerScript(p, env);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(tess::NotStartedMessage(QStringLiteral("Vantrel"), viewer,
                                               QStringLiteral("It ended at once with status 1.\n"
                                                              "Fatal Error: Could not retrieve pixel format!"))))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("\n3D>Vantrel\n"))) << "the failed line: " << err.toStdString();
    QByteArray logs;
    for (const QFileInfo &f : QDir(at.home.path()).entryInfoList({QStringLiteral("RunLog*")}, QDir::Files))
        logs += readBytes(f.filePath());
    EXPECT_TRUE(logs.contains("FLP>FileLoadProject=")) << "the run log is where it was looked for";
    EXPECT_TRUE(logs.contains("3D>Vantrel"));
    EXPECT_TRUE(QFile::exists(at.home.filePath(QStringLiteral("Chip328.kld"))));
}

// The designer does not wait for the viewer: the script's next line runs while the viewer has
// not spoken (this stand-in speaks once that line's project is on disk). The run takes the
// viewer's word before it ends, and a viewer that ended at once fails it.
TEST(SuitePrograms, TheScriptGoesOnAndTakesTheViewersWordBeforeItsRunEnds)
{
    Installed at;
    const QString after = at.work.filePath(QStringLiteral("after.prj"));
    const QString viewer = at.installed.filePath(QStringLiteral("vantrel"));
    // Waits for the project, 30 s at most, and notes whether it came.
    writeText(viewer, "#!/bin/bash\n"
                      "for i in $(seq 600); do [ -e '" + QFile::encodeName(after) + "' ] && break; sleep 0.05; done\n"
                      "if [ -e '" + QFile::encodeName(after) + "' ]; then s=after; else s=before; fi\n"
                      "printf '%s\\n' \"$s\" > \"${0%/*}/vantrel-saw.txt\"\n"
                      "printf 'ended 2\\nThe viewer spoke %s the next line.' \"$s\" >&\"$TESSALINE_START_REPORT\"\n"
                      "exit 2\n");
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner));
    const QString script = at.work.filePath(QStringLiteral("view.vud"));
    writeText(script, ("FLP=" + at.work.filePath(QStringLiteral("Chip328.prj")) + "\r\n3D\r\nFSPA=" + after + "\r\n")
                          .toLocal8Bit());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), at.home.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(at.work.path());
    p.start(at.installed.filePath(QStringLiteral("tessaline")), {QStringLiteral("--run-script"), script});
    ASSERT_TRUE(p.waitForFinished(120000)) << "the script run did not end";

    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(readBytes(at.installed.filePath(QStringLiteral("vantrel-saw.txt"))), "after\n");
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(tess::NotStartedMessage(QStringLiteral("Vantrel"), viewer,
                                                     QStringLiteral("It ended at once with status 2.\n"
                                                                    "The viewer spoke after the next line."))))
        << err.toStdString();
    EXPECT_TRUE(QFile::exists(after));
}
