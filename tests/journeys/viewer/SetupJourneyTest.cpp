// The Wire Bond Setup window: values typed and committed, a value refused, Cancel, and its
// Zeph Estimator button, which writes the setup beside the KLD file and starts the estimator.
#include "support/ViewerJourney.h"

#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QDir>
#include <QFile>

namespace tess::test {
namespace {

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ViewerJourney, SetupValuesApplyCancelAndTheEstimatorHandOff)
{
    // A folder name that a shell would split and expand: the estimator gets it whole.
    const QString folder = QStringLiteral("Chip 328 \"wire\" $(bond) 'setup'");
    const QString kld = sampleKld(folder);
    vantrel::ViewerWindow &w = startViewer({kld});
    const QImage start = scene();
    const QPoint centre = view().rect().center();
    d.popupMenu(&view(), centre, {"Wire Bond Setup"});
    QWidget *setup = d.window("Wire Bond Setup");
    EXPECT_TRUE(d.checked(setup, "M0")) << "Au";
    EXPECT_TRUE(d.checked(setup, "WD3")) << "1.0";
    EXPECT_TRUE(d.checked(setup, "FQ1")) << "Mhz";
    EXPECT_TRUE(d.checked(setup, "LH0")) << "Default to Die Height";
    EXPECT_FALSE(d.enabled(setup, "LHc0"));
    EXPECT_FALSE(d.enabled(setup, "LH7")) << "no stacked die";
    EXPECT_TRUE(d.enabled(setup, "Zeph Estimator"));
    EXPECT_EQ(d.text(setup, "Vu"), "KLDFile=Chip328.kld\nMaterial=Au\nWireDiameter=1\nFrequency=1000000\n"
                                   "BaseLoopHeight=300\nBaseExtension=300\n");

    // A custom loop height, typed and committed with Enter, which moves on to the next frame.
    d.click(setup, "LH1");
    EXPECT_TRUE(d.enabled(setup, "LHc0"));
    d.type(setup, "LHc0", "150");
    EXPECT_EQ(d.text(setup, "LHc0"), "150.000");
    EXPECT_TRUE(d.find(setup, "LH2")->hasFocus());
    EXPECT_TRUE(d.text(setup, "Vu").contains("BaseLoopHeight=150\n"));
    EXPECT_EQ(scene(), start) << "the scene changes with Apply only";
    d.click(setup, "Apply");
    const QImage lower = scene();
    EXPECT_NE(lower, start);
    d.click(setup, "Al");
    d.click(setup, "0.7");

    // A value without a number is refused: the box takes its stand-in 1.000, and so does the value.
    d.type(setup, "LHc0", "loop", Qt::Key_Tab);
    EXPECT_EQ(d.text(setup, "LHc0"), "1.000");
    EXPECT_TRUE(d.text(setup, "Vu").contains("BaseLoopHeight=1\n"));
    d.type(setup, "LHc0", "175", Qt::Key_Tab);
    EXPECT_FLOAT_EQ(viewer().viewer.model.setup.BaseLoopHeight, 175);

    // The estimator cannot be started while its setup file cannot be written: it says so.
    const QString zephFile = work(folder + "/Chip328.zeph");
    ASSERT_TRUE(QFile::remove(zephFile));
    ASSERT_TRUE(QDir().mkpath(zephFile));
    d.answerMessage("Cannot write the setup file " + zephFile);
    d.click(setup, "Zeph Estimator");
    ASSERT_TRUE(QDir(zephFile).removeRecursively());

    // Then it writes DESIGN.zeph beside the KLD file, as the window shows it, and starts the
    // estimator on it with the path as its one argument.
    d.click(setup, "Zeph Estimator");
    const QString shown = d.text(setup, "Vu");
    EXPECT_EQ(shown, "KLDFile=Chip328.kld\nMaterial=Al\nWireDiameter=0.7\nFrequency=1000000\n"
                     "BaseLoopHeight=175\nBaseExtension=300\n");
    EXPECT_EQ(bytes(zephFile), QString(shown).replace("\n", "\r\n").toLatin1());
    EXPECT_EQ(estimatorArguments(), QStringList{zephFile});
    EXPECT_NE(scene(), lower) << "the estimator's start applies the values";
    const QImage applied = scene();
    d.screenshot(setup, "handed-off");

    // Cancel closes the window; the values committed stay, the scene is not drawn anew.
    d.type(setup, "LHc0", "400", Qt::Key_Tab);
    d.click(setup, "Cancel");
    EXPECT_FALSE(d.isShown("Wire Bond Setup"));
    EXPECT_FLOAT_EQ(viewer().viewer.model.setup.BaseLoopHeight, 400);
    EXPECT_EQ(scene(), applied);
    d.popupMenu(&view(), centre, {"Wire Bond Setup"});
    setup = d.window("Wire Bond Setup");
    EXPECT_TRUE(d.checked(setup, "LH1"));
    EXPECT_EQ(d.text(setup, "LHc0"), "400");
    EXPECT_TRUE(d.checked(setup, "Al"));
    EXPECT_TRUE(d.checked(setup, "0.7"));

    // Esc closes it too; Reset on a new showing returns every value to its start.
    d.key(setup, Qt::Key_Escape);
    EXPECT_FALSE(d.isShown("Wire Bond Setup"));
    d.popupMenu(&view(), centre, {"Wire Bond Setup"});
    setup = d.window("Wire Bond Setup");
    d.click(setup, "Reset");
    EXPECT_TRUE(d.checked(setup, "Au"));
    EXPECT_TRUE(d.checked(setup, "LH0"));
    EXPECT_EQ(scene(), start);
    d.screenshot(&w, "reset");
    d.click(setup, "OK");
    EXPECT_FALSE(d.isShown("Wire Bond Setup"));
}

} // namespace
} // namespace tess::test
