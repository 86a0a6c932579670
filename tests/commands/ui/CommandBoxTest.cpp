/*
 * Drives one command box with synthetic key and focus events and checks the controller, the
 * command history and the view hooks after each. The steps share one state and build on each
 * other: Up recalls the line the first Enter logged, and the lone key release finds the text a
 * failed line left behind.
 */
#include "commands/CommandBoxController.h"
#include "commands/CommandInterpreter.h"
#include "commands/ui/CommandBox.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tess;

namespace {
// Sends both halves of a keystroke, as a release without its press runs nothing; sendEvent returns
// only after handling, so checks can follow at once.
void key(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}
void type(QWidget *w, const QString &text)
{
    // A letter's Qt key code is its capital's Unicode value: "u" goes out as 0x55, Key_U, with its
    // text still in lower case.
    for (QChar c : text)
        key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}
} // namespace

TEST(CommandBoxWidget, TypedLineRunsOnEnterAndArrowsRecall)
{
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    CommandInterpreter interp(state, prompter, view);
    registerAllExecutors(interp.registry());
    CommandBoxController controller(interp);
    CommandBox box(controller);

    type(&box, "ud");
    EXPECT_EQ(controller.text(), "ud");
    key(&box, Qt::Key_Return);
    ASSERT_EQ(state.CommandHistory.size(), 1u);
    EXPECT_EQ(state.CommandHistory[0].Command, "UD>Undo");
    EXPECT_EQ(box.text(), "");

    // Recall brings back the logged form, not the typed "ud".
    key(&box, Qt::Key_Up);
    EXPECT_EQ(box.text(), "UD>Undo");
    key(&box, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "");

    QList<int> tabs;
    QObject::connect(&controller, &CommandBoxController::tabRequested, [&](int n) { tabs << n; });
    type(&box, "x");
    key(&box, Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.at(0), 3);
    EXPECT_EQ(box.text(), "");

    type(&box, "nothing");
    key(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "nothing");
    EXPECT_TRUE(view.calls.contains("Beep"));

    // An Enter whose press closed a message box elsewhere comes up in the box: it runs nothing.
    const size_t lines = state.CommandHistory.size();
    // Drops the failed line's beep, which would otherwise fail the check below.
    view.calls.clear();
    QKeyEvent upOnly(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&box, &upOnly);
    EXPECT_EQ(state.CommandHistory.size(), lines);
    EXPECT_FALSE(view.calls.contains("Beep"));
    EXPECT_EQ(box.text(), "nothing");

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&box, &in);
    EXPECT_TRUE(controller.hasFocus());
    EXPECT_NE(state.HistoryIndex[1], 0);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(state.HistoryIndex[1], 0);
}
