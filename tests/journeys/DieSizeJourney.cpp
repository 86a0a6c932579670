#include "support/JourneyDriver.h"

#include <QLabel>
#include <QRegularExpression>

namespace tess::test {
namespace {

using DieSizeJourney = Journey;

bool red(JourneyDriver &d, QWidget *dialog, const QString &label)
{
    return d.find(dialog, label)->palette().color(QPalette::Window) == QColor(255, 0, 0);
}

// A die picture loaded from the menu asks for the die size: Cancel keeps the size the design
// had; a zero height is refused (its label red, OK disabled) until a size is typed; OK stores
// the size and the origin.
TEST_F(DieSizeJourney, ADiePictureAsksForTheDieSizeRefusesAZeroSizeAndCancelKeepsTheOld)
{
    d.start();
    const QString picture = d.work("Die_261213_203233.bmp");
    const QString height = d.state().DieHeight, width = d.state().DieWidth;

    d.answerFile(picture);
    d.onDialog("the die size dialog, cancelled", [&](QWidget *dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Die Data");
        // The pin list's size is offered, the origin at the centre.
        EXPECT_EQ(d.text(dlg, "Die Width").toDouble(), width.toDouble());
        EXPECT_TRUE(d.checked(dlg, "Die Center"));
        d.type(dlg, "Die Height", "4800", Qt::Key_Tab);
        d.click(dlg, "Cancel");
    });
    d.menu({"File", "Load", "Die Picture"});
    EXPECT_FALSE(d.isShown("Die Data"));
    EXPECT_EQ(d.state().DieHeight, height);
    EXPECT_EQ(d.state().DieWidth, width);

    d.answerFile(picture);
    d.onDialog("the die size dialog", [&](QWidget *dlg) {
        d.type(dlg, "Die Height", "0", Qt::Key_Tab);
        EXPECT_EQ(d.text(dlg, "Die Height"), "0.000");
        EXPECT_TRUE(red(d, dlg, "Die Height"));
        EXPECT_FALSE(d.enabled(dlg, "OK"));
        // Esc does nothing here.
        d.key(dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg->isVisible());
        d.type(dlg, "Die Height", "4800", Qt::Key_Tab);
        d.type(dlg, "Die Width", "5200", Qt::Key_Tab);
        EXPECT_FALSE(red(d, dlg, "Die Height"));
        // The language file's origin captions show whole.
        for (const char *option : {"Lower Left Corner", "Die Center"}) {
            QWidget *o = d.find(dlg, QString::fromLatin1(option));
            EXPECT_GE(o->width(), o->sizeHint().width()) << option;
        }
        d.click(dlg, "Lower Left Corner");
        EXPECT_TRUE(d.enabled(dlg, "OK"));
        d.screenshot(dlg, "die-data");
        d.click(dlg, "OK");
    });
    d.menu({"File", "Load", "Die Picture"});
    EXPECT_EQ(d.state().DieHeight, "4800.000");
    EXPECT_EQ(d.state().DieWidth, "5200.000");
    EXPECT_FALSE(d.state().Center);
    // With a pin list the dialog's answers are the picture line's (pads made from the pin list
    // in the same step take them), in place of the dialog's own lines.
    const QStringList log = d.runLog();
    const QString line = "FLDP>FileLoadDiePicture=\"" + picture + "\"";
    EXPECT_TRUE(log.contains(line + " DieSize=Cancel")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(line + " DieSize=4800.000:5200.000:LLC")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QRegularExpression("^ID")).isEmpty()) << log.join('\n').toStdString();
    d.screenshot(&d.mainWindow(), "die");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
