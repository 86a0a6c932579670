// The Die Attach Pad window as a person drives it: a hatched pad with its rows, columns and
// line width, a side ring with its Ortho choice, Apply and OK; a value that is no number;
// Cancel, which keeps the settings as they were, and Esc.
#include "support/JourneyDriver.h"

#include <QApplication>

namespace tess::test {
namespace {

using DieAttachJourney = Journey;

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

TEST_F(DieAttachJourney, AHatchedPadWithASideRingIsApplied)
{
    d.start();
    d.menu({"Tools", "Die Attach"});
    QWidget *da = d.window("Attach");
    d.moveWindow(da);
    EXPECT_EQ(da->windowTitle(), QStringLiteral("Die Attach Pad"));
    // Rows and columns belong to a hatch: they open with it.
    EXPECT_FALSE(d.enabled(da, "V(0)"));
    d.click(da, "Hatch");
    EXPECT_TRUE(d.enabled(da, "V(0)"));
    d.type(da, "V(0)", "4");
    EXPECT_EQ(focused(), QStringLiteral("V(1)")); // Enter walks on to the columns
    d.type(da, "V(1)", "5", Qt::Key_Tab);
    d.type(da, "Line Width", "50", Qt::Key_Tab);
    EXPECT_EQ(d.text(da, "Line Width"), QStringLiteral("50.000"));
    d.type(da, "Margin", "150", Qt::Key_Tab); // the pad reaches beyond the die
    d.click(da, "Side");
    d.click(da, "Ortho Attach to Side");
    // Nothing reaches the design before Apply.
    EXPECT_EQ(d.state().DieAttachStyle, QStringLiteral("None"));
    d.click(da, "Apply");
    EXPECT_EQ(d.state().DieAttachStyle, QStringLiteral("Hatch"));
    EXPECT_EQ(d.state().DieAttachGrid[0], 4);
    EXPECT_EQ(d.state().DieAttachGrid[1], 5);
    EXPECT_FLOAT_EQ(d.state().DieAttachStyleWidth, 50);
    EXPECT_FLOAT_EQ(d.state().DieAttachStyleMargin, 150);
    EXPECT_EQ(d.state().DieAttachRing, QStringLiteral("Side"));
    EXPECT_TRUE(d.state().DieAttachOrtho);
    d.screenshot(da, "hatch-side");

    // A count that is no number reads as 0.
    d.type(da, "Count", "many", Qt::Key_Tab);
    EXPECT_EQ(d.text(da, "Count"), QStringLiteral("0"));
    d.click(da, "OK");
    EXPECT_FALSE(d.isShown("Attach"));
    EXPECT_EQ(d.state().DieAttachRingCount, 0);
    const QStringList log = d.runLog();
    for (const char *line : {"DA>DieAttach", "DASH>DieAttachStyleHatch", "DASR>DieAttachStyleRows=4",
                             "DASC>DieAttachStyleCols=5", "DAAPPLY>DieAttachApply", "DAOK>DieAttachOK"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    d.screenshot(&d.mainWindow(), "die-view");
    d.finishAndReplay();
}

// The precision changed from the menu while the window is open: every box shows the new one
// at once, so what OK takes does not hang on which boxes the focus passed through.
TEST_F(DieAttachJourney, APrecisionChangeShowsEveryBoxInTheNewPrecision)
{
    d.start();
    d.menu({"Tools", "Die Attach"});
    QWidget *da = d.window("Attach");
    d.moveWindow(da);
    d.click(da, "Solid");
    d.type(da, "Margin", "29.51", Qt::Key_Tab);
    EXPECT_EQ(d.text(da, "Margin"), QStringLiteral("29.510"));
    d.menu({"Options", "Precision", "0.0"});
    EXPECT_EQ(d.text(da, "Margin"), QStringLiteral("29.5"));
    EXPECT_EQ(d.text(da, "Line Width"), QStringLiteral("0.0"));
    d.menu({"Options", "Precision", "0.000"});
    EXPECT_EQ(d.text(da, "Margin"), QStringLiteral("29.500"));
    d.screenshot(da, "precision");
    d.click(da, "OK");
    EXPECT_FLOAT_EQ(d.state().DieAttachStyleMargin, 29.5f);
    d.finishAndReplay();
}

// A ring width and count of 0 are what the settings start with: typed, they are taken and
// replay. A negative count is refused in the box with a message, and no line is logged.
TEST_F(DieAttachJourney, ZeroIsTakenAndANegativeCountRefused)
{
    d.start();
    d.menu({"Tools", "Die Attach"});
    QWidget *da = d.window("Attach");
    d.moveWindow(da);
    d.click(da, "Both");
    d.type(da, "Ring Width", "25", Qt::Key_Tab);
    d.type(da, "Count", "3", Qt::Key_Tab);
    d.click(da, "Apply");
    EXPECT_EQ(d.state().DieAttachRingCount, 3);
    d.onDialog("the message on a negative count", [&](QWidget *dlg) {
        EXPECT_TRUE(JourneyDriver::dialogText(dlg).contains("The ring count must not be negative."));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Die Attach Pad"));
        d.screenshot(dlg, "negative-count");
        d.click(dlg, "OK");
    });
    d.type(da, "Count", "-2", Qt::Key_Tab);
    d.expectDialogsAnswered();
    EXPECT_EQ(d.text(da, "Count"), QStringLiteral("3"));
    EXPECT_FALSE(d.runLog().join('\n').contains("DARCNT>DieAttachRingCount=-")) << d.runLog().join('\n').toStdString();
    d.type(da, "Ring Width", "0", Qt::Key_Tab);
    d.type(da, "Count", "0", Qt::Key_Tab);
    d.click(da, "OK");
    EXPECT_FLOAT_EQ(d.state().DieAttachRingWidth, 0);
    EXPECT_EQ(d.state().DieAttachRingCount, 0);
    const QStringList log = d.runLog();
    EXPECT_TRUE(log.contains(QStringLiteral("DARW>DieAttachRingWidth=0.000"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("DARCNT>DieAttachRingCount=0"))) << log.join('\n').toStdString();
    d.finishAndReplay();
}

TEST_F(DieAttachJourney, CancelKeepsTheSettingsAndEscKeepsTheWindow)
{
    d.start();
    d.menu({"Tools", "Die Attach"});
    QWidget *da = d.window("Attach");
    d.moveWindow(da);
    d.click(da, "Solid");
    d.type(da, "Margin", "25", Qt::Key_Tab);
    d.key(da, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("Attach"));
    d.click(da, "Cancel");
    EXPECT_FALSE(d.isShown("Attach"));
    EXPECT_EQ(d.state().DieAttachStyle, QStringLiteral("None"));
    EXPECT_FLOAT_EQ(d.state().DieAttachStyleMargin, 0);
    EXPECT_EQ(d.runLog().last(), QStringLiteral("DACANCEL>DieAttachCancel"));
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
