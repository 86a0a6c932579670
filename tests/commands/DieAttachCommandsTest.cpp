/*
 * Drives the die attach window's controller in two ways, through command lines and through its own
 * focus, key and button handlers, and checks that both lead to the same settings and log lines.
 * Values wait as text in the controller's boxes and reach the program state only on Apply or OK.
 * Leaving a box is what checks, formats and logs its value, so the tests set the focus, change the
 * text and then move the focus away. Logged lines are run again to show that the log replays.
 */
#include "CommandFixture.h"

#include "dieattach/AttachController.h"

namespace tess::test {

namespace {

// Gives the interpreter's context the controller that the die attach commands work on. It shares
// state, prompter and view with the interpreter, so a test can mix commands with direct calls and
// find all the results in one history.
class DieAttachCommands : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        interp.context().provide<AttachController>(&attach);
    }
    AttachController attach{Services{state, prompter, view}};
};

const QStringList kSession = {"DASH", "DASR=3", "DASC=2", "DASW=10", "DAM=-20", "DARB", "DARW=4", "DARCNT=2",
                              "DAO=Yes", "DAOK"};

} // namespace

TEST_F(DieAttachCommands, ASessionIsLoggedStoredAndReplaysToTheSameSettings)
{
    for (const QString &l : kSession)
        ASSERT_TRUE(run(l)) << l.toStdString();
    const QStringList logged = history();
    // Ten typed lines become twelve logged ones, because DAOK logs an apply, an OK and a cancel
    // line. Short codes gain their long names, and widths and the margin gain three decimals,
    // while counts stay whole.
    EXPECT_EQ(logged, (QStringList{"DASH>DieAttachStyleHatch", "DASR>DieAttachStyleRows=3",
                                   "DASC>DieAttachStyleCols=2", "DASW>DieAttachStyleWidth=10.000",
                                   "DAM>DieAttachMargin=-20.000", "DARB>DieAttachRingBoth",
                                   "DARW>DieAttachRingWidth=4.000", "DARCNT>DieAttachRingCount=2",
                                   "DAO>DieAttachOrtho=Yes", "DAAPPLY>DieAttachApply", "DAOK>DieAttachOK",
                                   "DACANCEL>DieAttachCancel"}));
    EXPECT_EQ(state.DieAttachStyle, "Hatch");
    EXPECT_EQ(state.DieAttachGrid, (std::array<int, 2>{3, 2}));
    EXPECT_FLOAT_EQ(state.DieAttachStyleWidth, 10);
    EXPECT_FLOAT_EQ(state.DieAttachStyleMargin, -20);
    EXPECT_EQ(state.DieAttachRing, "Both");
    EXPECT_FLOAT_EQ(state.DieAttachRingWidth, 4);
    EXPECT_EQ(state.DieAttachRingCount, 2);
    EXPECT_TRUE(state.DieAttachOrtho);
    EXPECT_FALSE(attach.loaded);
    EXPECT_EQ(view.calls.count(QStringLiteral("DrawBackgroundLayer")), 1);

    // The logged lines, replayed on a fresh start and then again, give the same settings:
    // the Ortho choice too.
    ProgramState fresh;
    ScriptedPrompter p;
    CountingViewHooks v;
    CommandInterpreter again{fresh, p, v};
    registerAllExecutors(again.registry());
    again.scriptEventIntervalMs = 0;
    AttachController a2{Services{fresh, p, v}};
    again.context().provide<AttachController>(&a2);
    // The second round starts from the settings the first one stored. A line that flipped a choice
    // instead of setting it would pass once and fail here: Ortho would go to Yes and then back to
    // No.
    for (int round = 0; round < 2; ++round)
        for (const QString &l : logged)
            ASSERT_TRUE(again.ExecuteCommand(l)) << l.toStdString();
    EXPECT_EQ(fresh.DieAttachStyle, "Hatch");
    EXPECT_EQ(fresh.DieAttachGrid, state.DieAttachGrid);
    EXPECT_FLOAT_EQ(fresh.DieAttachStyleMargin, -20);
    EXPECT_EQ(fresh.DieAttachRingCount, 2);
    EXPECT_TRUE(fresh.DieAttachOrtho);
}

TEST_F(DieAttachCommands, ArgumentsOutsideTheirRangeFail)
{
    // Covers fractions and negatives for counts, negative widths, a missing value, two values for
    // one box and text that is no number. The empty history below shows that a refused line is not
    // logged either.
    for (const char *bad : {"DASR=2.5", "DASR=-1", "DASR", "DASR=1 2", "DARW=-0.5", "DASW=-3", "DARCNT=-1",
                            "DARCNT=1.5", "DAO", "DAM=abc"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(run(QStringLiteral("DAM=-20")));
    EXPECT_EQ(attach.V[3], "-20.000");
    // X turns Ortho on just as Yes does, and "no" in small letters turns it off.
    EXPECT_TRUE(run(QStringLiteral("DAO=X")));
    EXPECT_TRUE(attach.Ortho);
    EXPECT_TRUE(run(QStringLiteral("DAO=no")));
    EXPECT_FALSE(attach.Ortho);
}

// 0 is the settings' own start value and a ring count of 0 connects nothing: the commands
// take it, and the lines the window logs for it replay.
TEST_F(DieAttachCommands, ZeroWidthsAndCountAreTakenAndStored)
{
    // Values above zero are applied first, so the zeros found after DAOK must have been stored by
    // it and cannot be left over from a fresh state.
    for (const char *line : {"DASH", "DASW=5", "DARB", "DARW=4", "DARCNT=2", "DAAPPLY", "DASW=0", "DARW=0",
                             "DARCNT=0", "DASR=0", "DAOK"})
        ASSERT_TRUE(run(QString::fromLatin1(line))) << line;
    EXPECT_FLOAT_EQ(state.DieAttachStyleWidth, 0);
    EXPECT_FLOAT_EQ(state.DieAttachRingWidth, 0);
    EXPECT_EQ(state.DieAttachRingCount, 0);
    for (const char *line : {"DASW>DieAttachStyleWidth=0.000", "DARW>DieAttachRingWidth=0.000",
                             "DARCNT>DieAttachRingCount=0"})
        EXPECT_TRUE(history().contains(QString::fromLatin1(line))) << line;
    // history() returns a list of its own, so the lines that these runs add to the log do not
    // lengthen the loop.
    for (const QString &l : history())
        EXPECT_TRUE(run(l)) << l.toStdString();
}

// One rule for the window and the commands: a box left with a negative count or width shows a
// message and goes back to its value, logging nothing; the margin takes any sign.
TEST_F(DieAttachCommands, TheWindowRefusesANegativeValueAsTheCommandsDo)
{
    state.DieAttachGrid = {2, 2};
    state.DieAttachStyleWidth = 3;
    state.DieAttachRingWidth = 1;
    state.DieAttachRingCount = 2;
    attach.FillFromSettings();
    // ChooseOption sets a choice without logging it; the checks for an empty history below depend
    // on that.
    attach.ChooseOption(1);
    attach.ChooseOption(4);
    const struct {
        int box;
        const char *typed, *message;
    } cases[] = {{0, "-1", "The number of rows must not be negative."},
                 {1, "-3", "The number of columns must not be negative."},
                 {2, "-0.5", "The line width must not be negative."},
                 {4, "-2", "The ring width must not be negative."},
                 {5, "-1", "The ring count must not be negative."}};
    for (const auto &c : cases) {
        prompter.shown.clear();
        // The value expected back is the display text, not the raw text: a line width of 3 comes
        // back as 3.000 after -0.5 is refused.
        const QString before = attach.displayText(c.box, attach.V[size_t(c.box)]);
        attach.setFocus(c.box);
        attach.V[size_t(c.box)] = QString::fromLatin1(c.typed);
        attach.setFocus(-1);
        EXPECT_EQ(attach.V[size_t(c.box)], before) << c.box;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.box;
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].title, attach.caption);
        EXPECT_TRUE(history().isEmpty()) << history().join('\n').toStdString();
    }
    // 0 is taken, and replays; a negative margin too.
    prompter.shown.clear();
    // The ring width and count start at 1 and 2, so 0 is a real change and gets logged. The order
    // of the boxes here is the order of the lines expected below.
    for (int box : {4, 5, 3}) {
        attach.setFocus(box);
        attach.V[size_t(box)] = box == 3 ? QStringLiteral("-7") : QStringLiteral("0");
        attach.setFocus(-1);
    }
    EXPECT_TRUE(prompter.shown.empty());
    const QStringList logged = {"DARW>DieAttachRingWidth=0.000", "DARCNT>DieAttachRingCount=0",
                                "DAM>DieAttachMargin=-7.000"};
    EXPECT_EQ(history(), logged);
    for (const QString &l : logged)
        EXPECT_TRUE(run(l)) << l.toStdString();
}

TEST_F(DieAttachCommands, ValueBoxesCommitOnlyAChangedDisplayText)
{
    attach.FillFromSettings();
    attach.ChooseOption(1);
    attach.V[0] = QStringLiteral("2");
    attach.setFocus(0);
    // 2.0 displays as 2 in a count box, the same as before, so key 13 logs nothing but still moves
    // the focus to the next box.
    attach.V[0] = QStringLiteral("2.0");
    attach.HandleAttachValueKeyUp(0, 13);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(attach.focus, 1);

    attach.setFocus(0);
    // A count is rounded to a whole number before it is kept and logged: 2.6 becomes 3.
    attach.V[0] = QStringLiteral("2.6");
    attach.HandleAttachValueKeyUp(0, 13);
    EXPECT_EQ(attach.V[0], "3");
    EXPECT_EQ(history(), QStringList{"DASR>DieAttachStyleRows=3"});

    state.DiePrecision = QStringLiteral("0.00");
    attach.V[3] = QStringLiteral("4");
    // Entering a box already reformats its text with the present precision, so 4 turns into 4.00
    // before anything is typed.
    attach.setFocus(3);
    EXPECT_EQ(attach.V[3], "4.00");
    attach.V[3] = QStringLiteral("-3");
    attach.setFocus(-1);
    EXPECT_EQ(history().last(), "DAM>DieAttachMargin=-3.00");

    // Solid disables the hatch boxes; Apply stores them all the same, counts within range.
    attach.ChooseOption(0);
    EXPECT_FALSE(attach.VEnabled[0] || attach.VEnabled[1] || attach.VEnabled[2]);
    attach.V[1] = QStringLiteral("99999");
    // Button 0 applies and leaves the window loaded. The 99999 columns are cut to 32767, and the 3
    // rows are stored although their box is disabled.
    attach.HandleDieAttachButton(0);
    EXPECT_EQ(state.DieAttachStyle, "Solid");
    EXPECT_EQ(state.DieAttachGrid, (std::array<int, 2>{3, 32767}));
    EXPECT_TRUE(attach.loaded);

    // Cancel stores nothing and logs only its close.
    const int before = int(history().size());
    attach.ChooseOption(1);
    attach.HandleDieAttachButton(1);
    EXPECT_EQ(history().mid(before), QStringList{"DACANCEL>DieAttachCancel"});
    EXPECT_EQ(state.DieAttachStyle, "Solid");
}

TEST_F(DieAttachCommands, APrecisionChangeUnderAFocusedBoxIsNoEdit)
{
    // The ring width box keeps the focus while the precision goes from 0.000 to 0.0; leaving it
    // shows 0.0 and writes no line.
    ASSERT_TRUE(run(QStringLiteral("DAM=15.43")));
    // The margin command works on box 3 and moves the focus on to box 4, which is how the ring
    // width box comes to hold it.
    ASSERT_EQ(attach.focus, 4);
    attach.FillFromSettings();
    state.DiePrecision = QStringLiteral("0.0");
    const int before = int(history().size());
    // This command takes the focus away from box 4 and so triggers its check. Comparing the old
    // text 0.000 with the new 0.0 as they stand would count as an edit and add a ring width line.
    ASSERT_TRUE(run(QStringLiteral("DASC=4")));
    EXPECT_EQ(attach.V[4], "0.0");
    EXPECT_EQ(history().mid(before), QStringList{"DASC>DieAttachStyleCols=4"});

    // The range holds for the width as the box keeps it in the present precision: below 0 is
    // refused, what rounds to 0 is 0.
    for (const char *bad : {"DARW=-0.06", "DASW=-0.051"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history().size(), before + 1);
    EXPECT_TRUE(run(QStringLiteral("DARW=0.06")));
    EXPECT_EQ(history().last(), "DARW>DieAttachRingWidth=0.1");
    EXPECT_TRUE(run(QStringLiteral("DARW=0.04")));
    EXPECT_EQ(history().last(), "DARW>DieAttachRingWidth=0.0");
}

TEST_F(DieAttachCommands, PreviewPictureFollowsTheChoices)
{
    attach.load();
    const struct {
        // Styles and rings share one run of option numbers: 0, 1 and 6 are styles here, 2 to 5 are
        // rings. The picture follows from the pair and not from a sum: with style 1, ring 4 gives
        // 14 but ring 5 gives 13.
        int style, ring, picture;
    } cases[] = {{0, 2, 7}, {0, 3, 8}, {0, 4, 0}, {0, 5, 10}, {1, 2, 11}, {1, 3, 12}, {1, 4, 14}, {1, 5, 13},
                 {6, 4, 15}};
    for (const auto &c : cases) {
        attach.ChooseOption(c.style);
        attach.ChooseOption(c.ring);
        attach.UpdatePic();
        EXPECT_EQ(attach.picture, c.picture) << c.style << " " << c.ring;
    }
    // Releasing the mouse over the chosen option logs its line again and changes nothing.
    attach.HandleAttachOptionMouseUp(6);
    EXPECT_EQ(history().last(), "DASN>DieAttachStyleNone");
    EXPECT_TRUE(attach.Opt[6]);
}

} // namespace tess::test
