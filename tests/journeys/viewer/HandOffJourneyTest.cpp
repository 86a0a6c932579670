// The viewer's hand-off to the estimator as a person meets it: a setup saved to another folder
// and loaded back names a KLD file beside it that is not there. The estimator gets the file the
// viewer shows where the setup's name is its name; a setup naming another file that is not there
// is said in a box over the Wire Bond Setup window, and nothing is written or started.
#include "support/ViewerJourney.h"

#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QDir>
#include <QFile>

namespace tess::test {
namespace {

using HandOffJourney = ViewerJourney;

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where a box opened: its middle lies on the window it belongs to.
bool over(QWidget *box, QWidget *window)
{
    return window->frameGeometry().contains(box->frameGeometry().center());
}

TEST_F(HandOffJourney, TheEstimatorGetsTheKldShownOrTheViewerSaysWhichFileIsMissing)
{
    // The KLD file and its pad-type list as the designer's 3D writes them, in the program folder.
    const QString kld = d.home("Chip328.kld");
    ASSERT_TRUE(QFile::copy(sampleKld(), kld));
    vantrel::ViewerWindow &w = startViewer({kld});
    const QPoint centre = view().rect().center();
    d.popupMenu(&view(), centre, {"Wire Bond Setup"});
    QWidget *setup = d.window("Wire Bond Setup");

    // Aluminium, saved to another folder; Reset; that setup loaded back.
    d.click(setup, "Al");
    ASSERT_TRUE(QDir().mkpath(work("saved")));
    const QString saved = work("saved/Chip328.zeph");
    d.answerFile(saved);
    d.click(setup, "Save");
    const QByteArray savedBytes = bytes(saved);
    ASSERT_TRUE(savedBytes.startsWith("KLDFile=Chip328.kld\r\nMaterial=Al\r\n")) << savedBytes.toStdString();
    d.click(setup, "Reset");
    EXPECT_TRUE(d.checked(setup, "Au"));
    d.answerFile(saved);
    d.click(setup, "Load");
    EXPECT_TRUE(d.checked(setup, "Al"));

    // The setup names Chip328.kld beside it, where there is none: the file shown has that name,
    // so the setup goes beside it and the estimator is started on it.
    d.click(setup, "Zeph Estimator");
    d.expectDialogsAnswered();
    const QString handed = d.home("Chip328.zeph");
    EXPECT_EQ(estimatorArguments(), QStringList{handed});
    EXPECT_EQ(bytes(handed), savedBytes);
    EXPECT_EQ(bytes(saved), savedBytes) << "the loaded setup stays as it was";
    EXPECT_FALSE(QFile::exists(work("saved/Chip328.kld")));
    ASSERT_TRUE(QFile::remove(d.home("zeph-arguments.txt")));

    // A setup of another design, whose KLD file is not there: the viewer names that file in a box
    // over the Wire Bond Setup window, and writes and starts nothing.
    const QString other = work("saved/Other.zeph");
    const QByteArray otherBytes = "KLDFile=Other.kld\r\nMaterial=Cu\r\n";
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(otherBytes);
    }
    d.answerFile(other);
    d.click(setup, "Load");
    EXPECT_TRUE(d.checked(setup, "Cu"));
    QString said;
    d.onDialog("the message of a KLD file that is not there", [&](QWidget *box) {
        said = JourneyDriver::dialogText(box);
        EXPECT_EQ(box->parentWidget(), setup);
        d.waitFor("the box over the Wire Bond Setup window", [&] { return over(box, setup); },
                  [&] { return QStringLiteral("the box at (%1, %2)").arg(box->x()).arg(box->y()); });
        d.screenshotOnScreen(box, "message");
        d.screenshot(nullptr, "over-the-setup-window");
        d.click(box, "OK");
    });
    d.click(setup, "Zeph Estimator");
    d.expectDialogsAnswered();
    EXPECT_TRUE(said.contains("The KLD file " + work("saved/Other.kld") + " that the setup names was not found"))
        << said.toStdString();
    EXPECT_EQ(bytes(other), otherBytes);
    EXPECT_FALSE(QFile::exists(d.home("Other.zeph")));
    EXPECT_FALSE(QFile::exists(d.home("zeph-arguments.txt"))) << "the estimator was started";
    d.screenshot(&w, "viewer");
}

} // namespace
} // namespace tess::test
