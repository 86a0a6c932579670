// The estimator as a person drives it: a setup opened from the command line and by Load,
// values changed, Process Data writing the report and showing it, a setup whose KLD file is
// missing refused with its message, and Cancel.
#include "support/ViewerJourney.h"

#include "estimator/ui/ZephApp.h"

#include <QFile>

namespace tess::test {
namespace {

using ZephJourney = ViewerJourney;

QString text(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(ZephJourney, OpenProcessDataLoadAnotherAndCancel)
{
    sampleKld();
    zeph::ZephWindow &w = startZeph({work("Chip328.zeph")});
    EXPECT_TRUE(w.windowTitle().startsWith("Zeph Estimator - ")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith(" - Chip328.zeph")) << w.windowTitle().toStdString();
    EXPECT_EQ(d.text(&w, "L0"), work() + "/");
    EXPECT_TRUE(d.checked(&w, "Au"));
    EXPECT_TRUE(d.checked(&w, "LH1")) << "a custom base loop height of 200 on a die 300 thick";
    EXPECT_EQ(d.text(&w, "LHc0"), "200.000");
    EXPECT_EQ(d.text(&w, "WtoW"), "72.659") << "the wire distance estimated from the pads";
    EXPECT_TRUE(d.text(&w, "Vu").startsWith("KLDFile=Chip328.kld\nMaterial=Au\n"));

    d.click(&w, "Process Data");
    const QString report = work("Chip328.zeph.doc");
    ASSERT_TRUE(QFile::exists(report));
    const QString written = text(report);
    EXPECT_TRUE(written.startsWith("*Input File: Chip328.zeph\r\n")) << written.left(200).toStdString();
    EXPECT_EQ(written.count("\r\nPad: "), 328) << "one entry per wire";
    EXPECT_EQ(d.text(&w, "Vu"), QString(written).replace("\r\n", "\n")) << "the report is shown";
    d.screenshot(&w, "report");

    // Another setup by Load: its values in the window; a custom diameter typed; its own report.
    write(work("Copper.zeph"), "KLDFile=Chip328.kld\r\nMaterial=Cu\r\nWireDiameter=1.5\r\nFrequency=2500\r\n"
                               "BaseLoopHeight=300\r\nBaseExtension=120\r\n");
    d.answerFile(work("Copper.zeph"));
    d.click(&w, "Load");
    EXPECT_TRUE(d.checked(&w, "Cu"));
    EXPECT_TRUE(d.checked(&w, "1.5"));
    EXPECT_TRUE(d.checked(&w, "Khz"));
    EXPECT_EQ(d.text(&w, "FQc"), "2.5");
    EXPECT_TRUE(d.checked(&w, "LH0")) << "300 is the die's height";
    EXPECT_TRUE(d.checked(&w, "LH3"));
    d.click(&w, "WD6");
    d.type(&w, "WDc", "1.3", Qt::Key_Tab);
    EXPECT_TRUE(d.text(&w, "Vu").contains("WireDiameter=1.300\n")) << d.text(&w, "Vu").toStdString();
    d.click(&w, "Process Data");
    const QString copper = text(work("Copper.zeph.doc"));
    EXPECT_TRUE(copper.contains("*Material:                       Cu\r\n")) << copper.left(400).toStdString();
    EXPECT_TRUE(copper.contains("*Wire Diameter:               1.300 Mils\r\n")) << copper.left(400).toStdString();

    // A diameter of 0 leaves nothing to compute: Process Data is refused until it is set.
    d.type(&w, "WDc", "0", Qt::Key_Tab);
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
    d.type(&w, "WDc", "1.3", Qt::Key_Tab);
    EXPECT_TRUE(d.enabled(&w, "Process Data"));

    d.click(&w, "Cancel");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ZephJourney, SetupWhoseKldFileIsMissingIsRefusedWithItsMessage)
{
    sampleKld();
    const QString lost = work("Lost.zeph");
    write(lost, "KLDFile=Gone.kld\r\nMaterial=Au\r\nWireDiameter=1\r\nFrequency=1000000\r\n"
                "BaseLoopHeight=200\r\nBaseExtension=200\r\n");
    const QString refused = "The KLD file " + work("Gone.kld") + " that the setup " + lost +
                            " names was not found or could not be read.";
    d.answerMessage(refused);
    zeph::ZephWindow &w = startZeph({lost});
    d.expectDialogsAnswered();
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
    EXPECT_FALSE(d.enabled(&w, "Au")) << "no design: the setup's controls are greyed";
    d.screenshot(&w, "refused");

    // The sample's setup opened in its place is processed; the lost one, opened again, is refused again.
    d.answerFile(work("Chip328.zeph"));
    d.click(&w, "Load");
    d.click(&w, "Process Data");
    EXPECT_TRUE(QFile::exists(work("Chip328.zeph.doc")));
    d.answerFile(lost);
    d.answerMessage(refused);
    d.click(&w, "Load");
    // The heights of the design read before keep Process Data open; it refuses the run.
    d.answerMessage("The run stopped: The KLD file " + work("Gone.kld") + " was not found or could not be read.");
    d.click(&w, "Process Data");
    EXPECT_FALSE(QFile::exists(work("Lost.zeph.doc"))) << "no report";
    d.click(&w, "Cancel");
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace tess::test
