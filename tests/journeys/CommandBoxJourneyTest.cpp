#include "e2e/ScriptRun.h"
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The binding in the form that replays without running its line again, then the line's own.
    EXPECT_EQ(d.runLog().mid(d.runLog().size() - 2),
              (QStringList{"FKey5>FunctionKeyBound=OO>OptionOrigin=LLC", "OO>OptionOrigin=LLC"}));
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

// A key bound to a key bound to a script whose names are relative to the folder the program
// runs in, typed and then pressed: what the script did is logged by the whole paths it named,
// so the log replays to the same files from the work folder, where those names name nothing.
TEST_F(CommandBoxJourney, AKeyBoundToAScriptReplaysFromAnotherFolder)
{
    d.start();
    const QDir work(d.work());
    const QString rel = work.dirName();
    d.addWorkFile("inner.vud", QStringLiteral("FEKLDA=./%1/inner_k\r\nOO=LLC\r\nFSPA=%1/inner_c\r\n").arg(rel).toUtf8());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(work.absolutePath()).path()));
    d.command("FKEY5=FKEY6=RUN=" + rel + "/inner");
    d.command("OO=C");
    d.key(d.mainWindow().dieView(), Qt::Key_F5);
    QDir::setCurrent(before);

    EXPECT_FALSE(d.state().Center);
    EXPECT_EQ(d.state().FKeys[3], "FKEY6=RUN=" + d.work("inner"));
    const QStringList log = d.runLog();
    EXPECT_EQ(log.count("FSPA>FileSaveProjectAs=" + d.work("inner_c.prj")), 2);
    EXPECT_EQ(log.count("FEKLDA>FileExportKLDAs=" + d.work("inner_k.kld")), 2);
    // The pressed key's line binds F6 again before the script's lines.
    const qsizetype bound = log.lastIndexOf("FKey6>FunctionKeyBound=RUN=" + d.work("inner"));
    ASSERT_GE(bound, 0);
    EXPECT_EQ(log.value(bound + 1), "*Run .vud File inner.vud");
    EXPECT_EQ(log.last(), "*End Run .vud File");
    d.screenshot(&d.mainWindow(), "key-script");
    d.compareAfterReplay({QStringLiteral("inner_k.kld")});
    d.finishAndReplay();
}

// A key bound to a line that asks in a dialog: the line the answer gave is logged after the
// binding, so the replay writes the file the person chose, with the key it was saved with.
TEST_F(CommandBoxJourney, AKeyBoundToALineThatAsksLogsTheAnswer)
{
    d.start();
    d.answerFile(d.work("Keyed.prj"));
    d.command("FKEY5=FSPA");
    d.expectDialogsAnswered();
    EXPECT_TRUE(QFile::exists(d.work("Keyed.prj")));
    EXPECT_TRUE(QString::fromLatin1(e2e::readBytes(d.work("Keyed.prj"))).contains("FKey5=FSPA\r\n"));
    const QStringList log = d.runLog();
    const qsizetype bound = log.indexOf("FKey5>FunctionKeyBound=FSPA");
    ASSERT_GE(bound, 0);
    EXPECT_EQ(log.value(bound + 1), "FSPA>FileSaveProjectAs=" + d.work("Keyed.prj"));
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
