/*
 * Runs the fan-out commands against a window controller and compares its controls with the command
 * history. A command line goes through the interpreter to the controller found in its context,
 * which changes a control and logs the line in a normalized form. The window's own mouse and focus
 * handlers write to the same history, so lines logged by clicks can be run again as commands.
 * Refused commands must leave no line behind.
 */
#include "CommandFixture.h"

#include "fanout/FanOutController.h"

namespace tess::test {

namespace {

class FanOutCommands : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // Commands reach the controller through this pointer, so it must be set before the first
        // run; providing another one later redirects them.
        interp.context().provide<FanOutController>(&fo);
    }
    FanOutController fo{Services{state, prompter, view}};
};

TEST_F(FanOutCommands, EffortAndTierOverRun)
{
    // Effort takes a whole number, and 11 is already too high. Only the first word counts, so "7
    // 8" sets 7, and a missing value sets 0, which the log then spells out.
    EXPECT_FALSE(run(QStringLiteral("FOE=11")));
    EXPECT_FALSE(run(QStringLiteral("FOE=2.5")));
    EXPECT_TRUE(run(QStringLiteral("FOE=7 8")));
    EXPECT_EQ(fo.Effort, 7);
    EXPECT_TRUE(run(QStringLiteral("FOE")));
    EXPECT_EQ(fo.Effort, 0);
    EXPECT_FALSE(run(QStringLiteral("FOTO=-1")));
    EXPECT_FALSE(run(QStringLiteral("FOTO=100.5"))); // the window's box holds it to 0..100
    EXPECT_FALSE(run(QStringLiteral("FOTO=99999999999")));
    EXPECT_TRUE(run(QStringLiteral("FOTO=12.5")));
    EXPECT_EQ(fo.TOR, QStringLiteral("12.5"));
    // Without a value the tier over-run becomes empty text, not zero, and the logged line ends at
    // the equals sign.
    EXPECT_TRUE(run(QStringLiteral("FOTO")));
    EXPECT_EQ(fo.TOR, QString());
    EXPECT_EQ(history(), QStringList({"FOE>FanOutEffort=7", "FOE>FanOutEffort=0", "FOTO>FanOutTierOverRun=12.5",
                                      "FOTO>FanOutTierOverRun="}));
}

TEST_F(FanOutCommands, CheckBoxes)
{
    // Cleared first, so that the bare command can be seen to set it: a missing value means yes
    // here.
    fo.FoOpt[0] = false;
    EXPECT_TRUE(run(QStringLiteral("FOCB")));
    EXPECT_TRUE(fo.FoOpt[0]);
    EXPECT_TRUE(run(QStringLiteral("FOCG=No")));
    EXPECT_FALSE(fo.FoOpt[1]);
    // The center angle box follows the center group option: turning the group off disables it.
    EXPECT_FALSE(fo.centerAngleEnabled);
    EXPECT_TRUE(run(QStringLiteral("FOKP=yes")));
    EXPECT_TRUE(fo.Order);
    EXPECT_TRUE(run(QStringLiteral("FOKE=N")));
    EXPECT_FALSE(fo.Edgs);
    EXPECT_FALSE(run(QStringLiteral("FOAC=Maybe")));
    EXPECT_TRUE(run(QStringLiteral("FOB=No")));
    EXPECT_EQ(history(), QStringList({"FOCB>FanOutClearBefore=Yes", "FOCG>FanOutCenterGroup=No",
                                      "FOKP>FanOutKeepPinOrder=Yes", "FOKE>FanOutKeepEdges=No",
                                      "FOB>FanOutBottom=No"}));
}

// What the window logs for a user's clicks replays to the same controls.
TEST_F(FanOutCommands, WindowLinesReplayToTheSameControls)
{
    // The mouse handlers log the control as it stands, so each value is set before its handler is
    // called, as a real click would have done.
    fo.FoOpt[3] = false;
    fo.FoOptMouseUp(3);
    fo.FoOpt[1] = false;
    // The click handler and the mouse-up handler run for the same click, yet the pair logs one
    // line.
    fo.HandleFanOutOptionClick(1);
    fo.FoOptMouseUp(1);
    fo.Opt = 1;
    fo.OptMouseUp(1);
    fo.Order = true;
    fo.OrderMouseUp();
    fo.Effort = 9;
    fo.EffortMouseUp();
    // Focus must be gained before the edit, since leaving the box logs only a changed text. The
    // 150 is cut to 100 before logging, so the line holds a value the command accepts.
    fo.TORGotFocus();
    fo.TOR = QStringLiteral("150");
    fo.TORLostFocus();
    EXPECT_EQ(fo.TOR, QStringLiteral("100"));
    fo.TORGotFocus();
    fo.TORLostFocus(); // unchanged: nothing logged
    const QStringList lines = history();
    EXPECT_EQ(lines, QStringList({"FOL>FanOutLeft=No", "FOCG>FanOutCenterGroup=No", "FOS>FanOutSelected",
                                  "FOKP>FanOutKeepPinOrder=Yes", "FOE>FanOutEffort=9",
                                  "FOTO>FanOutTierOverRun=100"}));

    // A new controller starts from its own defaults, so matching controls can come only from the
    // replayed lines.
    FanOutController fresh{Services{state, prompter, view}};
    interp.context().provide<FanOutController>(&fresh);
    for (const QString &l : lines)
        EXPECT_TRUE(run(l)) << qPrintable(l);
    EXPECT_EQ(fresh.FoOpt, fo.FoOpt);
    EXPECT_EQ(fresh.centerAngleEnabled, fo.centerAngleEnabled);
    EXPECT_EQ(fresh.Opt, fo.Opt);
    EXPECT_EQ(fresh.Order, fo.Order);
    EXPECT_EQ(fresh.Effort, fo.Effort);
    EXPECT_EQ(fresh.TOR, fo.TOR);
}

TEST_F(FanOutCommands, ButtonsLogThroughTheWindow)
{
    EXPECT_TRUE(run(QStringLiteral("FOA")));
    // The command succeeds and is logged even though the run ends in an error message.
    EXPECT_TRUE(run(QStringLiteral("FOEXE")));
    ASSERT_FALSE(prompter.shown.empty()); // no scale: the run says so
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("Fanout Error"));
    EXPECT_TRUE(run(QStringLiteral("FOCANCEL")));
    EXPECT_FALSE(fo.loaded);
    EXPECT_EQ(history(), QStringList({"FOA>FanOutAll", "FOEXE>FanOutExecute", "FOCANCEL>FanOutCancel"}));
}

// Cancel on a window that is not open closes nothing: it logs its line and leaves the options
// as the last close left them (loaded afresh, the window's starting boxes would have
// turned Keep Pin Order and Keep Edges off).
TEST_F(FanOutCommands, CancelOnAClosedWindowLeavesTheOptions)
{
    EXPECT_TRUE(run(QStringLiteral("FOKP=Yes")));
    EXPECT_TRUE(run(QStringLiteral("FOKE=Yes")));
    // Closing the window logs a cancel line itself, which is why the history ends with two of
    // them: this one and the command's.
    fo.close();
    ASSERT_TRUE(state.FoKeepPinOrder);
    ASSERT_TRUE(state.FoKeepEdges);
    EXPECT_TRUE(run(QStringLiteral("FOCANCEL")));
    EXPECT_FALSE(fo.loaded);
    EXPECT_TRUE(state.FoKeepPinOrder);
    EXPECT_TRUE(state.FoKeepEdges);
    EXPECT_EQ(history(), QStringList({"FOKP>FanOutKeepPinOrder=Yes", "FOKE>FanOutKeepEdges=Yes",
                                      "FOCANCEL>FanOutCancel", "FOCANCEL>FanOutCancel"}));
}

} // namespace

} // namespace tess::test
