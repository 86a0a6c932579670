// Rotate Die and Flip Die as the person drives them: the angle typed into its box or set with the
// slider, kept or restored; the die flipped to flip chip and back, with its menu mark, its
// "FLIPPED" mark and the wire-bond tab it loses.

#include "support/JourneyDriver.h"

#include "core/ProgramState.h"
#include "mainwin/ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QSlider>
#include <QTabWidget>

namespace tess::test {
namespace {

class RotateFlipJourney : public Journey {
protected:
    void startOnTheDieTab()
    {
        d.start();
        d.clickTab(nullptr, QStringLiteral("Die"));
    }
    QWidget *view() { return d.mainWindow().dieView(); }
    QSlider *slider() { return d.mainWindow().findChild<QSlider *>(QStringLiteral("Rot")); }
    QString lastLine() { return d.runLog().value(d.runLog().size() - 1); }
    // The rotation's slider, buttons and angle box, over the die view while the die turns.
    bool rotationShown()
    {
        bool shown = true;
        for (const char *name : {"Rot", "RotBton0", "RotBton1", "RotVal"})
            shown = shown && d.mainWindow().findChild<QWidget *>(QLatin1String(name))->isVisible();
        return shown;
    }
    // The die tools and the toolbars a rotation takes away while it runs.
    void expectToolsEnabled(bool on)
    {
        EXPECT_EQ(d.mainWindow().toolTabs()->isEnabled(), on);
        EXPECT_EQ(d.mainWindow().toolbarWidget(QStringLiteral("TB"))->isEnabled(), on);
    }
    // The yellow pixels of the die view: the outline, and the "FLIPPED" mark of a flip-chip die.
    int yellowPixels()
    {
        const QImage shot = d.screenshot(view(), QStringLiteral("view")).convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += QColor(shot.pixel(x, y)) == QColor(Qt::yellow);
        return n;
    }
};

// The angle typed into the box shows as typed, key by key; Enter brings it into -180 to 180 and
// turns the slider. Esc does nothing while the die turns, and Restore and Exit gives the picture
// and the tools back.
TEST_F(RotateFlipJourney, TypedAngleTurnsTheSliderAndRestoreGivesThePictureBack)
{
    startOnTheDieTab();
    const QImage picture = d.state().DiePicture;
    d.menu({"Tools", "Edit", "Rotate Die"});
    ASSERT_TRUE(rotationShown());
    EXPECT_EQ(d.text(nullptr, "RotVal"), QStringLiteral("0.00"));
    expectToolsEnabled(false);

    d.type(nullptr, "RotVal", "270", Qt::Key_unknown);
    EXPECT_EQ(d.text(nullptr, "RotVal"), QStringLiteral("270"));
    d.key(nullptr, Qt::Key_Return);
    EXPECT_EQ(d.text(nullptr, "RotVal"), QStringLiteral("-90.00"));
    EXPECT_EQ(slider()->value(), -9000);
    d.type(nullptr, "RotVal", "-200");
    EXPECT_EQ(d.text(nullptr, "RotVal"), QStringLiteral("160.00"));
    EXPECT_EQ(slider()->value(), 16000);
    EXPECT_NE(d.state().DiePicture, picture);
    d.screenshot(&d.mainWindow(), "turned");

    d.key(nullptr, Qt::Key_Escape);
    EXPECT_TRUE(rotationShown());
    EXPECT_EQ(slider()->value(), 16000);

    d.click(nullptr, "Restore and Exit");
    EXPECT_FALSE(rotationShown());
    EXPECT_EQ(d.state().DiePicture, picture);
    expectToolsEnabled(true);
    d.finishAndReplay();
}

// The slider's keys turn the picture by tenths and whole degrees, the box following; Keep and
// Exit keeps the turned picture as the person answers the question about its file: in the file
// (Yes), in a new file the design then names (No), or only on the screen (Cancel). Its line
// carries the angle and the answer, and replays the same picture into the same file.
struct KeepAnswer {
    const char *button;
    const char *word;    // after the angle in the logged line ("" for the new file's)
    const char *newFile; // the file chosen in the save dialog after No
};

void PrintTo(const KeepAnswer &a, std::ostream *os)
{
    *os << a.button;
}

class RotateKeepJourney : public RotateFlipJourney, public ::testing::WithParamInterface<KeepAnswer> {};

TEST_P(RotateKeepJourney, SliderTurnsThePictureAndKeepStoresItAsAnswered)
{
    const KeepAnswer &c = GetParam();
    startOnTheDieTab();
    const QImage picture = d.state().DiePicture;
    const QString file = d.state().DiePicFile;
    const QImage stored(file);
    d.menu({"Tools", "Edit", "Rotate Die"});
    d.clickWidget(slider()); // by its handle
    d.key(slider(), Qt::Key_PageUp);
    d.key(slider(), Qt::Key_Right);
    EXPECT_EQ(slider()->value(), 110);
    EXPECT_EQ(d.text(nullptr, "RotVal"), QStringLiteral("1.1"));

    d.answerMessage(QStringLiteral("Replace the die picture file"), QLatin1String(c.button));
    if (c.newFile)
        d.answerFile(d.work(QLatin1String(c.newFile)));
    d.click(nullptr, "Keep and Exit");
    EXPECT_FALSE(rotationShown());
    expectToolsEnabled(true);
    EXPECT_NE(d.state().DiePicture, picture);
    const QString keptIn = c.newFile ? d.work(QLatin1String(c.newFile)) : file;
    EXPECT_EQ(d.state().DiePicFile, keptIn);
    EXPECT_EQ(QImage(keptIn).convertToFormat(d.state().DiePicture.format()) == d.state().DiePicture,
              QLatin1String(c.button) != QLatin1String("Cancel"));
    if (c.newFile)
        EXPECT_EQ(QImage(file), stored) << "the first file stays";
    EXPECT_EQ(lastLine(), QStringLiteral("ROT>RotateDie=1.10 ")
                              + (c.newFile ? "Picture=\"" + keptIn + '"' : QLatin1String(c.word)));
    d.screenshot(&d.mainWindow(), "kept");
    // The project names the picture as kept: saved, the replay must save it alike.
    d.command(QStringLiteral("FSPA=") + d.work(QStringLiteral("turned.prj")));
    d.finishAndReplay();
}

INSTANTIATE_TEST_SUITE_P(Answers, RotateKeepJourney,
                         ::testing::Values(KeepAnswer{"Yes", "Picture=Replace", nullptr},
                                           KeepAnswer{"No", "", "turned.bmp"},
                                           KeepAnswer{"Cancel", "Picture=None", nullptr}),
                         [](const auto &info) { return std::string(info.param.button); });

// Flip Die: the item shows its mark and the wire-bond tab goes, also after Esc, while the die
// tools stay; the "FLIPPED" mark stands whole wherever the origin puts it. Flipped back, the
// mark and the tab return. Each flip logs the state it leaves, so the run log brings it back.
TEST_F(RotateFlipJourney, FlipShowsItsMarksAndFlippedBackGivesTheTabBack)
{
    startOnTheDieTab();
    QTabWidget *tabs = d.mainWindow().toolTabs();
    EXPECT_FALSE(d.menuItemChecked({"Tools", "Edit", "Flip Die"}));
    const int outline = yellowPixels();

    const QStringList logged = d.runLog();
    d.menu({"Tools", "Edit", "Flip Die"});
    EXPECT_EQ(d.runLog(), logged + QStringList{QStringLiteral("FLIP>FlipDie=Yes")});
    EXPECT_TRUE(d.state().Technology);
    EXPECT_TRUE(d.menuItemChecked({"Tools", "Edit", "Flip Die"}));
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_TRUE(d.enabled(nullptr, "TB1_1"));
    EXPECT_EQ(tabs->currentIndex(), 0);

    // The mark on the die centre, then with the lower-left origin on the outline's upper-left
    // corner, at the view's edge: as many yellow pixels either way.
    const int centred = yellowPixels() - outline;
    ASSERT_GT(centred, 200);
    d.menu({"Options", "Origin Die Center"});
    EXPECT_FALSE(d.state().Center);
    const int cornered = yellowPixels() - outline;
    EXPECT_NEAR(cornered, centred, centred / 10);
    d.screenshot(&d.mainWindow(), "flipped");

    d.key(nullptr, Qt::Key_Escape);
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 0);

    d.menu({"Tools", "Edit", "Flip Die"});
    EXPECT_EQ(lastLine(), QStringLiteral("FLIP>FlipDie=No"));
    EXPECT_FALSE(d.state().Technology);
    EXPECT_FALSE(d.menuItemChecked({"Tools", "Edit", "Flip Die"}));
    EXPECT_TRUE(tabs->isTabEnabled(1));
    d.clickTab(nullptr, QStringLiteral("Wire Bond"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    d.finishAndReplay();
}

// The die flipped by the die tools' button and back by the technology buttons of the Properties
// window, with edits between that the flip moved: the run log rebuilds the same design. Flipped
// twice, every pad is back where it was.
TEST_F(RotateFlipJourney, FlipsFromTheToolbarAndThePropertiesReplay)
{
    startOnTheDieTab();
    const std::vector<DiePad> before = d.state().Pads;
    d.click(nullptr, "TB1_1"); // Edit: its sub-toolbar ends with Flip
    d.click(nullptr, "TB2_6");
    EXPECT_TRUE(d.state().Technology);
    EXPECT_EQ(lastLine(), QStringLiteral("FLIP>FlipDie=Yes"));
    d.command(QStringLiteral("DPMRX=5 25"));

    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop);
    d.clickItem(prop, "Die Data", "Tree");
    EXPECT_TRUE(d.checked(prop, "Opt0(65)")); // flip chip
    d.click(prop, "Opt0(64)");                // wire bond
    EXPECT_FALSE(d.state().Technology);
    EXPECT_EQ(lastLine(), QStringLiteral("FLIP>FlipDie=No"));
    d.click(prop, "Opt0(65)");
    EXPECT_TRUE(d.state().Technology);
    EXPECT_EQ(lastLine(), QStringLiteral("FLIP>FlipDie=Yes"));
    d.click(prop, "Opt0(64)");
    EXPECT_FALSE(d.state().Technology);

    // Flipped twice since the pad moved: every other pad is back, bit for bit.
    int moved = 0;
    for (const DiePad &was : before) {
        for (const DiePad &p : d.state().Pads) {
            if (p.PadName != was.PadName)
                continue;
            if (p.PadName == QLatin1String("5"))
                ++moved;
            else
                EXPECT_TRUE(p.X1 == was.X1 && p.X == was.X && p.X2 == was.X2) << p.PadName.toStdString();
        }
    }
    EXPECT_EQ(moved, 1);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
