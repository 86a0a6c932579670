/*
 * Runs the quick edit, split ring, split/join and step-and-repeat windows on one shared die and
 * checks the pads, ring splits and history lines they leave behind. The fixture fills ProgramState
 * before each test; a test then loads or primes a controller, builds its window on it and acts
 * through clicks, keys and signals. Because controller and test work on the same state, results
 * are read straight from it. The exact history lists also prove that nothing was logged twice.
 */
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"
#include "paddialogs/ui/PadDialogWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A die with pads 1..8 on the left side, two of them selected, and two ring tiers.
struct PadWindows : ::testing::Test {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    // Members are initialised in declaration order, so the state, prompter and view must stay
    // above the Services built from them.
    Services sv{s, prompter, view};

    void SetUp() override
    {
        // The outline spans 2000 by 1000 picture units for a die of 1000 by 500, which agrees with
        // the scale of 2. The positions expected in the tests depend on these numbers together.
        s.DieOutlineSX = s.DieOutlineSY = 1000;
        s.DieOutlineEX = 3000;
        s.DieOutlineEY = 2000;
        s.DieWidth = "1000";
        s.DieHeight = "500";
        s.ScaleX = s.ScaleY = 2;
        for (int i = 1; i <= 8; ++i) {
            DiePad p;
            p.PadName = QString::number(i);
            p.Edge = "L";
            p.Tier = "0";
            p.Typ = i % 2 ? "Signal" : "Power";
            p.X1 = 1000;
            p.X2 = 1040;
            // Pad i sits at index i - 1 and starts at 1000 + 100 * i, so pad 8 covers 1800 to 1840
            // and stays inside the outline's end at 2000.
            p.Y1 = 1000 + 100.f * i;
            p.Y2 = p.Y1 + 40;
            p.recomputeCentre();
            p.Selected = i == 3 || i == 4 ? "Y" : "";
            s.Pads.push_back(p);
        }
        // Two tiers are made active, each with a ring 100 units outside the die outline on every
        // side. Their nets differ, Power for tier 0 and Ground for tier 1.
        for (int t : {0, 1}) {
            s.Tiers[size_t(t)].Active = "Y";
            s.Tiers[size_t(t)].PadRing = "Ring";
            s.Tiers[size_t(t)].Net = t == 0 ? "Power" : "Ground";
            s.Tiers[size_t(t)].RingX1 = s.Tiers[size_t(t)].RingY1 = 900;
            s.Tiers[size_t(t)].RingX2 = 3100;
            s.Tiers[size_t(t)].RingY2 = 2100;
        }
    }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
    // With TESS_SHOTS_DIR set, the window's picture is kept there.
    static void shot(QWidget &w, const char *name)
    {
        // The window is shown and its events are processed even when no directory is set, so a
        // test behaves the same with and without pictures.
        const QByteArray dir = qgetenv("TESS_SHOTS_DIR");
        w.show();
        QApplication::processEvents();
        if (!dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/18-%1.png").arg(QLatin1String(name)));
    }
};

// Sends a press and its release straight to the widget, whatever has the focus. Qt passes a key
// event the widget does not accept on to its parent, which is how a key sent to a box can reach
// the window.
void press(QWidget *w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

} // namespace

TEST_F(PadWindows, QuickEditListsTheSelectionAndItsButtonsAct)
{
    QedController c{sv};
    c.toolTab = [] { return 1; };
    c.load();
    QedWindow w(c, nullptr, 15);
    auto *list = w.findChild<QListWidget *>("PL");
    ASSERT_NE(list, nullptr);
    // The list holds just the selected pads, 3 and 4, so row 1 is pad 4 at index 3.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "4");
    list->setCurrentRow(1);
    auto *pwr = w.findChild<QPushButton *>("Cmd8");
    auto *left = w.findChild<QPushButton *>("Cmd1");
    // Bold marks the buttons that match the current pad: pad 4 is even, hence Power, and lies on
    // edge L.
    EXPECT_TRUE(pwr->font().bold());
    EXPECT_TRUE(left->font().bold());
    EXPECT_TRUE(w.findChild<QPushButton *>("Cmd12")->isEnabled());
    shot(w, "quickedit");
    // The click changes the pad of the current row, and the bold mark leaves the old type without
    // the row being chosen again.
    w.findChild<QPushButton *>("Cmd10")->click();
    EXPECT_EQ(s.Pads[3].Typ, "Signal");
    EXPECT_FALSE(pwr->font().bold());
    // Esc does nothing here and the window stays.
    press(&w, Qt::Key_Escape);
    EXPECT_TRUE(c.loaded);
    w.close();
    EXPECT_FALSE(c.loaded);
    // The click logged the line that replays it.
    EXPECT_EQ(history(), (QStringList{"QEV>QuickEditValue=Signal 3:4", "QECANCEL>QuickEditCancel"}));
}

TEST_F(PadWindows, QuickEditReturnsToItsPlaceAfterAButton)
{
    QedController c{sv};
    c.toolTab = [] { return 1; };
    c.left = 1500;
    c.top = 750;
    c.load();
    QedWindow w(c, nullptr, 15);
    w.show();
    // The controller's place is divided by the 15 given to the window: 1500 / 15 = 100 and 750 /
    // 15 = 50.
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    w.move(300, 200);
    QApplication::processEvents();
    // The button puts the window back at the controller's place, although it was moved to (300,
    // 200) in between.
    w.findChild<QPushButton *>("Cmd10")->click();
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    w.close();
}

TEST_F(PadWindows, SplitRingEditorAddsMovesAndTicks)
{
    SplitRingController c{sv};
    c.load();
    SplitRingWindow w(c, nullptr, 15);
    EXPECT_TRUE(w.findChild<QRadioButton *>("Tir0")->isChecked());
    // The fixture activates tiers 0 and 1 only, so the third tier cannot be chosen.
    EXPECT_FALSE(w.findChild<QRadioButton *>("Tir2")->isEnabled());
    w.findChild<QRadioButton *>("Edge1")->click();
    w.findChild<QPushButton *>("Cmd0")->click();
    // Adding a second split leaves only the new one ticked, so the arrow key below moves that one
    // alone.
    w.findChild<QRadioButton *>("Edge0")->click();
    w.findChild<QPushButton *>("Cmd0")->click();
    auto *list = w.findChild<QListWidget *>("SplitLst");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    // The arrow keys move the ticked split.
    press(&w, Qt::Key_Right);
    // The split starts in the middle of the top edge at 2000. One step of 10 at scale 2 adds 20,
    // giving 2020, and the list shows it from the die's left side: (2020 - 1000) / 2 = 510.
    EXPECT_FLOAT_EQ(s.SplitRings[1].Pos, 2020);
    EXPECT_TRUE(list->item(1)->text().endsWith("X=510.000"));
    shot(w, "splitring");
    // Esc clears the ticks and keeps the window.
    press(&w, Qt::Key_Escape);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(c.loaded);
    w.close();
    EXPECT_EQ(history().last(), "SRECANCEL>SplitRingEditorCancel");
}

// An arrow typed in a value box and a release over the list reach the window once each: one
// step moved, one line logged.
TEST_F(PadWindows, SplitRingEditorTakesAKeyInABoxAndAReleaseOverTheListOnce)
{
    SplitRingController c{sv};
    c.load();
    SplitRingWindow w(c, nullptr, 15);
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before the box asks for it.
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    w.findChild<QPushButton *>("Cmd0")->click(); // a top gap in the middle, ticked
    const float middle = s.SplitRings[0].Pos;
    auto *step = w.findChild<QLineEdit *>("Stp");
    step->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), step);
    // Clearing the history leaves just the lines of the next action, so the comparison catches a
    // second one.
    s.CommandHistory.clear();
    press(step, Qt::Key_Right);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, middle + 10 * s.ScaleX);
    // The box got the focus, so its text is in the precision's format.
    EXPECT_EQ(history().join(" | ").toStdString(), "SREMR>SplitRingEditorMoveRight=10.000");

    auto *list = w.findChild<QListWidget *>("SplitLst");
    // visualItemRect gives viewport coordinates, so the release goes to the list's viewport and
    // not to the list itself.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    s.CommandHistory.clear();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    QApplication::processEvents();
    EXPECT_EQ(history().join(" | ").toStdString(), "SRELS>SplitRingEditorSelectList=All");
    w.close();
}

TEST_F(PadWindows, SplitJoinSplitsTheChosenPad)
{
    SplitJoinController c{sv};
    c.load();
    SplitJoinWindow w(c, nullptr, 15);
    auto *pins = w.findChild<QComboBox *>("PinLst");
    ASSERT_EQ(pins->count(), 8);
    // Entries count from 0, so entry 4 is pad 5. Choosing it through the controller logs nothing,
    // unlike a choice made with the mouse.
    c.SetChosenEntry(4);
    EXPECT_EQ(pins->currentText(), "5");
    auto *count = w.findChild<QLineEdit *>("SegmentCount");
    // QLineEdit::setText sends no textEdited signal, so the controller's field is set along with
    // the box.
    count->setText("3");
    c.SegmentCount = "3";
    w.findChild<QCheckBox *>("Merge")->click();
    w.findChild<QPushButton *>("Cmd0")->click();
    // Pad 5 is replaced by three segments: 8 - 1 + 3 = 10. The chosen entry moves to 5a and the
    // count stays for the next split.
    EXPECT_EQ(s.Pads.size(), 10u);
    EXPECT_EQ(pins->currentText(), "5a");
    EXPECT_EQ(count->text(), "3");
    shot(w, "splitjoin");
    EXPECT_EQ(history(), (QStringList{"SJ>SplitJoin", "SJM>SplitJoinMerge=Yes", "SJS>SplitJoinSplit=5:3:M"}));
}

TEST_F(PadWindows, SplitJoinEntryChosenWithTheMouseIsLogged)
{
    SplitJoinController c{sv};
    c.load();
    SplitJoinWindow w(c, nullptr, 15);
    auto *pins = w.findChild<QComboBox *>("PinLst");
    ASSERT_EQ(pins->count(), 8);
    // QComboBox sends activated for a user's choice and not for setCurrentIndex, so emitting it
    // plays the mouse click on entry 4.
    emit pins->activated(4);
    EXPECT_EQ(c.PinLstText, "5");
    EXPECT_EQ(s.Pads[4].Selected, "Y");
    EXPECT_EQ(history(), (QStringList{"SJ>SplitJoin", "SJCBP>SplitJoinCBP=5"}));
}

TEST_F(PadWindows, StepRepeatBoxesCommitOnceAndOkMakesTheCopies)
{
    StepRepController c{sv};
    int cancels = 0;
    c.commonCancel = [&](bool) { ++cancels; };
    // Index 2 is pad 3, the name the first box shows.
    c.SetSourcePad(2);
    StepRepWindow w(c, nullptr, 15);
    shot(w, "steprepeat");
    auto *x = w.findChild<QLineEdit *>("SnR1");
    auto *steps = w.findChild<QLineEdit *>("SnR3");
    EXPECT_EQ(w.findChild<QLineEdit *>("SnR0")->text(), "3");
    EXPECT_EQ(x->text(), "0.000");
    x->setFocus();
    QApplication::processEvents();
    x->setText("25");
    // setText alone sends no textEdited, so the signal is sent by hand as typing would do.
    emit x->textEdited("25");
    steps->setFocus();
    QApplication::processEvents();
    // Leaving the box commits it: the text is formatted and one line is logged. Without focus
    // events the same step is called directly, so the offset is committed on either path.
    if (QApplication::focusWidget() == steps) {
        EXPECT_EQ(x->text(), "25.000");
        EXPECT_EQ(history(), QStringList{"SRX>StepRepXOffset=25.000"});
    } else {
        c.FocusOut(1); // no window focus on this platform: the box's own step
    }
    c.SnR[3] = "2";
    // Esc reaches the cancel hook once and leaves the window usable, as the OK click after it
    // still makes the copies.
    press(&w, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    w.findChild<QPushButton *>("Cmd2")->click();
    // Two steps add two copies to the eight pads. The first, at index 8, lies 25 * 2 = 50 units
    // right of its source: 1000 + 50 = 1050.
    EXPECT_EQ(s.Pads.size(), 10u);
    EXPECT_FLOAT_EQ(s.Pads[8].X1, 1050);
    EXPECT_FALSE(c.loaded);
    // OK logs its own line and then closes through cancel. Only the last two lines are compared
    // because the offset line before them depends on the focus.
    EXPECT_EQ(history().mid(history().size() - 2), (QStringList{"SROK>StepRepOK", "SRCANCEL>StepRepCancel"}));
}
