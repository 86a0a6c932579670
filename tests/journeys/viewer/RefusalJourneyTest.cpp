// What the viewer refuses as a person meets it: a file with nothing to show, at the start and
// from Load KLD File, and a display without OpenGL.
#include "support/ViewerJourney.h"

#include "core/StartReport.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <sys/socket.h>
#include <unistd.h>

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

// A report of the start, as Tessaline hands it over and reads it.
struct Reported {
    int ends[2] = {-1, -1};
    StartReport report;
    Reported()
    {
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        qputenv(kStartReportVariable, QByteArray::number(ends[1]));
        report = StartReport::take();
    }
    ~Reported() { ::close(ends[0]); }
    StartOutcome read() { return ReadStartReport(ends[0], 5000); }
};

// Started by Tessaline, which waits for the start's report, the viewer shows no box of its own
// while Tessaline waits: a file it refuses goes into the report (Tessaline says it); what it
// says of a file it shows comes once the report is sent and its window is up.
TEST_F(ViewerJourney, StartedByTessalineItReportsFirstAndSaysTheRestInItsWindow)
{
    const QString empty = work("empty.kld");
    write(empty, "");
    {
        Reported r;
        EXPECT_EQ(launchViewer({empty}, &r.report), 1);
        const StartOutcome said = r.read();
        EXPECT_EQ(said.kind, StartOutcome::Ended);
        EXPECT_EQ(said.status, 1);
        EXPECT_EQ(said.message, "The KLD file is empty: " + empty);
    }

    // The sample with a row that places nothing: it is named in a box over the window.
    const QString kld = sampleKld();
    QFile f(kld);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("CBP\r\n");
    f.close();
    Reported r;
    StartOutcome said;
    bool windowUp = false;
    d.onDialog("the rows the viewer could not read", [&](QWidget *dlg) {
        said = r.read();
        windowUp = viewer().window && viewer().window->isVisible();
        EXPECT_TRUE(JourneyDriver::dialogText(dlg).contains("could not be read and were skipped"))
            << JourneyDriver::dialogText(dlg).toStdString();
        // Over the viewer's window, which is on the screen by then.
        EXPECT_EQ(dlg->parentWidget(), viewer().window.get());
        d.waitFor("the box over the viewer's window", [&] {
            return viewer().window->frameGeometry().contains(dlg->frameGeometry().center());
        });
        d.screenshotOnScreen(dlg, "rows-not-read-message");
        d.screenshot(nullptr, "rows-not-read");
        d.click(dlg, "OK");
    });
    EXPECT_EQ(launchViewer({kld}, &r.report), -1);
    EXPECT_EQ(said.kind, StartOutcome::Shown) << "the report goes before the box";
    EXPECT_TRUE(windowUp);
}

} // namespace
} // namespace tess::test
