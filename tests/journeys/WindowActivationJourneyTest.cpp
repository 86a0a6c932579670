// Which window the keyboard goes to as the window system sees it: a tool window opened by a
// menu item or a command is the active window, the main window is again once the tool window
// closes, and a tool window whose run ends in a message is in front again when the message
// is answered.
#include "support/ToolWindowWays.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace tess::test {
namespace {

using WindowActivationJourney = Journey;

// Waits (only a fault reaches the journeys' bound) until `w` is the active window for Qt and the window system alike.
bool becomesActive(QWidget *w)
{
    return JourneyDriver::eventually(
        [w] {
            return w && w->isVisible() && QApplication::activeWindow() == w && w->windowHandle()
                   && QGuiApplication::focusWindow() == w->windowHandle();
        });
}

QString activeName()
{
    QWidget *a = QApplication::activeWindow();
    return a ? a->objectName() + QStringLiteral(" \"") + a->windowTitle() + QLatin1Char('"') : QStringLiteral("none");
}

// Every tool window by its menu item or command, and those that have both by their command too.
std::vector<ToolWindowWay> ways()
{
    std::vector<ToolWindowWay> out = toolWindowWays();
    out.push_back({"Attach", byCommand("DA"), "Cancel"});
    out.push_back({"SplitRing", byCommand("SRE")});
    out.push_back({"Qed", byCommand("QE")});
    return out;
}

// Each tool window, opened from the main window by its menu item or its command, takes the
// keyboard; closed by its Cancel button or its close box, it hands it back to the main window.
TEST_F(WindowActivationJourney, ToolWindowsTakeTheKeyboardAndHandItBack)
{
    d.start();
    ASSERT_TRUE(becomesActive(&d.mainWindow())) << "at the start the active window is " << activeName().toStdString();
    for (const ToolWindowWay &way : ways()) {
        if (way.modal)
            continue; // below
        SCOPED_TRACE(way.form);
        way.open(d);
        QWidget *w = d.window(way.form);
        EXPECT_TRUE(becomesActive(w)) << "opened, the active window is " << activeName().toStdString();
        closeToolWindow(d, way, w);
        ASSERT_FALSE(d.isShown(way.form));
        EXPECT_TRUE(becomesActive(&d.mainWindow()))
            << "closed, the active window is " << activeName().toStdString();
    }
    // The automatic renumbering's window is modal: it too takes the keyboard and hands it back.
    d.clickTab(nullptr, "Die");
    d.onDialog("the Auto Renumber window", [this](QWidget *w) {
        EXPECT_TRUE(becomesActive(w)) << "opened, the active window is " << activeName().toStdString();
        d.closeWindow(w);
    });
    d.menu({"Tools", "Renumber Pads", "Auto"});
    d.expectDialogsAnswered();
    EXPECT_TRUE(becomesActive(&d.mainWindow())) << "closed, the active window is " << activeName().toStdString();
    d.finishAndReplay();
}

// A fan-out that halts on a bond pad beyond its tier's boundary says so in a message; once it
// is answered the Fan Out window is in front and active again, with the lines its run wrote.
TEST_F(WindowActivationJourney, FanOutWindowInFrontAfterAHalt)
{
    d.start();
    for (int t = 1; t <= 2; ++t)
        for (const QString &line : {QStringLiteral("FOTA=%1 Yes"), QStringLiteral("FOTST=%1 Ring"),
                                    QStringLiteral("FOPO=%1 Angle"), QStringLiteral("FOPE=%1 Round"),
                                    QStringLiteral("FOPW=%1 60"), QStringLiteral("FOPH=%1 120"),
                                    QStringLiteral("FOWW=%1 25"), QStringLiteral("FOW2W=%1 10"),
                                    QStringLiteral("FOW2P=%1 10"), QStringLiteral("FOP2P=%1 15"),
                                    QStringLiteral("FOMWL=%1 2500"), QStringLiteral("FOMWA=%1 45")})
            d.command(line.arg(t));
    // Ground pads that must keep 600 microns apart do not fit on their tier.
    for (const char *line : {"FOTT=1 Ground", "FOTD=1 300", "FOTT=2 Power", "FOTD=2 500", "AS", "ASN", "ASA=No",
                             "ASM=(0:1) VSS", "ASM=(0:2) VDD", "ASM=(0:2) V33", "ASAPPLY", "ASCANCEL", "WBPSA",
                             "FOP2P=1 600"})
        d.command(QString::fromLatin1(line));

    d.key(d.commandBox(), Qt::Key_F, Qt::ControlModifier);
    QWidget *fo = d.window("FanOut");
    ASSERT_TRUE(becomesActive(fo)) << "opened, the active window is " << activeName().toStdString();
    d.type(fo, "TOR", "0", Qt::Key_Tab);
    d.answerMessage("outside tier boundary");
    d.click(fo, "Execute");
    d.expectDialogsAnswered();
    EXPECT_TRUE(d.isShown("FanOut"));
    EXPECT_TRUE(becomesActive(fo)) << "after the message the active window is " << activeName().toStdString();
    EXPECT_TRUE(d.text(fo, "FOTxt").contains(QStringLiteral("Execute Fanout")));
    EXPECT_FALSE(QFile::exists(d.work("Chip328_FanOutStatistics.doc")));
    d.click(fo, "Cancel");
    EXPECT_TRUE(becomesActive(&d.mainWindow())) << "closed, the active window is " << activeName().toStdString();
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
