// The estimator started on a setup whose KLD file is not there (a setup saved to another folder
// than its design's): its message opens over its window, once the window is on the screen, not
// where the window was asked to be before the window manager placed it.
#include "support/ViewerJourney.h"

#include "estimator/ui/ZephApp.h"

#include <QDir>
#include <QFile>

namespace tess::test {
namespace {

using ZephStartJourney = ViewerJourney;

TEST_F(ZephStartJourney, TheMessageOfAMissingKldOpensOverTheWindow)
{
    ASSERT_TRUE(QDir().mkpath(work("saved")));
    const QString setup = work("saved/Chip328.zeph");
    {
        QFile f(setup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KLDFile=Chip328.kld\r\nMaterial=Al\r\nWireDiameter=1\r\nFrequency=1000000\r\n"
                "BaseLoopHeight=300\r\nBaseExtension=300\r\n");
    }
    QString said;
    d.onDialog("the message of a KLD file that is not there", [&](QWidget *box) {
        said = JourneyDriver::dialogText(box);
        QWidget *window = estimator().window.get();
        ASSERT_TRUE(window);
        EXPECT_EQ(box->parentWidget(), window);
        d.waitFor("the box over the estimator's window",
                  [&] { return window->frameGeometry().contains(box->frameGeometry().center()); },
                  [&] {
                      return QStringLiteral("the box at (%1, %2), the window at (%3, %4)")
                          .arg(box->x()).arg(box->y()).arg(window->x()).arg(window->y());
                  });
        d.screenshotOnScreen(box, "message");
        d.screenshot(nullptr, "over-the-window");
        d.click(box, "OK");
    });
    zeph::ZephWindow &w = startZeph({setup});
    d.expectDialogsAnswered();
    EXPECT_TRUE(said.contains("The KLD file " + work("saved/Chip328.kld") + " that the setup " + setup +
                              " names was not found or could not be read."))
        << said.toStdString();
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
}

} // namespace
} // namespace tess::test
