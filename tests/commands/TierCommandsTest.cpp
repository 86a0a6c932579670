#include "CommandFixture.h"

#include "editing/PadEdges.h"
#include "fanout/FanOutController.h"
#include "mainwin/MainController.h"
#include "tiers/AssignController.h"
#include "tiers/Snap.h"
#include "tiers/TierSettings.h"

using namespace tess;
using namespace tess::test;

namespace {

// A 2000 x 2000 die at scale 1 with pads on the left side, two of them on the net "vdd_core"
// and one named in lower case; the main window's tier actions wired as the program wires them.
class TierCommandsTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        state.DieOutlineEX = state.DieOutlineEY = 2000;
        state.DieWidth = state.DieHeight = "2000";
        state.ScaleX = state.ScaleY = 1;
        const char *names[] = {"5", "6", "7", "clk"};
        const char *nets[] = {"vdd_core", "sig", "vdd_core", "clk_in"};
        for (int i = 0; i < 4; ++i) {
            DiePad p;
            p.PadName = names[i];
            p.Net = nets[i];
            p.X1 = 10;
            p.X2 = 50;
            p.Y1 = 300 + 300 * i;
            p.Y2 = p.Y1 + 40;
            p.recomputeCentre();
            p.Edge = "L";
            p.WBPY = p.Y;
            state.Pads.push_back(p);
        }
        for (int t = 0; t < 4; ++t) {
            Tier &tier = state.Tiers[size_t(t)];
            tier.Dist = 100 * (t + 1);
            tier.BPH = 40;
            tier.BPW = 20;
            tier.P2P = 5;
            tier.Net = t == 2 ? "Ground" : "Signal";
        }
        mc.actions.snapToTier = [this](int i) { SnapToTier(state, i); };
        mc.actions.snapBondPadsToTier = [this](const QString &m) { SnapBondPadsToTier(state, mc, m); };
        mc.actions.moveToTier = [this](int n) { MoveToTier(mc.services(), n); };
        mc.assign().getEdges = [this] { GetEdges(state); };
        interp.context().provide(&mc);
    }
    int lines() const { return int(state.CommandHistory.size()); }

    MainController mc{state, prompter};
};

} // namespace

TEST_F(TierCommandsTest, MoveToTierSelectsTheNamedPadsAndLogsThem)
{
    state.Pads[1].Selected = "Y";
    ASSERT_TRUE(run("WBPMT>MoveToTier=3 5:7"));
    EXPECT_EQ(history().last(), "WBPMT>MoveToTier=3 5:7");
    EXPECT_EQ(state.Pads[0].Tier, "2");
    EXPECT_EQ(state.Pads[2].Tier, "2");
    EXPECT_EQ(state.Pads[1].Tier, ""); // its mark was cleared
    EXPECT_EQ(state.Pads[0].Typ, "Ground");
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 0 - 300 - 20); // snapped onto tier 3
    EXPECT_EQ(state.Pads[0].Selected, "Y");

    // A lower-case pad name is found though the token is upper-cased, and logged as spelt, in
    // double quotes so that its replay reads it so.
    ASSERT_TRUE(run("WBPMT=2 CLK"));
    EXPECT_EQ(history().last(), "WBPMT>MoveToTier=2 \"clk\"");
    EXPECT_EQ(state.Pads[3].Tier, "1");

    // One token: the current selection; none selected still logs, with the trailing blank.
    for (DiePad &p : state.Pads)
        p.Selected.clear();
    state.Pads[1].Typ = "stale";
    ASSERT_TRUE(run("WBPMT=1"));
    EXPECT_EQ(history().last(), "WBPMT>MoveToTier=1 ");
    EXPECT_EQ(state.Pads[1].Typ, ""); // types re-derived

    const int before = lines();
    EXPECT_FALSE(run("WBPMT=5 7"));
    EXPECT_FALSE(run("WBPMT=(1:2)"));
    EXPECT_FALSE(run("WBPMT"));
    EXPECT_EQ(lines(), before);
}

// A moved pad whose name an unmoved pad bears too is not named in the line: replayed, the
// name would move both pads. The line moves the selection instead.
TEST_F(TierCommandsTest, MoveToTierOfANameTwoPadsBearLogsTheSelection)
{
    state.Pads[3].PadName = "5";
    state.Pads[3].Selected = "Y";
    ASSERT_TRUE(run("WBPMT=2"));
    EXPECT_EQ(history().last(), "WBPMT>MoveToTier=2 ");
    EXPECT_EQ(state.Pads[3].Tier, "1");
    EXPECT_EQ(state.Pads[0].Tier, "");

    // Both pads of the name moved: naming it moves exactly them.
    state.Pads[0].Selected = "Y";
    ASSERT_TRUE(run("WBPMT=3"));
    EXPECT_EQ(history().last(), "WBPMT>MoveToTier=3 5:5");
}

TEST_F(TierCommandsTest, SnapAllAndSelected)
{
    state.Pads[0].Tier = "0";
    state.Pads[2].Tier = "7"; // no tier as far as the snap goes: it does not stop it
    state.Pads[3].Tier = "1";
    ASSERT_TRUE(run("WBPSA"));
    EXPECT_EQ(history().last(), "WBPSA>WBPSnapToTierAll");
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, -120);
    EXPECT_FLOAT_EQ(state.Pads[3].WBPX, -220);
    EXPECT_FALSE(run("WBPSA=1"));
    EXPECT_FALSE(run("WBPSS")); // nothing selected
    state.Tiers[0].Dist = 50;
    ASSERT_TRUE(run("WBPSS=5"));
    EXPECT_EQ(history().last(), "WBPSS>SnapToTierSelected=5");
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, -70);
    EXPECT_FLOAT_EQ(state.Pads[3].WBPX, -220);
}

TEST_F(TierCommandsTest, BondPadMovesAndDynamicSnap)
{
    state.Pads[0].Tier = "0";
    SnapToTier(state, 0);
    ASSERT_TRUE(run("WBPMX=5 10"));
    EXPECT_EQ(history().last(), "WBPMX>WireBondPadMoveRelativeX=5 10");
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, -110);
    EXPECT_TRUE(state.Pads[0].Selected.isEmpty());
    state.DynamicSnap = true;
    ASSERT_TRUE(run("WBPMXY=5 (10:20)"));
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, -120); // pulled back onto its tier
    EXPECT_FLOAT_EQ(state.Pads[0].WBPY, 300);  // 320 - 20: y up in user units
    EXPECT_FALSE(run("WBPMX=99 10"));
    EXPECT_FALSE(run("WBPMX=5 A"));
}

TEST_F(TierCommandsTest, TierValuesAreStoredAsLogged)
{
    ASSERT_TRUE(run("FOTD=2 150.5"));
    EXPECT_EQ(history().last(), "FOTD>FanOutTierDistance=2 150.500");
    EXPECT_FLOAT_EQ(state.Tiers[1].Dist, 150.5f);
    EXPECT_FLOAT_EQ(state.Tiers[1].RingX1, -150.5f); // the ring follows at once
    ASSERT_TRUE(run("FOW2W=1 0"));
    EXPECT_EQ(history().last(), "FOW2W>FanOutWire2Wire=1 0.000");
    ASSERT_TRUE(run("FOPH=4 33,25"));
    EXPECT_FLOAT_EQ(state.Tiers[3].BPH, 33.25f);
    EXPECT_EQ(history().last(), "FOPH>FanOutPadHeight=4 33.250");
    ASSERT_TRUE(run("FOMWA=3 45"));
    EXPECT_FLOAT_EQ(state.Tiers[2].MaxAngle, 45);

    // A value finer than the precision is stored as it is logged; the same value again, in
    // any form, succeeds and logs nothing.
    state.DiePrecision = "0.00";
    ASSERT_TRUE(run("FOPW=1 35.1236"));
    EXPECT_EQ(history().last(), "FOPW>FanOutPadWidth=1 35.12");
    EXPECT_FLOAT_EQ(state.Tiers[0].BPW, 35.12f);
    const int logged = lines();
    for (const char *same : {"FOPW=1 35.12", "FOPW=1 35.1236", "FOPW=1 35,121"})
        EXPECT_TRUE(run(same)) << same;
    EXPECT_EQ(lines(), logged);
    EXPECT_FLOAT_EQ(state.Tiers[0].BPW, 35.12f);
    // A size that rounds to 0 is no size.
    EXPECT_FALSE(run("FOPH=1 0.004"));
    state.DiePrecision = "0.000";

    // Refused values change nothing and log nothing.
    const int before = lines();
    for (const char *line : {"FOTD=5 150", "FOTD=0 150", "FOTD=2 -1", "FOPW=1 0", "FOWW=1 -2", "FOTD=2.0 150",
                             "FOTD=2 150 7", "FOTD=2 (1:2)", "FOTB=1 X",
                             "FOTD=1 1000000000000000000000000000000000000000", "FOWW=1 1e39", "FOTB=1 -1e400"})
        EXPECT_FALSE(run(line)) << line;
    EXPECT_EQ(lines(), before);
    EXPECT_FLOAT_EQ(state.Tiers[1].Dist, 150.5f);
    // A distance needs the die's size.
    state.DieWidth = "0";
    EXPECT_FALSE(run("FOTD=1 20"));
    EXPECT_EQ(lines(), before);
}

TEST_F(TierCommandsTest, TierOptions)
{
    struct Case {
        const char *line, *logged;
    } cases[] = {{"FOTA=3", "FOTA>FanOutTierActive=3 Yes"},   {"FOTA=2 No", "FOTA>FanOutTierActive=2 No"},
                 {"FOTT=4 Ground", "FOTT>FanOutTierType=4 Ground"}, {"FOPE=1 Round", "FOPE>FanOutPadEnds=1 Round"},
                 {"FOTSH=1 arc", "FOTSH>FanOutTierShape=1 Arc"},  {"FOTST=2 R", "FOTST>FanOutTierStyle=2 Ring"},
                 {"FOPO=2 Angle", "FOPO>FanOutPadOrient=2 Angle"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(run(c.line)) << c.line;
        EXPECT_EQ(history().last(), c.logged);
    }
    EXPECT_EQ(state.Tiers[2].Active, "Y");
    EXPECT_EQ(state.Tiers[1].Active, "");
    EXPECT_EQ(state.Tiers[3].Net, "Ground");
    EXPECT_EQ(state.Tiers[0].FlatArc, "Arc");
    EXPECT_EQ(state.Tiers[1].PadRing, "Ring");
    EXPECT_EQ(state.Tiers[1].BPEnds, "Round");
    EXPECT_EQ(state.Tiers[1].OrthoAngle, "");
    const int before = lines();
    for (const char *line : {"FOTSH=2 Curve", "FOTA=5", "FOTT=1", "FOPE=1 Flat Round"})
        EXPECT_FALSE(run(line)) << line;
    EXPECT_EQ(lines(), before);
}

// The fan-out entry: one message for any number of unset rules, nothing logged; zero and
// below both count as unset.
TEST_F(TierCommandsTest, FanOutDesignRuleCheck)
{
    state.Tiers[0].Active = "Y";
    state.Tiers[2].Active = "Y";
    state.Tiers[0].P2P = 0;
    state.Tiers[2].BPH = -1;
    state.Tiers[3].W2P = 0; // inactive: not examined
    const int before = lines();
    EXPECT_FALSE(run("FO"));
    EXPECT_EQ(prompter.count("message"), 1);
    EXPECT_EQ(prompter.shown.back().text, QString::fromLatin1(kDrcMessage));
    EXPECT_EQ(prompter.shown.back().title, "Fanout Error");
    EXPECT_EQ(lines(), before);
    state.Tiers[0].P2P = 5;
    state.Tiers[2].BPH = 40;
    state.Tiers[2].W2P = -5;
    EXPECT_FALSE(run("FO"));
    EXPECT_EQ(prompter.count("message"), 2);
    state.Tiers[2].W2P = 1;
    EXPECT_TRUE(run("FO"));
    EXPECT_EQ(history().last(), "FO>FanOut");
    EXPECT_TRUE(mc.fanOut().visible);
    EXPECT_TRUE(run("FO=1"));
    EXPECT_EQ(history().last(), "FO>FanOut");
}

TEST_F(TierCommandsTest, AssignmentCommandsReplayTheWindow)
{
    for (int t : {0, 1})
        state.Tiers[size_t(t)].Active = "Y";
    state.NetListPath = dir.filePath("none.wrl"); // a net list without a target report: no marks
    ASSERT_TRUE(run("ASN"));
    EXPECT_EQ(history().last(), "ASN>AssignNet");
    AssignController &a = mc.assign();
    EXPECT_EQ(a.Opt, 2);
    EXPECT_EQ(a.Lst[0].size(), 4u);

    ASSERT_TRUE(run("ASA=No"));
    EXPECT_FALSE(a.Auto);
    EXPECT_EQ(history().last(), "ASA>AssignAuto=No");
    EXPECT_FALSE(run("ASA=Maybe"));
    ASSERT_TRUE(run("AS3"));
    EXPECT_EQ(history().last(), "AS3>AssignSplit3=Yes");
    ASSERT_TRUE(run("ASS3=No"));
    EXPECT_EQ(history().last(), "AS3>AssignSplit3=No");
    EXPECT_FALSE(a.SplitBox[2]);

    // Net names in lower case: the upper-cased tokens still find them.
    ASSERT_TRUE(run("ASM>AssignMove=(0:1) VDD_CORE"));
    EXPECT_EQ(history().last(), "ASM>AssignMove=(0:1) \"vdd_core\""); // once, for both of its pads
    EXPECT_EQ(state.Pads[0].Tier, ""); // Auto is off
    ASSERT_TRUE(run("ASAPPLY"));
    EXPECT_EQ(history().last(), "ASAPPLY>AssignApply");
    EXPECT_EQ(state.Pads[0].Tier, "0");
    EXPECT_EQ(state.Pads[2].Tier, "0");
    EXPECT_EQ(state.Pads[1].Tier, "");

    ASSERT_TRUE(run("ASA"));
    ASSERT_TRUE(run("ASM=(0:2) SIG NOSUCH"));
    EXPECT_EQ(state.Pads[1].Tier, "1"); // applied at once
    const int before = lines();
    EXPECT_FALSE(run("ASM=(0:5) SIG"));
    EXPECT_FALSE(run("ASM=(0:1.5) SIG"));
    EXPECT_FALSE(run("ASM=SIG"));
    EXPECT_EQ(lines(), before);
    // A line without names fails. Names of no row of the list are passed over: the line
    // succeeds, moves and applies nothing and logs nothing.
    EXPECT_FALSE(run("ASM>AssignMove=(0:2) "));
    EXPECT_TRUE(run("ASM=(0:2) SIG"));
    EXPECT_TRUE(run("ASM=(3:1) VDD_CORE NOSUCH"));
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(state.Pads[1].Tier, "1");
    EXPECT_EQ(state.Pads[0].Tier, "0");

    ASSERT_TRUE(run("ASRESET"));
    EXPECT_EQ(history().last(), "ASRESET>AssignReset");
    for (const DiePad &p : state.Pads)
        EXPECT_EQ(p.Tier, "");
    ASSERT_TRUE(run("ASCANCEL"));
    EXPECT_EQ(history().last(), "ASCANCEL>AssignCancel");
    EXPECT_FALSE(a.loaded);
    // A move of nothing leaves the shut window shut (its replay, without a line, loads none).
    EXPECT_TRUE(run("ASM=(1:2) SIG"));
    EXPECT_FALSE(a.loaded);
    ASSERT_TRUE(run("ASM=(0:2) SIG"));
    EXPECT_TRUE(a.loaded);
}

// ASPN reads its name as every command line reads a word: without quotes in capitals by the
// tokenizer's rule (a sharp s and a y with diaeresis stay as they are), in double quotes as the
// text inside them, and where that names no part, the whole text as it stands, as older logs
// wrote a name beginning with a quote. The window's line for each part chooses that part again.
TEST_F(TierCommandsTest, AssignPartNameReadsItsNameAsEveryCommandDoes)
{
    const QStringList parts{QStringLiteral("\u00ff"), QStringLiteral("\u0178"), QStringLiteral("\u00df"), "SS",
                            "q7", "\"p7", "\"r8\"", "R7"};
    AssignController &a = mc.assign();
    // The main window's component box, as the program wires it.
    QString current;
    a.mainParts = [&] { return parts; };
    a.mainPartsText = [&] { return current; };
    a.setMainPartsText = [&](const QString &part) { current = part; };
    const struct {
        QString line, part;
    } cases[] = {
        {QStringLiteral("ASPN=\u00ff"), QStringLiteral("\u00ff")}, // not its full capital
        {QStringLiteral("ASPN=\u00df"), QStringLiteral("\u00df")}, // not SS
        {"ASPN=ss", "SS"},
        {"ASPN=r7", "R7"},
        {"ASPN=\"q7\"", "q7"},
        {"ASPN=\"\"\"p7\"", "\"p7"},
        {"ASPN>AssignPartName=\"p7", "\"p7"}, // no part p7: the text as it stands
        {"ASPN=\"r8\"", "\"r8\""},
    };
    for (const auto &c : cases) {
        current.clear();
        EXPECT_TRUE(run(c.line)) << c.line.toStdString();
        EXPECT_EQ(current, c.part) << c.line.toStdString();
    }
    const int before = int(state.CommandHistory.size());
    EXPECT_FALSE(run("ASPN=\"none\""));
    EXPECT_FALSE(run("ASPN=S"));
    EXPECT_EQ(int(state.CommandHistory.size()), before);

    for (const QString &part : parts) {
        a.PartsText = part;
        a.SelectTierComponent();
        const QString logged = history().last();
        ASSERT_TRUE(logged.startsWith("ASPN>AssignPartName=")) << logged.toStdString();
        current.clear();
        EXPECT_TRUE(run(logged)) << logged.toStdString();
        EXPECT_EQ(current, part) << logged.toStdString();
    }
}
