// The bond site editor's commands replay the editor on its two tabs.
#include "commands/CommandFixture.h"
#include "editors/BondSiteController.h"

using namespace tess;

namespace {

class BondSiteCommands : public test::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        interp.context().provide<BondSiteController>(&editor);
        state.ScaleX = state.ScaleY = 10;
        state.Tiers[0].Wire = 10;
        state.Tiers[0].BPW = 40;
        state.Tiers[0].BPH = 60;
        const auto pad = [](const char *name, const char *tier, bool sd) {
            DiePad p;
            p.PadName = name;
            p.Edge = "B";
            p.SDSiteEdge = "B";
            p.Tier = tier;
            p.SDPad = sd;
            p.X1 = 0;
            p.X2 = 400;
            p.Y1 = 0;
            p.Y2 = 400;
            p.recomputeCentre();
            return p;
        };
        state.Pads = {pad("1", "0", false), pad("2", "1", false), pad("3", "", false), pad("SD1", "0", true)};
        state.Stitches.push_back({"SD1", "1", false});
    }

    BondSiteController editor{Services{state, prompter, view}};
};

} // namespace

TEST_F(BondSiteCommands, TabCbpSbpReplaysBoxesListAndApply)
{
    ASSERT_TRUE(run("BSECS>BondSiteEditorList=SL 1"));
    EXPECT_EQ(state.Pads[0].Selected, "Y");
    ASSERT_TRUE(run("BSECS>BondSiteEditorCBP_X=CX 12"));
    EXPECT_EQ(editor.Dat[2], "12.000");
    ASSERT_TRUE(run("BSECS>BondSiteEditorApply=CAPPLY"));
    EXPECT_FLOAT_EQ(state.Pads[0].CBPOffsetX, 12);
    EXPECT_TRUE(state.Pads[0].CBPUseOffset);
    ASSERT_TRUE(run("BSECS>BondSiteEditorUse=SU Yes"));
    EXPECT_TRUE(state.Pads[0].SBPUseOffset);
    ASSERT_TRUE(run("BSECS>BondSiteEditorListTier=SLT 2 3"));
    EXPECT_FALSE(editor.Chk[2]);
    EXPECT_TRUE(editor.Chk[3] && editor.Chk[4]);
    EXPECT_FALSE(editor.Chk[5]);
    EXPECT_EQ(state.Pads[1].Selected, "Y");
    EXPECT_TRUE(state.Pads[0].Selected.isEmpty());

    EXPECT_FALSE(run("BSECS>BondSiteEditorSBP_X=SX"));          // a value is needed
    EXPECT_FALSE(run("BSECS>BondSiteEditorListTier=SLT 10"));   // no tier box 10
    EXPECT_FALSE(run("BSE>BondSiteEditor=1"));
    EXPECT_FALSE(run("BSECS>BondSiteEditorCBP_X=CX abc"));

    const QStringList h = history();
    EXPECT_EQ(h.count("BSECS>BondSiteEditorUse=SU Yes"), 2); // the box's release, then the command
    EXPECT_TRUE(h.contains("BSECS>BondSiteEditorList=SL 1"));
    EXPECT_TRUE(h.contains("BSECS>BondSiteEditor=L 1"));
    EXPECT_TRUE(h.contains("BSECS>BondSiteEditorApply=CAPPLY"));
    EXPECT_TRUE(h.contains("BSECS>BondSiteEditorListTier=SLT 2 3"));
}

TEST_F(BondSiteCommands, TabBdpSdpNeedsTheStackedDieForItsValues)
{
    EXPECT_FALSE(run("BSEBS>BondSiteEditorBDP_X=BX 3")); // no stacked die
    ASSERT_TRUE(run("BSEBS>BondSiteEditorUse=SU"));       // works without one
    // and so do the lines it writes, when they are replayed
    EXPECT_EQ(history().mid(history().size() - 2),
              (QStringList{"BSEBS>BondSiteEditorUse=SU Yes", "BSEBS>BondSiteEditorUse=SU Yes"}));
    for (const char *line : {"BSEBS>BondSiteEditorUse=SU Yes", "BSEBS>BondSiteEditorUse=BU No"})
        EXPECT_TRUE(run(line)) << line;
    EXPECT_FALSE(editor.Chk[6]);
    EXPECT_FALSE(run("BSEBS>BondSiteEditorUse=SU maybe"));
    state.SD_FileName = "second.kld";
    ASSERT_TRUE(run("BSEBS>BondSiteEditorBDP_X=BX"));
    EXPECT_EQ(editor.Dat[4], "0.000");
    EXPECT_FALSE(run("BSEBS>BondSiteEditorList=SL 2"));   // neither stitched nor a tiered stacked pad
    ASSERT_TRUE(run("BSEBS>BondSiteEditorList=SL SD1"));
    EXPECT_EQ(state.Pads[3].Selected, "Y");
    EXPECT_EQ(state.Pads[0].Selected, "Y"); // its stitch partner
    ASSERT_TRUE(run("BSEBS>BondSiteEditorSDP_X=SX 5"));
    ASSERT_TRUE(run("BSEBS>BondSiteEditorApply=SAPPLY"));
    EXPECT_FLOAT_EQ(state.Pads[3].SDPOffsetX, 5);
    EXPECT_FLOAT_EQ(state.Pads[3].SDPSiteX, state.Pads[3].SDX + 50);
    // Both lines say what the command asked for, also where the read-out after the Apply
    // shows the box otherwise: each replays as that Apply. The Apply takes in the stitch partner
    // first, so the second line reaches no pad the first did not.
    ASSERT_TRUE(run("BSECS>BondSiteEditorList=SL SD1"));
    ASSERT_TRUE(run("BSEBS>BondSiteEditorUse=BU Y"));
    EXPECT_TRUE(state.Pads[3].BDPUseOffset);
    EXPECT_TRUE(state.Pads[0].BDPUseOffset); // the partner
    EXPECT_EQ(history().mid(history().size() - 2),
              (QStringList{"BSEBS>BondSiteEditorUse=BU Yes", "BSEBS>BondSiteEditorUse=BU Yes"}));
    ASSERT_TRUE(run("BSECANCEL>BondSiteEditorCancel"));
    EXPECT_EQ(history().count("BSECANCEL>BondSiteEditorCancel"), 2);
    EXPECT_TRUE(state.Pads[3].Selected.isEmpty());
}

TEST_F(BondSiteCommands, EachFormLogsItsOwnLineAfterTheHandlersLines)
{
    DiePad vdd = state.Pads[0];
    vdd.PadName = "vdd";
    state.Pads.push_back(vdd);
    state.SD_FileName = "second.kld";
    struct Case {
        const char *line;
        QStringList logged; // everything the line adds to the history, in order
    } cases[] = {
        {"BSECS>BondSiteEditorTier=ST", {"BSECS>BondSiteEditorTier=ST"}},
        {"BSECS>BondSiteEditorTier=ST 1:3", {"BSECS>BondSiteEditorTier=ST 1:3"}},
        {"BSECS>BondSiteEditorListAll=LA", {"BSECS>BondSiteEditorListAll=LA"}},
        {"BSECS>BondSiteEditorListAll=cla", {"BSECS>BondSiteEditorListAll=cla"}}, // as typed
        {"BSECS>BondSiteEditorList=sl", {"BSECS>BondSiteEditorList=SL"}},        // upper-cased
        {"BSECS>BondSiteEditorList=cl", {"BSECS>BondSiteEditorList=cl"}},
        {"BSECS>BondSiteEditorApply=apply", {"BSECS>BondSiteEditorApply=apply"}},
        {"BSECS>BondSiteEditorReset=CRESET", {"BSECS>BondSiteEditorReset=CRESET"}},
        // CLEAR logs the Clear button's line, which replays it.
        {"BSECS>BondSiteEditorClear=CLEAR", {"BSECS>BondSiteEditorClear=CLEAR"}},
        {"BSECS>BondSiteEditorCBP:SBP=clear", {"BSECS>BondSiteEditorClear=CLEAR"}},
        {"BSECS>BondSiteEditorList=SL nothing", {"BSECS>BondSiteEditorList=SL "}},
        // The list handler names the pad; the executor the name as the command gave it.
        {"BSECS>BondSiteEditorList=SL vdd", {"BSECS>BondSiteEditor=L \"vdd\"", "BSECS>BondSiteEditorList=SL VDD"}},
        {"BSECS>BondSiteEditorList=CL sd1 1", {"BSECS>BondSiteEditor=L 1", "BSECS>BondSiteEditorList=CL sd1 1"}},
        {"BSECS>BondSiteEditorCBP:SBP", {"BSECS>BondSiteEditorCBP:SBP"}},
        {"BSEBS>BondSiteEditorBDP:SDP", {"BSEBS>BondSiteEditorBDP:SDP"}},
        {"BSEBS>BondSiteEditorListAll=bla", {"BSEBS>BondSiteEditorListAll=bla"}},
        {"BSEBS>BondSiteEditorList=bl", {"BSEBS>BondSiteEditorList=bl"}},
        {"BSEBS>BondSiteEditorReset=reset", {"BSEBS>BondSiteEditorReset=reset"}},
        {"BSEBS>BondSiteEditorClear=CLEAR", {"BSEBS>BondSiteEditorClear=CLEAR"}},
        {"BSEBS>BondSiteEditorUse=BU No", {"BSEBS>BondSiteEditorUse=BU No", "BSEBS>BondSiteEditorUse=BU No"}},
        {"BSEBS>BondSiteEditorList=BL 1", {"BSEBS>BondSiteEditor=L 1:SD1", "BSEBS>BondSiteEditorList=BL 1"}},
        {"BSEBS>BondSiteEditorList=SL sd1", {"BSEBS>BondSiteEditor=L 1:SD1", "BSEBS>BondSiteEditorList=SL SD1"}},
        // L releases once per named pad and once more after them.
        {"BSEBS>BondSiteEditorList=L sd1",
         {"BSEBS>BondSiteEditor=L 1:SD1", "BSEBS>BondSiteEditor=L 1:SD1", "BSEBS>BondSiteEditorList=L sd1"}},
    };
    for (const Case &c : cases) {
        const auto before = history().size();
        ASSERT_TRUE(run(c.line)) << c.line;
        EXPECT_EQ(history().mid(before), c.logged) << c.line;
    }
    // Failures log nothing: arguments to BSE or BSECANCEL, parenthesised tokens, a letter
    // other than Y or N, a tier outside 1 to 4 (the tier boxes stay as they were).
    const QStringList failing = {"BSECANCEL>BondSiteEditorCancel=1", "BSECS>BondSiteEditorList=SL (1)",
                                 "BSECS>BondSiteEditorUse=SU maybe", "BSECS>BondSiteEditorTier=ST 1 5"};
    const auto before = history().size();
    for (const QString &line : failing)
        EXPECT_FALSE(run(line)) << line.toStdString();
    EXPECT_EQ(history().size(), before);
    EXPECT_TRUE(editor.Chk[2] && editor.Chk[4]);
}

// A clear empties the selection that a later Apply works on; its logged line does the same on
// replay, so the Apply after it changes no pad there either.
TEST_F(BondSiteCommands, ClearReplaysFromItsLoggedLine)
{
    for (const char *clear : {"BSECS>BondSiteEditorCBP:SBP=CLEAR", "BSEBS>BondSiteEditorBDP:SDP=CLEAR"}) {
        state.CommandHistory.clear();
        ASSERT_TRUE(run("BSECS>BondSiteEditorListAll=LA"));
        ASSERT_TRUE(run(clear)) << clear;
        for (const DiePad &p : state.Pads)
            EXPECT_TRUE(p.Selected.isEmpty()) << clear;
        const QStringList logged = history();
        ASSERT_FALSE(logged.isEmpty());

        // Replayed from the history on the same pads, selected again first.
        ASSERT_TRUE(run("BSECS>BondSiteEditorListAll=LA"));
        state.CommandHistory.clear();
        for (const QString &line : logged.mid(logged.indexOf("BSECS>BondSiteEditorListAll=LA") + 1))
            ASSERT_TRUE(run(line)) << line.toStdString();
        for (const DiePad &p : state.Pads)
            EXPECT_TRUE(p.Selected.isEmpty()) << clear;
        EXPECT_TRUE(editor.Pic.empty());
    }
}
