// The programs of the suite start one another from where they are installed, whatever folder
// TESSALINE_HOME names for the settings, language file and run logs.
#include "ScriptRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace tess::e2e;

namespace {

// Stands in for the viewer: notes the arguments it was started with, one a line, and ends.
const char StandIn[] = "#!/bin/sh\n"
                       "out=\"${0%/*}/vantrel-arguments\"\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out.txt\"\n";

} // namespace

// Tessaline installed in a folder of its own with the viewer beside it, its program folder
// elsewhere: a script's 3D (as a replayed run log holds it) exports the design into the
// program folder and starts the viewer from beside Tessaline.
TEST(SuitePrograms, TheViewerStartsFromBesideTessalineWithTheProgramFolderElsewhere)
{
    QTemporaryDir installed, home, work;
    const QString tessaline = installed.filePath(QStringLiteral("tessaline"));
    // A link of the built program is the program installed there (it finds its folder by it).
    if (::link(BIN_DIR "/tessaline", QFile::encodeName(tessaline).constData()) != 0)
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIN_DIR "/tessaline"), tessaline));
    const QString viewer = installed.filePath(QStringLiteral("vantrel"));
    writeText(viewer, StandIn);
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::permissions(viewer) | QFile::ExeOwner));
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), work.filePath(f.fileName())));
    const QString script = work.filePath(QStringLiteral("view.vud"));
    writeText(script, ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\n3D>Vantrel\r\n").toLocal8Bit());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(work.path());
    p.start(tessaline, {QStringLiteral("--run-script"), script});
    ASSERT_TRUE(p.waitForFinished(120000)) << "the script run did not end";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QString noted = installed.filePath(QStringLiteral("vantrel-arguments.txt"));
    const QDeadlineTimer patience(60000);
    while (!QFile::exists(noted) && !patience.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(noted)) << "the viewer beside Tessaline was not started";
    const QString kld = home.filePath(QStringLiteral("Chip328.kld"));
    EXPECT_EQ(readBytes(noted), QFile::encodeName(kld) + "\n");
    EXPECT_TRUE(QFile::exists(kld));
    EXPECT_TRUE(QFile::exists(kld + QStringLiteral(".vu")));
    EXPECT_FALSE(QFile::exists(installed.filePath(QStringLiteral("Chip328.kld"))));
}
