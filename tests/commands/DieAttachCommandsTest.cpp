#include "CommandFixture.h"

#include "dieattach/AttachController.h"

namespace tess::test {

namespace {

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
    for (const char *bad : {"DASR=2.5", "DASR=-1", "DASR", "DASR=1 2", "DARW=0", "DASW=-3", "DARCNT=0", "DAO",
                            "DAM=abc"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(run(QStringLiteral("DAM=-20")));
    EXPECT_EQ(attach.V[3], "-20.000");
    EXPECT_TRUE(run(QStringLiteral("DAO=X")));
    EXPECT_TRUE(attach.Ortho);
    EXPECT_TRUE(run(QStringLiteral("DAO=no")));
    EXPECT_FALSE(attach.Ortho);
}

TEST_F(DieAttachCommands, ValueBoxesCommitOnlyAChangedDisplayText)
{
    attach.FillFromSettings();
    attach.ChooseOption(1);
    attach.V[0] = QStringLiteral("2");
    attach.setFocus(0);
    attach.V[0] = QStringLiteral("2.0");
    attach.HandleAttachValueKeyUp(0, 13);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(attach.focus, 1);

    attach.setFocus(0);
    attach.V[0] = QStringLiteral("2.6");
    attach.HandleAttachValueKeyUp(0, 13);
    EXPECT_EQ(attach.V[0], "3");
    EXPECT_EQ(history(), QStringList{"DASR>DieAttachStyleRows=3"});

    state.DiePrecision = QStringLiteral("0.00");
    attach.V[3] = QStringLiteral("4");
    attach.setFocus(3);
    EXPECT_EQ(attach.V[3], "4.00");
    attach.V[3] = QStringLiteral("-3");
    attach.setFocus(-1);
    EXPECT_EQ(history().last(), "DAM>DieAttachMargin=-3.00");

    // Solid disables the hatch boxes; Apply stores them all the same, counts within range.
    attach.ChooseOption(0);
    EXPECT_FALSE(attach.VEnabled[0] || attach.VEnabled[1] || attach.VEnabled[2]);
    attach.V[1] = QStringLiteral("99999");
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
    // shows 0.0 and writes no line (DARW=0.0 would be refused on replay).
    ASSERT_TRUE(run(QStringLiteral("DAM=15.43")));
    ASSERT_EQ(attach.focus, 4);
    attach.FillFromSettings();
    state.DiePrecision = QStringLiteral("0.0");
    const int before = int(history().size());
    ASSERT_TRUE(run(QStringLiteral("DASC=4")));
    EXPECT_EQ(attach.V[4], "0.0");
    EXPECT_EQ(history().mid(before), QStringList{"DASC>DieAttachStyleCols=4"});

    // A width or line width that rounds to 0 in the present precision is refused as 0 is; one
    // that rounds to more is taken.
    for (const char *bad : {"DARW=0.04", "DASW=0.049", "DARW=-0.01"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history().size(), before + 1);
    EXPECT_TRUE(run(QStringLiteral("DARW=0.06")));
    EXPECT_EQ(history().last(), "DARW>DieAttachRingWidth=0.1");
}

TEST_F(DieAttachCommands, PreviewPictureFollowsTheChoices)
{
    attach.load();
    const struct {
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
