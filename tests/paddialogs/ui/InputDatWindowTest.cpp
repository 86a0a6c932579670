/*
 * Drives the die size window through its real child widgets, found by object name, and checks what
 * reaches ProgramState, the controller and the command history. Each test bundles the state, a
 * prompter and view hooks into Services, loads the controller and only then builds the window on
 * it. Values go in as synthetic key events and button clicks, so the window's own handlers carry
 * them to the controller.
 */
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "paddialogs/InputDatController.h"
#include "paddialogs/ui/InputDatWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Each character is a key press with key code 0; the line edit inserts the text the event carries,
// so no key mapping is needed.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST(InputDatWindow, FollowsTheControllerAndStoresTheSizeOnOk)
{
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};
    InputDatController c{sv};
    c.Load();
    InputDatWindow w(c);
    auto *ok = w.findChild<QPushButton *>("Cmd0");
    auto *height = w.findChild<QLineEdit *>("T0");
    auto *width = w.findChild<QLineEdit *>("T1");
    auto *llc = w.findChild<QRadioButton *>("Org0");
    auto *l0 = w.findChild<QLabel *>("L0");
    ASSERT_TRUE(ok && height && width && llc && l0);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(l0->palette().color(QPalette::Window), QColor(255, 0, 0));

    type(height, "2500");
    type(width, "3000");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_NE(l0->palette().color(QPalette::Window), QColor(255, 0, 0));
    llc->click();
    EXPECT_FALSE(s.Center);
    // OK stores the text as typed, with T0 as the height and T1 as the width, and then leaves
    // through the cancel path: the last history line is the cancel command.
    ok->click();
    EXPECT_EQ(s.DieHeight.toStdString(), "2500");
    EXPECT_EQ(s.DieWidth.toStdString(), "3000");
    EXPECT_FALSE(c.Loaded);
    ASSERT_FALSE(s.CommandHistory.empty());
    EXPECT_EQ(s.CommandHistory.back().Command.toStdString(), "IDCANCEL>InputDataCancel");
}

// The language file's longer origin captions show whole, side by side, inside the window.
TEST(InputDatWindow, LongOriginCaptionsShowWhole)
{
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};
    InputDatController c{sv};
    c.Load();
    // The captions go in after Load and before the window is built, so its first layout already
    // has to fit the long text.
    c.OrgCaption = {QStringLiteral("Lower Left Corner"), QStringLiteral("Die Center")};
    InputDatWindow w(c);
    auto *llc = w.findChild<QRadioButton *>("Org0");
    auto *centre = w.findChild<QRadioButton *>("Org1");
    ASSERT_TRUE(llc && centre);
    EXPECT_EQ(llc->text(), "Lower Left Corner");
    EXPECT_GE(llc->width(), llc->sizeHint().width());
    EXPECT_GE(centre->width(), centre->sizeHint().width());
    // QRect::right() is x + width - 1, so a button at x 10 that is 100 wide ends at 109.
    EXPECT_LE(llc->geometry().right(), centre->x());
    EXPECT_LE(centre->geometry().right(), w.width());
}
