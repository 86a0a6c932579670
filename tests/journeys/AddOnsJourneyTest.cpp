#include "support/JourneyDriver.h"

#include "core/ProcessStarter.h"

#include <QFile>
#include <QMessageBox>

namespace tess::test {
namespace {

using AddOnsJourney = Journey;

// Stands in for the viewer: notes the arguments it was started with in the program folder, waits
// while the journey holds it (a file beside it; five minutes at most), then says that its window
// is up and ends. In bash: the end of the report may have a number above 9, which sh cannot name.
const QByteArray HeldViewer = "#!/bin/bash\n"
                              "printf '%s\\n' \"$@\" > \"$TESSALINE_HOME/vantrel-arguments.txt\"\n"
                              "for i in $(seq 6000); do [ -e \"${0%/*}/vantrel-hold\" ] || break; sleep 0.05; done\n"
                              "printf 'shown\\n' >&\"$TESSALINE_START_REPORT\"\n";

// The built viewer where its view cannot draw (offscreen, without a display): it ends at once,
// in the journey and in its replay alike.
const QByteArray ViewerThatCannotDraw = "#!/bin/sh\n"
                                        "unset DISPLAY WAYLAND_DISPLAY\n"
                                        "QT_QPA_PLATFORM=offscreen exec '" BIN_DIR "/vantrel' \"$@\"\n";

// Where a box opened: its middle lies on the window it belongs to.
bool over(QWidget *box, QWidget *window)
{
    return window->frameGeometry().contains(box->frameGeometry().center());
}

// Add-ons > Vantrel starts the viewer and the designer goes on at once: while the viewer has
// not said whether its window came up, the window repaints and a command typed runs. The start,
// with the viewer's KLD file and pad-type list in place, is logged; the replay writes the same
// files and starts the viewer on them as the journey did.
TEST_F(AddOnsJourney, TheDesignerGoesOnWhileTheViewerStarts)
{
    d.addSuiteProgram("vantrel", HeldViewer);
    d.start();
    QFile hold(d.home("vantrel-hold"));
    ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
    hold.close();

    d.menu({"Add-ons", "Vantrel"});
    EXPECT_EQ(d.runLog().last(), "3D>Vantrel");
    EXPECT_EQ(d.app().starter.wordsAwaited(), 1) << "the menu's step ended before the viewer's word";
    d.waitFor("the viewer's start", [&] { return QFile(d.home("vantrel-arguments.txt")).size() > 0; });
    QFile noted(d.home("vantrel-arguments.txt"));
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(noted.readAll()), d.home("Chip328.kld") + "\n");

    // The viewer has not spoken: a line typed now runs at once, and the window shows it.
    d.command("T1");
    EXPECT_EQ(d.runLog().last(), "T1>NetlistTab");
    EXPECT_EQ(d.app().starter.wordsAwaited(), 1);
    d.screenshot(&d.mainWindow(), "while-the-viewer-starts");

    // Its window comes up: nothing is said.
    ASSERT_TRUE(hold.remove());
    d.waitFor("the viewer's word", [&] { return d.app().starter.wordsAwaited() == 0; });
    d.expectDialogsAnswered();
    EXPECT_TRUE(QFile::exists(d.home("Chip328.kld.vu")));
    d.finishAndReplay();
}

// A viewer that ends at once (its view cannot draw) is said so once its word comes, in a box
// over the main window; the start, which put its files in place, stays logged. The replay starts
// the same viewer on the same files, and fails as a script does when a viewer it started ended.
TEST_F(AddOnsJourney, AViewerThatEndsAtOnceIsSaidOverTheMainWindow)
{
    d.addSuiteProgram("vantrel", ViewerThatCannotDraw);
    const QString why = QStringLiteral("It ended at once with status 1.\nFatal Error: Could not retrieve pixel format!");
    d.expectReplayToFail(why);
    d.start();

    QString said;
    d.onDialog("the message of a viewer that ended at once", [&](QWidget *box) {
        said = JourneyDriver::dialogText(box);
        d.waitFor("the box over the main window", [&] { return over(box, &d.mainWindow()); },
                  [&] { return QStringLiteral("the box at (%1, %2)").arg(box->x()).arg(box->y()); });
        EXPECT_EQ(box->parentWidget(), &d.mainWindow());
        // The box as the screen shows it once drawn, then the whole screen: where it opened.
        d.screenshotOnScreen(box, "message");
        d.screenshot(nullptr, "ended-at-once");
        d.click(box, "OK");
    });
    d.menu({"Add-ons", "Vantrel"});
    EXPECT_EQ(d.runLog().last(), "3D>Vantrel");
    d.expectDialogsAnswered();
    EXPECT_TRUE(said.contains(NotStartedMessage("Vantrel", d.home("vantrel"), why))) << said.toStdString();
    EXPECT_EQ(d.app().starter.wordsAwaited(), 0);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
