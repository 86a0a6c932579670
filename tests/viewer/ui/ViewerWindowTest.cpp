/*
 * Drives the viewer's windows by key events and button clicks, then reads the result from the
 * controller, the windows' texts or a recorded scene. Tests that show the viewer window build a
 * Shown, which loads the sample into a controller and opens the window on it. The last test
 * instead runs the viewer program as a separate process and judges its saved picture by the share
 * of pixels in each colour.
 */
#include "viewer/ViewerController.h"
#include "viewer/ui/HelpWindow.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/SetupWindow.h"
#include "viewer/ui/ViewerWindow.h"
#include "viewer/ui/WireListWindow.h"
#include "support/OwnDisplay.h"

#include <QPointer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// sendEvent delivers straight to the widget and returns after it has handled the event, so a
// caller can check the effect on the next line without running the event loop.
void keyClick(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// TEST_DATA_DIR has to be a string literal set by the build, because it is joined to the text
// beside it at compile time.
const QString Sample = QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld");

// The OpenGL view needs a platform with OpenGL: these tests run again under Xvfb (ctest).
#define NEEDS_OPENGL()                                                                                     \
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))                                     \
    GTEST_SKIP() << "the view needs OpenGL: run on a display of Xvfb with QT_QPA_PLATFORM=xcb (ctest vantrel_gl_tests_xvfb)"

// The order of the members matters: viewer is initialised with prompter, and window is built from
// both. Members are destroyed in reverse, so the window goes while the other two still exist.
struct Shown {
    tess::ScriptedPrompter prompter;
    ViewerController viewer{prompter};
    std::unique_ptr<ViewerWindow> window;

    explicit Shown(const QString &kld = Sample)
    {
        // The path has to be in place before Form_Load, and the window is made only once the
        // controller is loaded.
        viewer.KLDPath = kld;
        viewer.Form_Load();
        window = std::make_unique<ViewerWindow>(viewer, prompter);
        window->show();
        QApplication::processEvents();
    }
};

// The share of pixels of a picture that a test picks out.
double share(const QImage &img, const std::function<bool(QRgb)> &pick)
{
    qint64 n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pick(img.pixel(x, y)))
                ++n;
    // A null picture would give 0/0, which is not a number, so check isNull before calling this.
    return double(n) / double(img.width() * img.height());
}

// The scene's colours as lighting leaves them; the red specular light tints what faces the eye.
bool yellow(QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 60; }
// Red is left out of the test, so a blue tinted by the red light still counts: (200, 60, 200)
// passes.
bool blue(QRgb c) { return qBlue(c) > 150 && qGreen(c) < 80; }
// Green and blue must nearly match while red may be higher, so (200, 150, 145) is grey. The upper
// limit on green keeps white out.
bool grey(QRgb c)
{
    return std::abs(qGreen(c) - qBlue(c)) < 10 && qGreen(c) > 120 && qGreen(c) < 215 && qRed(c) >= qGreen(c);
}
bool white(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

} // namespace

TEST(ViewerWindow, MenuCaptionsAndKeys)
{
    NEEDS_OPENGL();
    Shown s;
    EXPECT_TRUE(s.window->windowTitle().endsWith(" - sample.kld"));
    QStringList captions;
    // A separator has an empty text, so the comparison below fixes the grouping of the menu as
    // well as its order.
    for (QAction *a : s.window->popupMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Load KLD File ...", "", "Save Picture ...", "", "Printer Setup ...",
                                     "Print Picture", "", "Background", "Wire Bond Setup ...", "Wire List ...", "",
                                     "Help"}));

    // Each key changes one value from its start: Left takes the yaw from 0 to 1, Alt+Up takes Z
    // from 5 to 4. Home must then undo both.
    keyClick(s.window->sceneView(), Qt::Key_Left);
    EXPECT_EQ(s.viewer.nav.ScrollYaw, 1);
    keyClick(s.window->sceneView(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(s.viewer.nav.cam.Z, 4);
    keyClick(s.window->sceneView(), Qt::Key_Home);
    EXPECT_EQ(s.viewer.nav.ScrollYaw, 0) << "Home returns to the start values";
    EXPECT_EQ(s.viewer.nav.cam.Z, 5);
}

TEST(ViewerWindow, SetupWindowEditsAndPreview)
{
    NEEDS_OPENGL();
    Shown s;
    s.window->DoBondWireSetup();
    SetupWindow *w = s.window->setupWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Wire Bond Setup");
    EXPECT_TRUE(w->material(0)->isChecked());
    w->loopOption(1)->click();
    QLineEdit *box = w->box(SetupController::LHc0);
    EXPECT_TRUE(box->isEnabled());
    box->setFocus();
    box->selectAll();
    // The events carry no key code, only a text, which is what a line edit inserts. As the old
    // content is selected, the first digit replaces it and the rest follow, leaving 150.
    for (QChar ch : QStringLiteral("150")) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &k);
    }
    w->button(0)->click(); // Apply
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(s.viewer.model.setup.BaseLoopHeight, 150);
    EXPECT_TRUE(s.viewer.setup.Vu.contains("BaseLoopHeight=150\r\n"));
    // The height is scaled by 195/500 and measured upwards from 1200: 150 * 195 / 500 is 58.5, so
    // y2 should be near 1141.5.
    EXPECT_NEAR(s.viewer.setup.Pic.Bbw[0].y2, 1200 - 150 * 195 / 500.0, 1) << "a loop of 150 on a die 500 thick";

    w->button(4)->click(); // OK closes and unloads
    QApplication::processEvents();
    EXPECT_EQ(s.window->setupWindow(), nullptr);
    // This is a new window, as the previous one is gone, so the option and the 150 can only come
    // from values kept outside it.
    s.window->DoBondWireSetup();
    EXPECT_TRUE(s.window->setupWindow()->loopOption(1)->isChecked()) << "shown again from the values";
    EXPECT_EQ(s.window->setupWindow()->box(SetupController::LHc0)->text(), "150");

    // QPointer turns null when its object is destroyed, so the check after the reset touches no
    // freed window.
    const QPointer<SetupWindow> open = s.window->setupWindow();
    s.window.reset();
    EXPECT_TRUE(open.isNull()) << "the setup window goes with the viewer's window";
}

TEST(ViewerWindow, WireListMarksWhatTheSceneDraws)
{
    NEEDS_OPENGL();
    Shown s;
    s.window->DoWireList();
    WireListWindow *w = s.window->wireListWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Wire List");
    EXPECT_EQ(w->list()->count(), 38);
    EXPECT_FALSE(w->button(2)->isEnabled());
    w->button(1)->click();
    EXPECT_EQ(w->list()->item(32)->checkState(), Qt::Checked);
    EXPECT_EQ(w->list()->item(0)->checkState(), Qt::Unchecked);
    // The recorder takes the scene without OpenGL, one strip for a wire. With the list open after
    // the click it holds 4 of the 38; closing the list brings all 38 back.
    SceneRecorder r;
    s.viewer.buildScene(r);
    EXPECT_EQ(r.strips.size(), 4u);
    w->close();
    SceneRecorder all;
    s.viewer.buildScene(all);
    EXPECT_EQ(all.strips.size(), 38u);
}

TEST(ViewerWindow, HelpTextAndAbout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NavHelp.rtf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The blank after a control word such as \b belongs to it and is not text, so "Alt" is
    // followed directly by the full stop. \par becomes a line break, \tab a tab and \'e9 the
    // letter é, while the font table leaves no text.
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Walk with \\b Alt\\b0 .\\par Caf\\'e9\\tab ok}");
    f.close();
    HelpWindow h(nullptr);
    h.load("Navigation Help", path);
    EXPECT_EQ(h.windowTitle(), "Navigation Help");
    EXPECT_EQ(h.text(), QString::fromUtf8("Walk with Alt.\nCafé\tok"));
    AboutWindow a(nullptr);
    EXPECT_TRUE(a.findChild<QLabel *>("L0")->text().startsWith("Vantrel Version "));
}

// Needs an OpenGL context: under Xvfb with Mesa's software renderer (skipped where there is none).
TEST(ViewerGl, EachRecordingFreesThePreviousList)
{
    NEEDS_OPENGL();
    Shown s;
    SceneView *v = s.window->sceneView();
    // The grab forces a paint, which is when the list gets recorded; a list of 0 afterwards means
    // that nothing could be recorded.
    v->grabFramebuffer();
    if (v->sceneList() == 0)
        GTEST_SKIP() << "no OpenGL context on this platform";
    const unsigned first = v->sceneList();
    s.viewer.DoWhite();
    v->grabFramebuffer();
    const unsigned second = v->sceneList();
    // This holds only if the new list has a different number from the old one, so a freed number
    // must not be taken again at once.
    EXPECT_FALSE(v->isList(first));
    EXPECT_TRUE(v->isList(second));
    const int recordings = v->recordings();
    v->grabFramebuffer();
    EXPECT_EQ(v->recordings(), recordings) << "a repaint replays the list, it records nothing";
}

TEST(ViewerGl, GrabShowsTheSceneInItsColours)
{
    const QString xvfb = tess::test::ownDisplay();
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir dir;
    const QString png = dir.filePath("sample.png");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child process gets this setting, so the test can run even when its own platform is
    // offscreen.
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(xvfb, tess::test::onOwnDisplay(QStringLiteral(BIN_DIR "/vantrel"), {"--grab", png, Sample}));
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_FALSE(img.hasAlphaChannel());
    // The shares are lower bounds, set by how much of the picture each part covers: 0.0003 is just
    // 300 pixels in a million.
    EXPECT_GT(share(img, yellow), 0.005) << "yellow wires";
    EXPECT_GT(share(img, blue), 0.0003) << "blue die pads";
    EXPECT_GT(share(img, grey), 0.05) << "grey ring bands";
    EXPECT_GT(share(img, white), 0.05) << "the white die top and bond pads";
    EXPECT_GT(share(img, [](QRgb c) { return c == qRgb(0, 0, 0); }), 0.2) << "the black background";

    // A missing file is refused before any display is opened: its exit code is the viewer's own.
    QProcess bad;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    bad.setProcessEnvironment(offscreen);
    bad.start(QStringLiteral(BIN_DIR "/vantrel"), {"--grab", png, dir.filePath("missing.kld")});
    ASSERT_TRUE(bad.waitForFinished(120000));
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(bad.readAllStandardError().contains("missing.kld"));
}
