// What the viewer refuses as a person meets it: a file with nothing to show, at the start and
// from Load KLD File, and a display without OpenGL.
#include "support/ViewerJourney.h"

#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace tess::test {
namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(ViewerJourney, FileWithNothingToShowIsRefusedByName)
{
    const QString empty = work("empty.kld"), bare = work("bare.kld");
    write(empty, "");
    write(bare, "Keldmap File Version 3.1\r\nUNITS     Microns\r\nTECHNOLOGY Wire_Bond\r\n");

    // Started on either, the viewer says which file and why, and ends.
    d.answerMessage("The KLD file is empty: " + empty);
    EXPECT_EQ(launchViewer({empty}), 1);
    d.answerMessage("The KLD file holds no package (no die, no pads): " + bare);
    EXPECT_EQ(launchViewer({bare}), 1);

    // Chosen by Load KLD File, it is refused and the design shown stays.
    vantrel::ViewerWindow &w = startViewer({sampleKld()});
    const QImage shown = scene();
    const QString caption = w.windowTitle();
    d.answerFile(bare);
    d.answerMessage("The KLD file holds no package (no die, no pads): " + bare);
    d.popupMenu(&view(), view().rect().center(), {"Load KLD File"});
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(scene(), shown);
    d.screenshot(&w, "kept");
}

// Runs where the display gives no OpenGL (its own CTest entry: Xvfb with Qt's X OpenGL
// integration switched off); skipped where there is OpenGL.
TEST_F(ViewerJourney, WithoutOpenGlTheViewerEndsWithItsMessage)
{
    {
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        if (context.create() && context.makeCurrent(&surface))
            GTEST_SKIP() << "this display gives OpenGL";
    }
    // Offscreen nobody could close a box: there the message goes to standard error alone.
    if (QGuiApplication::platformName() != "offscreen")
        d.answerMessage("Fatal Error: Could not retrieve pixel format!");
    EXPECT_EQ(launchViewer({sampleKld()}), 1);
}

} // namespace
} // namespace tess::test
