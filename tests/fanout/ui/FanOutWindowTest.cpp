/*
 * Tests the fan-out window from two sides: as a widget tree clicked and typed into, and as the
 * window a running application opens from command lines. The fixture tests build a controller on a
 * plain ProgramState, call show(false) before constructing the window on that controller, then
 * compare widgets, controller values and the command history in the state. Changes made to the
 * language tables or the tool-tip switch reach the widgets through Activate() followed by
 * refresh(). The remaining tests start the sample application and send lines to its interpreter,
 * pumping the event queue where the window's work is deferred.
 */
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutController.h"
#include "fanout/ui/FanOutWindow.h"
#include "language/LanguageFile.h"
#include "mainwin/ui/TessalineApp.h"
#include "support/SampleApp.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tess;

namespace {

class FanOutWindowTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on without its run log.
    // The log lives in the temporary folder and goes away with the fixture.
    void SetUp() override { ASSERT_TRUE(CreateRunLog(state, dir.path())); }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &e : state.CommandHistory)
            out << e.Command;
        return out;
    }
    // Matches the exact caption and returns null when none fits. A box must therefore be looked up
    // by the text it shows at that moment, which changes once a language table is applied.
    QCheckBox *box(FanOutWindow &w, const QString &caption)
    {
        for (QCheckBox *b : w.findChildren<QCheckBox *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the state,
    // prompter and view handed over here exist before the controller and outlive it.
    FanOutController controller{Services{state, prompter, view}};
};

TEST_F(FanOutWindowTest, ClicksSetTheControllerAndLogTheirLines)
{
    controller.show(false);
    FanOutWindow w(controller, nullptr, 15);
    w.show();
    QCheckBox *center = box(w, QStringLiteral("Center Groups"));
    QCheckBox *angle = box(w, QStringLiteral("Center Using Wire Angle"));
    ASSERT_TRUE(center && angle);
    EXPECT_TRUE(angle->isEnabled());
    // The box starts checked, so this click switches centring off, and the wire-angle box, which
    // only matters while groups are centred, goes grey with it.
    center->click();
    EXPECT_FALSE(controller.FoOpt[1]);
    EXPECT_FALSE(angle->isEnabled());
    box(w, QStringLiteral("Keep Pin Order"))->click();
    EXPECT_TRUE(controller.Order);

    auto *tor = w.findChild<QLineEdit *>();
    tor->setFocus();
    QApplication::processEvents();
    tor->setText(QStringLiteral("150"));
    // QLineEdit::setText() does not emit textEdited, so the signal is sent by hand to imitate
    // typing. Moving the focus away then ends the edit, and 150 comes back as 100.
    emit tor->textEdited(tor->text());
    center->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tor->text(), QStringLiteral("100"));
    // The list is exact: one line per user action, in order. The disabled wire-angle box adds
    // none, and the overrun is logged once, with the limited 100 and not the typed 150.
    EXPECT_EQ(history(), QStringList({"FOCG>FanOutCenterGroup=No", "FOKP>FanOutKeepPinOrder=Yes",
                                      "FOTO>FanOutTierOverRun=100"}));

    // Execute without a die scale: the run says so and the log box stays empty.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Ecxecute Fanout"))
            b->click();
    // The command is logged even though the run fails. Had no button matched the caption, nothing
    // would be clicked and the last entry would still be the overrun line.
    EXPECT_EQ(history().last(), QStringLiteral("FOEXE>FanOutExecute"));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("Fanout Error"));

    // Optional picture of the window, saved only when TESSALINE_SHOT names a file. It comes after
    // the history checks because its extra click, which turns centring back on, would otherwise
    // upset them.
    const QByteArray shot = qgetenv("TESSALINE_SHOT");
    if (!shot.isEmpty()) {
        controller.FOTxt() = QStringLiteral("Execute Fanout\r\n*\r\nTop Fanout\r\nTop Step Count Group 1 = 14\r\n"
                                            "Top Step Count Group 2 = 12\r\n*\r\nLeft Fanout\r\n"
                                            "Left Step Count Group 1 = 23\r\n");
        center->click();
        loadLanguageFile(QStringLiteral(SOURCE_DIR "/resources/English.ini"), state);
        controller.Activate();
        w.refresh();
        w.grab().save(QString::fromLocal8Bit(shot));
    }
}

TEST_F(FanOutWindowTest, EscCancelsTheToolAndKeepsTheWindow)
{
    int cancels = 0;
    controller.commonCancel = [&](bool) { ++cancels; };
    controller.show(false);
    FanOutWindow w(controller, nullptr, 15);
    w.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so the counter can be read without pumping
    // events.
    QApplication::sendEvent(&w, &esc);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(controller.loaded);
}


// The language tables name the captions and tool tips; a key the file lacks keeps the
// window's own caption, and tool tips switched off empty them.
TEST_F(FanOutWindowTest, CaptionsAndToolTipsFromTheLanguageTables)
{
    // Keys are plain Latin-1, but the shown text goes through fromUtf8 because the German samples
    // hold umlauts.
    auto entry = [](const char *control, const char *index, const char *item, const char *text) {
        return LanguageEntry{QStringLiteral("FanOut"), QLatin1String(control), QLatin1String(index), QString(),
                             QLatin1String(item), QString::fromUtf8(text), QString()};
    };
    // Two entries must have no effect. The FOOPT 7 text is not used as a caption, so that box
    // stays "Accelerate"; the last entry has the control and index of the clear button but another
    // item, so "Clear Fanout" stays.
    state.LabelTable = {entry("FORM", "CAPTION", "FANOUT", "Auffächern"),
                        entry("CMD", "1", "EXECUTE", "Ausführen"),
                        entry("FOOPT", "1", "CENTERGROUP", "Gruppen zentrieren"),
                        entry("FOOPT", "7", "FANOUTACCELERATION", "not a caption"),
                        entry("L", "2", "TIEROVERRUN", "Überlauf"),
                        entry("CMD", "0", "CANCEL", "wrong item")};
    // FOOPT 7 does count here: the same key that is ignored as a caption supplies the tool tip of
    // the Accelerate box.
    state.ToolTipTable = {entry("TOR", "0", "TIEROVERRUN", "Prozent"), entry("L", "0", "EFFORT", "Aufwand"),
                          entry("FOOPT", "7", "FANOUTACCELERATION", "Beschleunigen")};
    state.ToolTip = true;
    controller.show(false);
    FanOutWindow w(controller, nullptr, 15);
    controller.Activate();
    w.refresh();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Auffächern"));
    QStringList buttons;
    for (QPushButton *b : w.findChildren<QPushButton *>())
        buttons << b->text();
    EXPECT_EQ(buttons, QStringList({"Clear Fanout", "Ausführen", "Cancel"}));
    EXPECT_TRUE(box(w, QStringLiteral("Gruppen zentrieren")));
    QCheckBox *accelerate = box(w, QStringLiteral("Accelerate"));
    ASSERT_TRUE(accelerate);
    EXPECT_EQ(accelerate->toolTip(), QStringLiteral("Beschleunigen"));
    EXPECT_EQ(w.findChild<QLineEdit *>()->toolTip(), QStringLiteral("Prozent"));
    EXPECT_EQ(w.findChild<QSlider *>()->toolTip(), QStringLiteral("Aufwand"));
    bool overrunLabel = false;
    for (QLabel *l : w.findChildren<QLabel *>())
        overrunLabel = overrunLabel || l->text() == QStringLiteral("Überlauf");
    EXPECT_TRUE(overrunLabel);

    // The window stays the same, so the accelerate pointer found earlier is still valid; only the
    // tips are emptied.
    state.ToolTip = false;
    controller.Activate();
    w.refresh();
    EXPECT_TRUE(accelerate->toolTip().isEmpty());
    EXPECT_TRUE(w.findChild<QLineEdit *>()->toolTip().isEmpty());
}

// Closing a tool window by command and opening the Fan Out window after it, as a script does:
// the new window's activation runs once Qt's activation is over, so the closed window, deleted
// meanwhile, is never read.
TEST(FanOutWindowByCommand, OpensAfterAToolWindowWasClosed)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    // Covers reopening straight after a cancel and reopening after another tool was opened and
    // closed. Events are pumped after every line so that deferred activations and deletions run
    // between commands.
    for (const char *line : {"FO", "FOCANCEL", "FO", "FOCLEAR", "AS", "ASCANCEL", "FO", "FOCANCEL"}) {
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
        QApplication::processEvents();
    }
    EXPECT_FALSE(app.controller.fanOut().loaded);
}

// Lines typed in the command box show in the open window at once, and a window opened again
// starts with an empty log box.
TEST(FanOutWindowByCommand, CommandsShowInTheOpenWindow)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    // Looks among the visible top-level windows, since the application owns the window. The cast
    // on the last return is needed because a lambda's returns must all deduce the same type, which
    // a bare nullptr would break.
    auto window = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<FanOutWindow *>(w); f && f->isVisible())
                return f;
        return static_cast<FanOutWindow *>(nullptr);
    };
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("FO=1")));
    QApplication::processEvents();
    FanOutWindow *w = window();
    ASSERT_TRUE(w);
    // No events are pumped between these commands and the checks below, so the widgets must be
    // updated before ExecuteCommand() returns.
    for (const char *line : {"FOE=3", "FOTO=10", "FOCB=No", "FOS"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    EXPECT_EQ(w->findChild<QSlider *>()->value(), 3);
    EXPECT_EQ(w->findChild<QLineEdit *>()->text(), QStringLiteral("10"));
    QCheckBox *clearBefore = nullptr;
    for (QCheckBox *b : w->findChildren<QCheckBox *>())
        if (b->text().startsWith(QStringLiteral("Clear Fan")))
            clearBefore = b;
    ASSERT_TRUE(clearBefore);
    EXPECT_FALSE(clearBefore->isChecked());

    // Plants text directly in the log, so the check does not depend on a real run. Cancelling and
    // reopening must then leave it empty.
    app.controller.fanOut().FOTxt() = QStringLiteral("an old run\r\n");
    for (const char *line : {"FOCANCEL", "FO"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    QApplication::processEvents();
    EXPECT_TRUE(app.controller.fanOut().FOTxt().isEmpty());
}

} // namespace
