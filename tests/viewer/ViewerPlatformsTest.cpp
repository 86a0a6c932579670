// The built viewer on the platforms and OpenGL settings a desktop may give it, each run as a
// real process on the display this test runs on (Xvfb, see tests/CMakeLists.txt): where its
// view can draw it draws the same scene as on X with OpenGL; where it cannot it ends with its
// message and status 1, writes no picture, and tells the program that started it so. Where no
// platform can start (no display, one that is not there, the EGL platforms without a graphics
// device, the frame buffer platform without a frame buffer) it says what is missing and ends
// the same way: no abort, no core dump.
#include "core/StartReport.h"
#include "support/NoDisplay.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString Sample = QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld");
const QString Viewer = QStringLiteral(BIN_DIR "/vantrel");
const char FatalText[] = "Fatal Error: Could not retrieve pixel format!";
const int Bound = 60000; // each run ends, or says its window is up, well within this

struct Platform {
    const char *name;
    // NAME=VALUE, on top of QT_QPA_PLATFORM=xcb and the display; "NAME=" takes the name away,
    // "DISPLAY=absent" names a display that is not there.
    QStringList settings;
    bool withoutDisplay;
    bool draws;
    // Where the viewer cannot start at all, what it says of what is missing (--grab, the
    // window) in place of the pixel format's message.
    const char *grabSays = nullptr;
    const char *windowSays = nullptr;
    // Whether the machine is one this row is about (no such device): else it is passed over.
    bool (*applies)() = nullptr;
};

bool noGraphicsDevice() { return !tess::test::hasGraphicsDevice(); }
bool noFrameBuffer() { return !tess::test::hasFrameBuffer(); }

const Platform Platforms[] = {
    {"X with OpenGL", {}, false, true},
    {"X with OpenGL through EGL", {"QT_XCB_GL_INTEGRATION=xcb_egl"}, false, true},
    // Qt's composition of OpenGL widgets cannot build its shaders here; the view needs none.
    {"X with OpenGL 2.1 and GLSL 1.00", {"MESA_GL_VERSION_OVERRIDE=2.1", "MESA_GLSL_VERSION_OVERRIDE=100"}, false, true},
    // A context, but a platform that composes no OpenGL into its windows.
    {"offscreen on a display", {"QT_QPA_PLATFORM=offscreen"}, false, true},
    {"offscreen without a display", {"QT_QPA_PLATFORM=offscreen"}, true, false},
    {"minimal", {"QT_QPA_PLATFORM=minimal"}, false, false},
    {"X without Qt's OpenGL integration", {"QT_XCB_GL_INTEGRATION=none"}, false, false},
    {"X with OpenGL 1.1", {"MESA_GL_VERSION_OVERRIDE=1.1"}, false, false},
    {"X with OpenGL 2.0", {"MESA_GL_VERSION_OVERRIDE=2.0"}, false, false},
    // No platform chosen: offscreen for --grab, where OpenGL has no display either.
    {"no platform, no display", {"QT_QPA_PLATFORM="}, true, false, "no display to draw on: DISPLAY is not set",
     "no display to show the window on: DISPLAY is not set"},
    {"no platform, a display that is not there", {"QT_QPA_PLATFORM=", "DISPLAY=absent"}, false, false,
     "no display to draw on: the X display \"", "no display to show the window on: the X display \""},
    {"eglfs without a graphics device", {"QT_QPA_PLATFORM=eglfs"}, false, false,
     "the window platform \"eglfs\" (QT_QPA_PLATFORM) cannot start here",
     "the window platform \"eglfs\" (QT_QPA_PLATFORM) cannot start here", noGraphicsDevice},
    {"minimalegl without a graphics device", {"QT_QPA_PLATFORM=minimalegl"}, false, false,
     "the window platform \"minimalegl\" (QT_QPA_PLATFORM) cannot start here",
     "the window platform \"minimalegl\" (QT_QPA_PLATFORM) cannot start here", noGraphicsDevice},
    {"linuxfb without a frame buffer", {"QT_QPA_PLATFORM=linuxfb"}, false, false,
     "the window platform \"linuxfb\" (QT_QPA_PLATFORM) has no screen here",
     "the window platform \"linuxfb\" (QT_QPA_PLATFORM) has no screen here", noFrameBuffer},
    // Vulkan windows alone: no OpenGL for --grab, and none of the viewer's windows.
    {"vkkhrdisplay", {"QT_QPA_PLATFORM=vkkhrdisplay"}, false, false, nullptr,
     "the window platform \"vkkhrdisplay\" (QT_QPA_PLATFORM) shows Vulkan windows only, not the program's"},
};

QProcessEnvironment environment(const Platform &p)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const char *name : {"QT_XCB_GL_INTEGRATION", "MESA_GL_VERSION_OVERRIDE", "MESA_GLSL_VERSION_OVERRIDE",
                             "WAYLAND_DISPLAY", tess::kStartReportVariable})
        env.remove(name);
    if (p.withoutDisplay)
        env.remove("DISPLAY");
    for (const QString &s : p.settings) {
        const QString name = s.section('=', 0, 0), value = s.section('=', 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value == QLatin1String("absent") ? tess::test::absentDisplay() : value);
    }
    return env;
}

// Ends a run that is still going, and says whether it had ended by itself.
bool endedWithin(QProcess &run, int ms)
{
    if (run.waitForFinished(ms))
        return true;
    run.kill();
    run.waitForFinished(Bound);
    return false;
}

// The scene: the window's picture without its scroll bars and shift buttons.
QImage scene(const QImage &window) { return window.copy(0, 0, window.width() - 17, window.height() - 17); }

class ViewerPlatforms : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a display: runs under xvfb-run (ctest viewer_platforms_xvfb)";
    }
};

// --grab on each platform: the scene as on X with OpenGL, or the message, status 1 and no picture.
TEST_F(ViewerPlatforms, GrabDrawsTheSceneOrEndsWithItsMessage)
{
    QTemporaryDir dir;
    const tess::test::CoresKept cores;
    QImage control;
    for (const Platform &p : Platforms) {
        SCOPED_TRACE(p.name);
        if (p.applies && !p.applies())
            continue;
        // A row that fails ends itself, not the rows after it.
        [&] {
            const QString png = dir.filePath(QStringLiteral("%1.png").arg(&p - Platforms));
            QProcess run;
            run.setProcessEnvironment(environment(p));
            run.setWorkingDirectory(dir.path());
            run.start(Viewer, {"--grab", png, Sample});
            ASSERT_TRUE(endedWithin(run, Bound)) << "the viewer did not end";
            const std::string err = run.readAllStandardError().toStdString();
            ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << err;
            if (!p.draws) {
                EXPECT_EQ(run.exitCode(), 1) << err;
                const char *says = p.grabSays ? p.grabSays : FatalText;
                EXPECT_NE(err.find(std::string("vantrel: ") + says), std::string::npos) << err;
                EXPECT_FALSE(QFile::exists(png)) << "a picture where nothing could be drawn";
                return;
            }
            ASSERT_EQ(run.exitCode(), 0) << err;
            const QImage picture(png);
            ASSERT_FALSE(picture.isNull());
            if (control.isNull()) {
                control = scene(picture);
                // The control itself: the black background, the white die top.
                EXPECT_EQ(control.pixel(5, 5), qRgb(0, 0, 0));
                EXPECT_EQ(control.pixel(control.width() / 2, control.height() / 2 + 60), qRgb(255, 255, 255));
                return;
            }
            EXPECT_TRUE(scene(picture) == control) << "the scene differs from the one drawn on X with OpenGL";
        }();
    }
    EXPECT_EQ(tess::test::CoresKept::in(dir.path()), QStringList()) << "a core dump";
}

// The window, started as Tessaline starts it (waiting for the start's report): up, or ended at
// once with status 1 and its message in the report, where no box could be answered.
TEST_F(ViewerPlatforms, WindowComesUpOrReportsThatItEnded)
{
    QTemporaryDir dir;
    const tess::test::CoresKept cores;
    for (const Platform &p : Platforms) {
        SCOPED_TRACE(p.name);
        if (p.applies && !p.applies())
            continue;
        [&] {
            int ends[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
            ::fcntl(ends[1], F_SETFD, 0);
            QProcessEnvironment env = environment(p);
            env.insert(tess::kStartReportVariable, QString::number(ends[1]));
            QProcess run;
            run.setProcessEnvironment(env);
            run.setWorkingDirectory(dir.path());
            run.start(Viewer, {Sample});
            ::close(ends[1]);
            const bool started = run.waitForStarted(Bound);
            const tess::StartOutcome report = tess::ReadStartReport(ends[0], Bound);
            ::close(ends[0]);
            ASSERT_TRUE(started);
            if (p.draws) {
                EXPECT_EQ(report.kind, tess::StartOutcome::Shown);
                EXPECT_EQ(run.state(), QProcess::Running);
                run.terminate();
                EXPECT_TRUE(endedWithin(run, Bound));
                return;
            }
            ASSERT_TRUE(endedWithin(run, Bound)) << "the viewer did not end";
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.exitCode(), 1);
            EXPECT_EQ(report.kind, tess::StartOutcome::Ended);
            EXPECT_EQ(report.status, 1);
            if (p.windowSays)
                EXPECT_TRUE(report.message.startsWith(QLatin1String(p.windowSays))) << report.message.toStdString();
            else
                EXPECT_EQ(report.message, FatalText);
        }();
    }
    EXPECT_EQ(tess::test::CoresKept::in(dir.path()), QStringList()) << "a core dump";
}

} // namespace
