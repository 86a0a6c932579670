#include "support/JourneyDriver.h"

#include "core/ProcessStarter.h"

#include <QFile>

#include <unistd.h>

namespace tess::test {
namespace {

using AddOnsJourney = Journey;

// The built viewer, started from Add-ons > Vantrel on a display where its view cannot draw (Qt's
// OpenGL on X switched off for it): it ends at once, and Tessaline says so as it says any start
// that failed. Nothing is logged; the files written for the viewer stay for a later start.
TEST_F(AddOnsJourney, AViewerThatCannotDrawIsSaidNotToHaveStarted)
{
    d.start();
    const QString viewer = d.home("vantrel");
    if (::link(BIN_DIR "/vantrel", QFile::encodeName(viewer).constData()) != 0)
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIN_DIR "/vantrel"), viewer));
    // What the viewer's environment holds; this program's display is open already.
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QT_XCB_GL_INTEGRATION", "none");

    const QStringList before = d.runLog();
    QString said;
    d.onDialog("the message of a viewer that ended at once", [&](QWidget *dlg) {
        said = JourneyDriver::dialogText(dlg);
        d.screenshot(dlg, "message");
        d.click(dlg, "OK");
    });
    d.menu({"Add-ons", "Vantrel"});
    d.expectDialogsAnswered();
    if (integration.isNull())
        qunsetenv("QT_XCB_GL_INTEGRATION");
    else
        qputenv("QT_XCB_GL_INTEGRATION", integration);

    EXPECT_TRUE(said.contains(NotStartedMessage("Vantrel", viewer,
                                                "It ended at once with status 1.\n"
                                                "Fatal Error: Could not retrieve pixel format!")))
        << said.toStdString();
    EXPECT_EQ(d.runLog(), before);
    const QString kld = d.home("Chip328.kld");
    EXPECT_TRUE(QFile::exists(kld));
    EXPECT_TRUE(QFile::exists(kld + ".vu"));
    // The replay, which has no line of the start, writes none of them.
    for (const QString &f : {viewer, kld, kld + ".vu"})
        ASSERT_TRUE(QFile::remove(f));
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
