// The estimator's numbers and its setup's name as a person meets them: a box that holds no
// number is named beside Process Data and stops it and the Save, the reason that stops Process
// Data is shown there, a setup file whose value holds no number is named when it is loaded, and a
// setup saved under a new name is the one the caption, the work path and the next report follow.
#include "support/ViewerJourney.h"

#include "estimator/ui/ZephApp.h"

#include <QDir>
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

TEST_F(ZephJourney, ANumberBoxThatHoldsNoNumberIsNamedAndStopsProcessData)
{
    sampleKld();
    zeph::ZephWindow &w = startZeph({work("Chip328.zeph")});
    EXPECT_EQ(d.text(&w, "Status"), QString());
    EXPECT_TRUE(d.enabled(&w, "Process Data"));

    d.click(&w, "Ghz");
    d.type(&w, "FQc", "abc", Qt::Key_Tab);
    const QString said = "The Frequency box holds \"abc\", which is not a number.";
    EXPECT_EQ(d.text(&w, "Status"), said);
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
    EXPECT_TRUE(d.text(&w, "Vu").contains("\nFrequency=abc\n")) << d.text(&w, "Vu").toStdString();
    d.screenshot(&w, "not-a-number");

    // Save does not store a setup that cannot be read back.
    d.answerMessage(said + " The setup was not saved.");
    d.click(&w, "Save");
    d.expectDialogsAnswered();

    // A number below 0: the reason the run cannot start is said where the button stands.
    d.type(&w, "FQc", "-1", Qt::Key_Tab);
    EXPECT_EQ(d.text(&w, "Status"), "The frequency is below 0.");
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
    d.screenshot(&w, "below-zero");

    // A number with "," as decimal point is read as ever, and the run takes it.
    d.type(&w, "FQc", "2,4", Qt::Key_Tab);
    EXPECT_EQ(d.text(&w, "Status"), QString());
    d.click(&w, "Process Data");
    const QString report = text(work("Chip328.zeph.doc"));
    EXPECT_TRUE(report.contains("*Frequency:                   2.400 Ghz\r\n")) << report.left(300).toStdString();

    // A setup whose value holds no number is named when it is loaded; its box shows the text.
    write(work("Typo.zeph"), "KLDFile=Chip328.kld\r\nMaterial=Au\r\nWireDiameter=1\r\nFrequency=1000000\r\n"
                             "BaseLoopHeight=200\r\nBaseExtension=200\r\nBaseLoopHeight=two hundred\r\n");
    d.answerFile(work("Typo.zeph"));
    d.answerMessage("The setup file " + work("Typo.zeph") +
                    " gives BaseLoopHeight in line 7: \"two hundred\", which is not a number.");
    d.click(&w, "Load");
    d.expectDialogsAnswered();
    EXPECT_TRUE(d.checked(&w, "LH1"));
    EXPECT_EQ(d.text(&w, "LHc0"), "two hundred");
    EXPECT_EQ(d.text(&w, "Status"), "The Base Loop Height box holds \"two hundred\", which is not a number.");
    EXPECT_FALSE(d.enabled(&w, "Process Data"));
    d.screenshot(&w, "setup-value-not-a-number");
    d.type(&w, "LHc0", "200", Qt::Key_Tab);
    EXPECT_TRUE(d.enabled(&w, "Process Data"));
    d.click(&w, "Cancel");
}

TEST_F(ZephJourney, SaveUnderANewNameIsTheSetupTheCaptionAndTheReportFollow)
{
    sampleKld();
    zeph::ZephWindow &w = startZeph({work("Chip328.zeph")});
    ASSERT_TRUE(QDir().mkpath(work("copies")));
    d.click(&w, "Cu");
    d.answerFile(work("copies/Copper.zeph"));
    d.click(&w, "Save");
    d.expectDialogsAnswered();
    EXPECT_TRUE(text(work("copies/Copper.zeph")).contains("Material=Cu\r\n"));
    EXPECT_TRUE(w.windowTitle().endsWith(" - Copper.zeph")) << w.windowTitle().toStdString();
    EXPECT_EQ(d.text(&w, "L0"), work("copies") + "/");

    d.click(&w, "Process Data");
    const QString report = text(work("copies/Copper.zeph.doc"));
    EXPECT_TRUE(report.startsWith("*Input File: Copper.zeph\r\n*Output File: Copper.zeph.doc\r\n"))
        << report.left(200).toStdString();
    EXPECT_TRUE(report.contains("*Material:                       Cu\r\n"));
    EXPECT_FALSE(QFile::exists(work("Chip328.zeph.doc"))) << "the report went beside the old setup";
    d.screenshotOnScreen(&w, "saved-as");
    d.click(&w, "Cancel");
}

} // namespace
} // namespace tess::test
