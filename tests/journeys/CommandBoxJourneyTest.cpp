#include "support/JourneyDriver.h"

#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

namespace tess::test {
namespace {

using CommandBoxJourney = Journey;

// A line typed and entered runs, is logged and numbered in the history box, and the box
// empties; a line the program refuses beeps, stays in the box and is not logged; Ctrl+Backspace
// empties the box.
TEST_F(CommandBoxJourney, ATypedLineRunsOrIsRefused)
{
    d.start();
    ASSERT_TRUE(d.state().Center);
    d.command("OO>OptionOrigin=LLC");
    EXPECT_FALSE(d.state().Center);
    EXPECT_EQ(d.runLog().last(), "OO>OptionOrigin=LLC");
    const int number = int(d.state().CommandHistory.size()) - 1;
    EXPECT_EQ(d.historyText(), QString::number(number) + ": OO>OptionOrigin=LLC");
    EXPECT_TRUE(d.commandBox()->text().isEmpty());
    EXPECT_TRUE(d.commandBox()->hasFocus());

    d.command("T1");
    EXPECT_EQ(d.mainWindow().outerTabs()->currentIndex(), 0); // the net list
    d.command("T3");
    EXPECT_EQ(d.mainWindow().outerTabs()->currentIndex(), 1);
    EXPECT_EQ(d.mainWindow().toolTabs()->currentIndex(), 1); // the wire-bond tools

    const QStringList before = d.runLog();
    const QString history = d.historyText();
    const int beeps = d.mainWindow().beeps();
    d.command("NOSUCHCODE=1");
    EXPECT_EQ(d.mainWindow().beeps(), beeps + 1);
    EXPECT_EQ(d.commandBox()->text(), "NOSUCHCODE=1");
    EXPECT_EQ(d.runLog(), before);
    EXPECT_EQ(d.historyText(), history);

    d.key(d.commandBox(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(d.commandBox()->text().isEmpty());

    // A typed Save As: the project is written, becomes the open one, and its line replays.
    d.command("FSPA=" + d.work("Typed.prj"));
    EXPECT_TRUE(QFile::exists(d.work("Typed.prj")));
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Typed.prj"));
    EXPECT_EQ(d.runLog().last(), "FSPA>FileSaveProjectAs=" + d.work("Typed.prj"));
    d.screenshot(&d.mainWindow(), "typed");
    d.finishAndReplay();
}

// Up recalls the lines run, newest first, and Down goes back towards the newest and then to an
// empty box; a recalled line runs again with Enter. "!n" runs history line n again; a number
// outside the history is refused.
TEST_F(CommandBoxJourney, HistoryIsRecalledWithTheArrowsAndByNumber)
{
    d.start();
    d.command("OO>OptionOrigin=LLC");
    d.command("OO>OptionOrigin=Center");
    QLineEdit *box = d.commandBox();
    d.key(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "OO>OptionOrigin=Center");
    d.key(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "OO>OptionOrigin=LLC");
    d.key(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), "OO>OptionOrigin=Center");
    d.key(box, Qt::Key_Down);
    EXPECT_TRUE(box->text().isEmpty());

    d.key(box, Qt::Key_Up);
    d.key(box, Qt::Key_Up);
    d.key(box, Qt::Key_Return);
    EXPECT_FALSE(d.state().Center);
    EXPECT_EQ(d.runLog().last(), "OO>OptionOrigin=LLC");

    // "!n": the line numbered n in the history box.
    const auto &h = d.state().CommandHistory;
    const int centre = int(h.size()) - 2;
    ASSERT_EQ(h[size_t(centre)].Command, "OO>OptionOrigin=Center");
    d.command("!" + QString::number(centre));
    EXPECT_TRUE(d.state().Center);
    EXPECT_EQ(d.runLog().last(), "OO>OptionOrigin=Center");

    const QStringList before = d.runLog();
    const int beeps = d.mainWindow().beeps();
    d.command("!999");
    EXPECT_EQ(d.mainWindow().beeps(), beeps + 1);
    EXPECT_EQ(box->text(), "!999");
    EXPECT_EQ(d.runLog(), before);
    d.screenshot(&d.mainWindow(), "recalled");
    d.finishAndReplay();
}

// FKEY5 binds a line to F5 and runs it; F5 runs it again wherever the focus is in the window.
TEST_F(CommandBoxJourney, AFunctionKeyRunsItsLine)
{
    d.start();
    d.command("FKEY5=OO>OptionOrigin=LLC");
    EXPECT_FALSE(d.state().Center);
    EXPECT_TRUE(d.runLog().endsWith("FKey5>FunctionKey=OO>OptionOrigin=LLC"));
    d.command("OO>OptionOrigin=Center");
    ASSERT_TRUE(d.state().Center);
    d.key(d.mainWindow().dieView(), Qt::Key_F5);
    EXPECT_FALSE(d.state().Center);
    EXPECT_EQ(d.runLog().last(), "OO>OptionOrigin=LLC");
    d.key(d.commandBox(), Qt::Key_F5);
    EXPECT_EQ(d.runLog().last(), "OO>OptionOrigin=LLC");
    d.screenshot(&d.mainWindow(), "function-key");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
