// The Bond Site Editor: the clamps of the offsets, Apply and Reset per group, the list rules,
// the read-out and the actions; values computed by hand.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editors/BondSiteController.h"
#include "editors/StackedDie.h"
#include "language/LanguageFile.h"
#include "tiers/Snap.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tess;

namespace {

DiePad pad(const char *name, const char *edge, const char *tier, float x, float y, float w, float h, bool sd = false)
{
    DiePad p;
    p.PadName = name;
    p.Edge = edge;
    p.Tier = tier;
    p.X1 = x - w / 2;
    p.X2 = x + w / 2;
    p.Y1 = y - h / 2;
    p.Y2 = y + h / 2;
    p.recomputeCentre();
    p.WBPX1 = x - 150;
    p.WBPX2 = x + 150;
    p.WBPY1 = y + 1000;
    p.WBPY2 = y + 1600;
    p.SDPad = sd;
    if (sd) {
        p.SDSiteEdge = edge;
        p.SDX = p.X;
        p.SDY = p.Y;
        p.SDBoxX1 = p.X1;
        p.SDBoxX2 = p.X2;
        p.SDBoxY1 = p.Y1;
        p.SDBoxY2 = p.Y2;
    }
    return p;
}

// 10 picture units per micron; tier 1 with a 10-micron wire and a 30 x 60 bond pad.
// Pads: "1" bottom, 40 x 40 microns, tier 1; "2" top, 8 microns wide, tier 1; "3" left, no
// tier; "SD1" a stacked-die pad on its bottom side with tier 1. A stitch joins SD1 to 1.
struct Editor {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    BondSiteController c{Services{s, prompter, view}};
    Editor()
    {
        s.ScaleX = s.ScaleY = 10;
        s.Tiers[0].Wire = 10;
        s.Tiers[0].BPW = 30;
        s.Tiers[0].BPH = 60;
        s.Pads = {pad("1", "B", "0", 2000, 5000, 400, 400), pad("2", "T", "0", 3000, 100, 80, 80),
                  pad("3", "L", "", 100, 3000, 400, 400), pad("SD1", "B", "0", 2500, 2500, 400, 400, true)};
        s.Stitches.push_back({"SD1", "1", false});
        c.load();
    }
    void check(std::initializer_list<int> lines)
    {
        for (auto &l : c.PL)
            l.checked = false;
        for (int i : lines)
            c.PL[size_t(i)].checked = true;
    }
    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
};

} // namespace

TEST(BondSiteOffsets, ClampsHoldTheWireInsideThePad)
{
    struct Case {
        float v, half, wire, want;
    } cases[] = {
        {30, 20, 10, 15}, {-30, 20, 10, -15}, {15, 20, 10, 15}, // 15 + 5 equals the half size
        {3, 4, 10, 0},    {-3, 4, 10, 0},     {0, 4, 10, 0},    // narrower than the wire: centred
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(ClampBondSiteOffset(c.v, c.half, c.wire), c.want) << c.v << " in " << c.half;

    // Through Apply CBP: pad 1 is 40 microns wide; only the Y box filled leaves X alone.
    Editor e;
    e.check({0});
    e.s.Pads[0].CBPOffsetX = 7;
    e.c.Dat[2] = "";
    e.c.Dat[3] = "30";
    e.c.Chk[1] = true;
    e.c.ApplyCBP();
    EXPECT_FLOAT_EQ(e.s.Pads[0].CBPOffsetX, 7);
    EXPECT_FLOAT_EQ(e.s.Pads[0].CBPOffsetY, 15);
    EXPECT_TRUE(e.s.Pads[0].CBPUseOffset);
}

TEST(BondSiteOffsets, ApplyAndResetPerGroup)
{
    Editor e;
    // Apply CBP skips a chosen stacked-die pad whole.
    e.check({0, 3});
    e.c.Dat[2] = "5";
    e.c.Dat[3] = "5";
    e.c.Chk[1] = true;
    e.c.ApplyCBP();
    EXPECT_FLOAT_EQ(e.s.Pads[0].CBPOffsetX, 5);
    EXPECT_FLOAT_EQ(e.s.Pads[3].CBPOffsetX, 0);
    EXPECT_FALSE(e.s.Pads[3].CBPUseOffset);
    // ... and its bond pad, while every other tiered pad is placed again, chosen or not.
    e.s.Pads[1].WBPY = 12345; // a top pad: placed across its side
    e.s.Pads[3].WBPY = 777;
    e.c.ApplyCBP();
    EXPECT_NE(e.s.Pads[1].WBPY, 12345);
    EXPECT_FLOAT_EQ(e.s.Pads[3].WBPY, 777);

    // Apply BDP: an entered Y of 10 is stored as -10; the site lies 10 microns above the centre
    // of a bottom pad and as far below the centre of a top pad.
    e.check({0, 1});
    e.c.Dat[4] = "0";
    e.c.Dat[5] = "2"; // pad 2 is 8 microns, narrower than the wire: held at 0
    e.c.Chk[6] = true;
    e.c.ApplyBDP();
    EXPECT_FLOAT_EQ(e.s.Pads[1].BDPOffsetY, 0);
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPOffsetY, -2);
    e.c.Dat[5] = "10";
    e.check({0});
    e.c.ApplyBDP();
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPOffsetY, -10);
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPSiteY, 5000 - 100);
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPSiteX, 2000);
    DiePad top = pad("T", "T", "0", 0, 1000, 400, 400);
    e.s.Pads.push_back(top);
    e.c.SyncList();
    e.check({4});
    e.c.ApplyBDP();
    EXPECT_FLOAT_EQ(e.s.Pads[4].BDPSiteY, 1000 + 100);

    // Apply SDP on side B: 5 microns to the right unturned, below the centre turned by 90.
    e.check({3});
    e.c.Dat[7] = "5";
    e.c.Dat[6] = "0";
    e.c.Chk[7] = true;
    e.c.ApplySDP();
    EXPECT_FLOAT_EQ(e.s.Pads[3].SDPSiteX, 2500 + 50);
    EXPECT_FLOAT_EQ(e.s.Pads[3].SDPSiteY, 2500);
    e.s.SD_Rotation = 90;
    e.c.ApplySDP();
    EXPECT_NEAR(e.s.Pads[3].SDPSiteX, 2500, 1e-3);
    EXPECT_NEAR(e.s.Pads[3].SDPSiteY, 2500 + 50, 1e-3);

    // Unchecked Use Offset: offsets stored, flag cleared, site left where it was.
    e.c.Dat[7] = "1";
    e.c.Chk[7] = false;
    e.c.ApplySDP();
    EXPECT_FLOAT_EQ(e.s.Pads[3].SDPOffsetX, 1);
    EXPECT_FALSE(e.s.Pads[3].SDPUseOffset);
    EXPECT_NEAR(e.s.Pads[3].SDPSiteY, 2500 + 50, 1e-3);

    // Reset BDP keeps the flag and puts the site on the centre; Reset of the tab clears the flags.
    e.check({0});
    e.c.ResetGroup(2);
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPOffsetY, 0);
    EXPECT_FLOAT_EQ(e.s.Pads[0].BDPSiteY, 5000);
    EXPECT_TRUE(e.s.Pads[0].BDPUseOffset);
    EXPECT_FALSE(e.c.Chk[6]);
    e.c.ResetTab(1);
    EXPECT_FALSE(e.s.Pads[0].BDPUseOffset);

    // Apply SBP on a pad without tier: offsets held by tier 1's bond pad (half 15 less half the
    // wire), no site point.
    e.check({2});
    e.s.Pads[2].SBPSiteX = -7;
    e.c.Dat[0] = "20";
    e.c.Dat[1] = "";
    e.c.Chk[0] = true;
    e.c.ApplySBP();
    EXPECT_FLOAT_EQ(e.s.Pads[2].SBPOffsetX, 10);
    EXPECT_FLOAT_EQ(e.s.Pads[2].SBPSiteX, -7);

    // Reset CBP on a selected tiered stacked-die pad while the CBP boxes hold values: the snap
    // takes the boxes back into the pad, then the box is unchecked.
    e.check({3});
    e.s.Pads[3].Selected = "Y";
    e.s.Pads[3].CBPOffsetX = 7;
    e.s.Pads[3].CBPUseOffset = true;
    e.c.Dat[2] = "3";
    e.c.Dat[3] = "0";
    e.c.Chk[1] = true;
    e.c.ResetGroup(1);
    EXPECT_FLOAT_EQ(e.s.Pads[3].CBPOffsetX, 3);
    EXPECT_FALSE(e.c.Chk[1]);
}

TEST(BondSiteList, SelectionRulesPerTab)
{
    Editor e;
    // Tab CBP:SBP, a plain click on a pad without tier selects nothing.
    e.c.PLCurrent = 2;
    e.c.PL_MU(0);
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditor=L ");
    // Shift adds a stacked-die pad; a plain click cannot.
    e.c.PLCurrent = 0;
    e.c.PL_MU(0);
    e.c.PLCurrent = 3;
    e.c.PL_MU(1);
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditor=L 1:SD1");
    e.s.Pads[3].Tier.clear();
    e.c.SyncList();
    e.c.PL_MU(0);
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditor=L ");

    // Tab BDP:SDP: the stacked-die pad brings its stitch partner, named in table order.
    e.c.APT = 1;
    e.c.PLCurrent = 3;
    e.c.PL_MU(0);
    EXPECT_EQ(e.logged().last(), "BSEBS>BondSiteEditor=L 1:SD1");
    // Shift on a base pad no stitch names leaves it unchecked.
    e.c.PLCurrent = 1;
    e.c.PL[1].checked = true; // the list's own toggle
    e.c.PL_MU(1);
    EXPECT_FALSE(e.c.PL[1].checked);
    // Ctrl unchecking a stacked-die pad stitched to two pads unchecks the first partner only
    // (on this tab the read-out brings no partners back).
    e.c.APT = 0;
    e.s.Stitches.push_back({"SD1", "2", false});
    e.check({0, 1, 3});
    e.c.PLCurrent = 3;
    e.c.PL[3].checked = false;
    e.c.PL_MU(2);
    EXPECT_FALSE(e.c.PL[0].checked);
    EXPECT_TRUE(e.c.PL[1].checked);
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditor=L 2");

    // The list follows the pads: a pad added elsewhere gets its line before the next release.
    e.s.Pads.push_back(pad("9", "R", "2", 0, 0, 10, 10));
    e.c.PLCurrent = 4;
    e.c.PL_MU(0);
    ASSERT_EQ(e.c.PL.size(), 5u);
    EXPECT_EQ(e.c.PL[4].text, "3 - 9");
    EXPECT_EQ(e.c.PL[2].text, "  - 3");
    e.s.Pads[4].Tier = "0.5"; // the tier number as the text reads, not rounded
    e.c.SyncList();
    EXPECT_EQ(e.c.PL[4].text, "1.5 - 9");
}

TEST(BondSiteReadOut, BoxesAndSketch)
{
    Editor e;
    e.s.Pads.push_back(pad("4", "B", "0", 4000, 5000, 400, 400));
    e.c.SyncList();
    for (int i : {0, 4}) {
        e.s.Pads[size_t(i)].CBPOffsetX = 2;
        e.s.Pads[size_t(i)].SBPOffsetY = -1;
        e.s.Pads[size_t(i)].SBPUseOffset = true;
    }
    // Two die pads with tiers that agree: the common values and the wire without circles.
    e.check({0, 4});
    e.c.PLCurrent = 0;
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Dat[2], "2.000");
    EXPECT_EQ(e.c.Dat[1], "-1.000");
    EXPECT_TRUE(e.c.Chk[0]);
    EXPECT_EQ(e.c.Pic.lines.size(), 6u + 6u + 1u);
    EXPECT_TRUE(e.c.Pic.circles.empty());
    // One value differs: its box empties and no wire is drawn.
    e.s.Pads[4].CBPOffsetX = 3;
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Dat[2], "");
    EXPECT_EQ(e.c.Dat[3], "0.000");
    EXPECT_EQ(e.c.Pic.lines.size(), 12u);
    // Three die pads, two with a tier: the bond pad box gets its diagonals.
    e.s.Pads[4].CBPOffsetX = 2;
    e.check({0, 2, 4});
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Pic.lines.size(), 6u + 8u);
    // One pad: its values and both circles; the wire ends offset by the scaled offsets.
    e.check({0});
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Dat[0], "0.000");
    EXPECT_EQ(e.c.Pic.circles.size(), 2u);
    const double k = BondSiteController::StripWidth / 400;
    EXPECT_NEAR(e.c.Pic.circles[1].centre.y(), 600 * k / 2 + 10 * k, 1e-6); // SBP Y -1 is lower
    EXPECT_EQ(e.c.Pic.circles[0].radius, std::round(10 * 10 / 2 * k));

    // Mends: a zero extent draws nothing; no current line clears the read-out.
    e.s.Pads[0].X1 = e.s.Pads[0].X2 = e.s.Pads[0].X;
    e.s.Pads[0].WBPX1 = e.s.Pads[0].WBPX2;
    e.c.PlLstUD0();
    EXPECT_TRUE(e.c.Pic.empty());
    e.c.PLCurrent = -1;
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Dat[0], "");
    EXPECT_FALSE(e.c.Chk[0]);

    // Tab BDP:SDP: a stacked-die pad that no stitch names: SDP boxes empty (the counts differ),
    // BDP boxes 0, the stacked box with its diagonals above a base box of no size.
    e.s.Stitches.clear();
    e.c.APT = 1;
    e.check({3});
    e.c.PLCurrent = 3;
    e.c.PlLstUD1();
    EXPECT_EQ(e.c.Dat[7], "");
    EXPECT_EQ(e.c.Dat[6], "");
    EXPECT_EQ(e.c.Dat[4], "0.000");
    EXPECT_FALSE(e.c.Chk[6]);
    EXPECT_EQ(e.c.Pic.lines.size(), 6u + 8u);
}

TEST(BondSiteReadOut, OnePairShowsEachEndFromThePadItLiesOn)
{
    Editor e;
    // Stitch SD1 to 1: the base end is pad 1's BDP group, the stacked end SD1's SDP group; the
    // other group of each pad is stale and must not reach the boxes, whichever pad was clicked.
    DiePad &base = e.s.Pads[0], &sd = e.s.Pads[3];
    base.BDPOffsetX = 1;
    base.BDPOffsetY = -2; // shown as entered
    base.SDPOffsetX = 9;
    sd.SDPOffsetX = 3;
    sd.SDPUseOffset = true;
    sd.BDPOffsetX = 7;
    sd.BDPUseOffset = true;
    e.c.APT = 1;
    for (int clicked : {3, 0}) {
        e.c.PLCurrent = clicked;
        e.c.PL_MU(0);
        EXPECT_EQ(e.logged().last(), "BSEBS>BondSiteEditor=L 1:SD1");
        EXPECT_EQ(e.c.Dat[4], "1.000") << clicked;
        EXPECT_EQ(e.c.Dat[5], "2.000") << clicked;
        EXPECT_EQ(e.c.Dat[7], "3.000") << clicked;
        EXPECT_FALSE(e.c.Chk[6]) << clicked;
        EXPECT_TRUE(e.c.Chk[7]) << clicked;
        EXPECT_EQ(e.c.Pic.circles.size(), 2u);
    }

    // Tab CBP:SBP with a die pad without tier and a tiered stacked-die pad: CBP from the die
    // pad, SBP from the pad that has the bond pad.
    e.c.APT = 0;
    e.s.Pads[2].CBPOffsetX = 4;
    e.s.Pads[2].SBPOffsetY = 1;
    sd.CBPOffsetX = 8;
    sd.SBPOffsetY = 6;
    e.check({2, 3});
    e.c.PLCurrent = 3;
    e.c.PlLstUD0();
    EXPECT_EQ(e.c.Dat[2], "4.000");
    EXPECT_EQ(e.c.Dat[1], "6.000");
}

TEST(BondSiteActions, ButtonsBoxesAndTabs)
{
    Editor e;
    // Tier boxes log their list; "Select All" of the SBP frame then takes those tiers' pads.
    e.c.Chk[2] = true;
    e.c.Chk_MU(2);
    e.c.Chk[4] = true;
    e.c.Chk_MU(4);
    e.s.Pads[1].Tier = "2";
    e.c.SyncList();
    e.c.HandleBondSiteButton(0);
    EXPECT_TRUE(e.c.PL[0].checked);
    EXPECT_TRUE(e.c.PL[1].checked);
    EXPECT_FALSE(e.c.PL[2].checked);
    EXPECT_EQ(e.c.PLCurrent, 0);
    // "Set / Clear": some checked -> none; none -> all.
    e.c.HandleBondSiteButton(8);
    EXPECT_EQ(e.c.TierList(), "");
    e.c.HandleBondSiteButton(8);
    EXPECT_EQ(e.c.TierList(), "1:2:3:4");

    // The SBP Use Offset box applies the SBP boxes at once and logs after.
    e.check({0});
    e.c.PLCurrent = 0;
    e.c.Dat[0] = "4";
    e.c.Dat[1] = "";
    e.c.Chk[0] = true;
    e.c.Chk_MU(0);
    EXPECT_FLOAT_EQ(e.s.Pads[0].SBPOffsetX, 4);
    EXPECT_TRUE(e.s.Pads[0].SBPUseOffset);
    EXPECT_EQ(e.c.Dat[0], "4.000"); // read back

    // Pressing "Apply" of tab 0 checks both Use Offset boxes; its click runs CBP then SBP.
    e.c.Chk[0] = e.c.Chk[1] = false;
    e.c.ButtonPressed(6);
    EXPECT_TRUE(e.c.Chk[0] && e.c.Chk[1]);
    e.c.Dat[2] = "1";
    e.c.HandleBondSiteButton(6);
    EXPECT_FLOAT_EQ(e.s.Pads[0].CBPOffsetX, 1);
    EXPECT_FALSE(e.c.InGlobalApply);
    e.c.ButtonReleased(6);

    // "Select All" of the Base Die Pad frame: stacked-die pads that begin a stitch.
    e.c.HandleBondSiteButton(11);
    EXPECT_TRUE(e.c.PL[3].checked);
    EXPECT_EQ(e.s.Pads[0].Selected, "Y"); // its partner, by the read-out
    // Tab BDP:SDP without a stacked die turns back, logs nothing and changes nothing: the
    // selection stays for what comes next (a block move, say), as it does in a replay.
    e.c.APT = 1;
    const auto before = e.logged().size();
    e.c.APT_MU();
    EXPECT_EQ(e.c.APT, 0);
    EXPECT_TRUE(e.c.PL[3].checked);
    EXPECT_EQ(e.s.Pads[0].Selected, "Y");
    EXPECT_EQ(e.logged().size(), before);
    e.c.APT_MU(); // the tab that is current logs again
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditorCBP:SBP");

    // The value boxes commit only a changed text.
    e.c.FocusDat(2);
    e.c.Dat[2] = "2,5";
    e.c.DatEnter(2);
    e.c.Dat[3] = "0";
    e.c.DatLostFocus();
    EXPECT_EQ(e.c.Dat[2], "2.500");
    EXPECT_EQ(e.logged().mid(e.logged().size() - 1),
              QStringList{"BSECS>BondSiteEditorCBP_X=CX 2.500"});

    EXPECT_EQ(e.logged().mid(0, 2),
              (QStringList{"BSECS>BondSiteEditorTier=ST 1", "BSECS>BondSiteEditorTier=ST 1:3"}));
    EXPECT_TRUE(e.logged().contains("BSECS>BondSiteEditorUse=SU Yes"));
    EXPECT_TRUE(e.logged().contains("BSECS>BondSiteEditorApply=APPLY"));
    EXPECT_TRUE(e.logged().contains("BSEBS>BondSiteEditorListAll="));

    // The snapping reads the CBP boxes while the editor is open, and no longer once it closed.
    EXPECT_TRUE(e.s.BondSiteEditor.Open);
    EXPECT_EQ(e.s.BondSiteEditor.CBPOffsetX, "2.500");
    e.c.close();
    EXPECT_FALSE(e.s.BondSiteEditor.Open);
    EXPECT_EQ(e.logged().last(), "BSECANCEL>BondSiteEditorCancel");
}

// A precision change shows every box in the new precision; the focused box leaving the focus
// then is no edit and logs nothing (its line may be one the replay refuses, on a tab whose
// stacked die is gone). A value the change rounds is rounded in every box, as on replay.
TEST(BondSiteActions, APrecisionChangeIsNoEditOfTheFocusedBox)
{
    Editor e;
    e.c.FocusDat(2);
    e.c.Dat[4] = "1.26";
    e.c.Dat[0].clear();
    e.s.DiePrecision = "0.0";
    e.c.PrecisionChanged();
    EXPECT_EQ(e.c.Dat[2], "0.0");
    EXPECT_EQ(e.c.Dat[4], "1.3");
    EXPECT_EQ(e.c.Dat[0], "");
    EXPECT_EQ(e.s.BondSiteEditor.CBPOffsetX, "0.0");
    const auto before = e.logged().size();
    e.c.DatLostFocus();
    EXPECT_EQ(e.logged().size(), before);

    e.c.FocusDat(2);
    e.c.Dat[2] = "4";
    e.c.DatLostFocus();
    EXPECT_EQ(e.logged().last(), "BSECS>BondSiteEditorCBP_X=CX 4.0");
}

TEST(BondSiteActions, SelectAllButtonsReplaceTheSelection)
{
    Editor e;
    e.s.Pads.push_back(pad("a7", "R", "", 4000, 3000, 400, 400));
    e.s.Stitches.push_back({"SD1", "A7", false}); // a name in other case
    e.c.SyncList();
    const auto selected = [&] {
        QStringList names;
        for (const DiePad &p : e.s.Pads)
            if (!p.Selected.isEmpty())
                names << p.PadName;
        return names;
    };
    struct Case {
        int button;
        QStringList want;
    } cases[] = {
        {5, {"1", "2", "3", "a7"}},  // base-die pads only
        {11, {"1", "SD1"}},          // stacked pads that begin a stitch, with their partner
        {16, {"1", "SD1", "a7"}},    // tiered stacked pads, base pads that end a stitch (any case)
        {18, {}},
        {17, {}},
    };
    for (const Case &c : cases) {
        e.check({0, 1, 2, 3, 4});
        for (DiePad &p : e.s.Pads)
            p.Selected = "Y";
        e.c.PLCurrent = 2;
        e.c.HandleBondSiteButton(c.button);
        EXPECT_EQ(selected(), c.want) << c.button;
        EXPECT_EQ(e.c.PLCurrent, 0) << c.button;
        for (size_t i = 0; i < e.c.PL.size(); ++i)
            EXPECT_EQ(e.c.PL[i].checked, !e.s.Pads[i].Selected.isEmpty()) << c.button << " line " << i;
    }
}

TEST(BondSiteCaptions, AKeyAppliesOnlyWithTheItemOfItsIndex)
{
    Editor e;
    std::vector<LanguageEntry> tips;
    parseLanguageText("*TEXT AND LABLES\r\n"
                      "BSE.CMD.1.APPLYCBP=Wrong\r\n"
                      "BSE.CMD.2.APPLYCBP=Set CBP\r\n"
                      "BSE.APT.1.BDP:SDP=Stitches\r\n"
                      "BSE.F.4.GLOBAL=All\r\n"
                      "BSE.L.3.2.CBPOFFSETX=Five parts\r\n"
                      "bse.form.caption.bondsiteeditor=Sites\r\n",
                      e.s.LabelTable, tips);
    e.c.InitBondSiteEditor();
    EXPECT_EQ(e.c.CmdCaption[1], "Reset CBP");
    EXPECT_EQ(e.c.CmdCaption[2], "Set CBP");
    EXPECT_EQ(e.c.APTCaption[1], "Stitches "); // tabs and frames take a blank after the text
    EXPECT_EQ(e.c.FCaption[4], "All ");
    EXPECT_EQ(e.c.FCaption[5], "Global ");
    EXPECT_EQ(e.c.LCaption[3], "CBP Offset   X");
    EXPECT_EQ(e.c.Caption, "Sites");
}
