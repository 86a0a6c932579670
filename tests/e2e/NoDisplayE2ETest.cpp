// The built programs where no window platform can start: no display (a server, a CI machine),
// a display that is not there, the EGL platforms without a graphics device, the frame buffer
// platform without a frame buffer. A run that shows nothing runs offscreen where nothing was
// chosen; a start that needs a window, or a platform chosen that cannot start, ends with
// status 1 and the program's own message naming what is missing: never an abort, never a core.
// (The viewer's runs: tests/viewer/ViewerPlatformsTest.cpp.)
#include "e2e/SuitePrograms.h"
#include "support/NoDisplay.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;
using tess::test::CoresKept;
using tess::test::withoutDisplay;

namespace {

struct Ended {
    bool normal = false; // by itself, not by a signal nor the bound
    int code = -1;
    QString err;
};

Ended run(const char *program, const QStringList &args, const QProcessEnvironment &env, const QString &home,
          const QString &work)
{
    QProcess p;
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("TESSALINE_HOME"), home);
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(work);
    p.start(QStringLiteral(BIN_DIR "/") + QLatin1String(program), args);
    Ended ended;
    // A window that came up after all runs on: the bound ends it, and the test fails.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return ended;
    }
    ended.normal = p.exitStatus() == QProcess::NormalExit;
    ended.code = p.exitCode();
    ended.err = QString::fromLocal8Bit(p.readAllStandardError());
    return ended;
}

// The places a person or a script may start a program without a display, and what each says
// where it cannot start (empty: it runs).
struct Place {
    const char *name;
    QStringList settings; // on top of an environment without a display (support/NoDisplay.h)
    bool applies;         // false where the machine has the device this place lacks
    QString runSays, windowSays;
};

std::vector<Place> places()
{
    const QString eglfs = QStringLiteral("the window platform \"eglfs\" (QT_QPA_PLATFORM) cannot start here");
    const QString minimalegl = QStringLiteral("the window platform \"minimalegl\" (QT_QPA_PLATFORM) cannot start here");
    const QString linuxfb = QStringLiteral("the window platform \"linuxfb\" (QT_QPA_PLATFORM) has no screen here");
    return {
        {"no display", {}, true, {}, QStringLiteral("no display to show the window on: DISPLAY is not set")},
        {"a display that is not there", {QStringLiteral("DISPLAY=absent")}, true, {},
         QStringLiteral("no display to show the window on: the X display \"%1\" cannot be reached")
             .arg(tess::test::absentDisplay())},
        {"X chosen, no display", {QStringLiteral("QT_QPA_PLATFORM=xcb")}, true,
         QStringLiteral("the window platform \"xcb\" (QT_QPA_PLATFORM) cannot start: DISPLAY is not set"),
         QStringLiteral("the window platform \"xcb\" (QT_QPA_PLATFORM) cannot start: DISPLAY is not set")},
        {"eglfs without a graphics device", {QStringLiteral("QT_QPA_PLATFORM=eglfs")},
         !tess::test::hasGraphicsDevice(), eglfs, eglfs},
        {"minimalegl without a graphics device", {QStringLiteral("QT_QPA_PLATFORM=minimalegl")},
         !tess::test::hasGraphicsDevice(), minimalegl, minimalegl},
        {"linuxfb without a frame buffer", {QStringLiteral("QT_QPA_PLATFORM=linuxfb")}, !tess::test::hasFrameBuffer(),
         linuxfb, linuxfb},
        // It takes the windows without a word, and they are never seen.
        {"vkkhrdisplay", {QStringLiteral("QT_QPA_PLATFORM=vkkhrdisplay")}, true, {},
         QStringLiteral("the window platform \"vkkhrdisplay\" (QT_QPA_PLATFORM) shows Vulkan windows only, not the "
                        "program's")},
    };
}

} // namespace

// --run-script: runs offscreen where nothing was chosen and does its work; a chosen platform
// that cannot start is said by its name. The window of Tessaline and of Zeph: status 1 and what
// is missing. zeph --process needs no platform at all.
TEST(NoDisplayE2E, RunsThatShowNothingRunAndWindowsSayWhatIsMissing)
{
    QTemporaryDir home;
    makeHome(home.path());
    const CoresKept cores;
    for (const Place &place : places()) {
        SCOPED_TRACE(place.name);
        if (!place.applies)
            continue;
        const QProcessEnvironment env = withoutDisplay(place.settings);
        QTemporaryDir work;
        copyFiles(QStringLiteral(SOURCE_DIR "/examples/Chip328"), work.path());
        writeText(work.filePath(QStringLiteral("export.vud")),
                  (QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj")) + QStringLiteral("\r\nFEKLDA=")
                   + work.filePath(QStringLiteral("Chip.kld")) + QStringLiteral("\r\n"))
                      .toUtf8());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld"), work.filePath(QStringLiteral("Sample.kld"))));
        const QString setup = work.filePath(QStringLiteral("Sample.zeph"));
        writeText(setup, "KLDFile=Sample.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                         "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                         "StackExtension=-1.000\r\nStichExtension=50.000\r\n");

        const Ended script = run("tessaline", {QStringLiteral("--run-script"), QStringLiteral("export.vud")}, env,
                                 home.path(), work.path());
        EXPECT_TRUE(script.normal) << script.err.toStdString();
        if (place.runSays.isEmpty()) {
            EXPECT_EQ(script.code, 0) << script.err.toStdString();
            EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("Chip.kld"))));
        } else {
            EXPECT_EQ(script.code, 1);
            EXPECT_TRUE(script.err.contains(QStringLiteral("Tessaline: ") + place.runSays)) << script.err.toStdString();
            EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("Chip.kld"))));
        }

        const Ended designer = run("tessaline", {}, env, home.path(), work.path());
        EXPECT_TRUE(designer.normal) << designer.err.toStdString();
        EXPECT_EQ(designer.code, 1);
        EXPECT_TRUE(designer.err.contains(QStringLiteral("Tessaline: ") + place.windowSays)) << designer.err.toStdString();

        const Ended estimator = run("zeph", {setup}, env, home.path(), work.path());
        EXPECT_TRUE(estimator.normal) << estimator.err.toStdString();
        EXPECT_EQ(estimator.code, 1);
        EXPECT_TRUE(estimator.err.contains(QStringLiteral("Zeph: ") + place.windowSays)) << estimator.err.toStdString();

        if (place.runSays.isEmpty()) {
            const Ended process = run("zeph", {QStringLiteral("--process"), setup},
                                      env, home.path(), work.path());
            EXPECT_TRUE(process.normal) << process.err.toStdString();
            EXPECT_EQ(process.code, 0) << process.err.toStdString();
        }
        EXPECT_EQ(CoresKept::in(work.path()), QStringList()) << "a core dump";
    }
}
