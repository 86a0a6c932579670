// The die view's picks for the stacked device editor: stitches made, moved and deleted with the
// mouse, and pick and place, driven by synthetic mouse events in picture units.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editors/StackedController.h"
#include "editors/StackedPicks.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

constexpr int Left = 1, Right = 2;

class StackedPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.DieWidth = s.DieHeight = QStringLiteral("1000");
        s.DieOutlineEX = s.DieOutlineEY = 10000;
        s.ScaleX = s.ScaleY = 10;
        s.Zoom = 1;
        // Base pads along the top; their bond pads 1000 units above. Stacked pads in the middle,
        // their bond pads on the left.
        for (int i = 1; i <= 3; ++i)
            base(QString::number(i), 1000.f * i, 1000);
        stacked("S1", 5000, 5000);
        stacked("S2", 5000, 6000);
        ConnectStackedPicks(t.host, c);
        c.load();
    }
    void base(const QString &name, float x, float y)
    {
        DiePad p;
        p.PadName = name;
        p.X1 = x - 50, p.X2 = x + 50, p.Y1 = y - 50, p.Y2 = y + 50;
        p.recomputeCentre();
        p.WBPX1 = p.X1, p.WBPX2 = p.X2, p.WBPY1 = p.Y1 - 1000, p.WBPY2 = p.Y2 - 1000;
        p.WBPX = x, p.WBPY = y - 1000;
        p.Tier = QStringLiteral("0");
        p.Edge = QStringLiteral("T");
        s.Pads.push_back(p);
    }
    void stacked(const QString &name, float x, float y)
    {
        DiePad p;
        p.PadName = name;
        p.SDPad = true;
        p.SDX = x, p.SDY = y;
        p.SDBoxX1 = x - 40, p.SDBoxX2 = x + 40, p.SDBoxY1 = y - 40, p.SDBoxY2 = y + 40;
        p.WBPX1 = 200, p.WBPX2 = 300, p.WBPY1 = y - 50, p.WBPY2 = y + 50;
        p.WBPX = 250, p.WBPY = y;
        p.Tier = QStringLiteral("0");
        p.Edge = QStringLiteral("T");
        s.Pads.push_back(p);
    }
    void click(float x, float y, int button = Left)
    {
        t.MouseMove(0, 0, x, y);
        t.MouseDown(button, 0, x, y);
        t.MouseUp(button, 0, x, y);
    }
    void stitchMode()
    {
        c.Stch = true;
        c.Stch_MU();
    }
    QStringList log() const
    {
        QStringList out;
        for (const HistoryEntry &e : s.CommandHistory)
            out << e.Command;
        return out;
    }
    QStringList names() const
    {
        QStringList out;
        for (const DiePad &p : s.Pads)
            out << p.PadName;
        return out;
    }

    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    DieToolController t{Services{s, prompter, view}};
    StackedController c{Services{s, prompter, view}};
};

} // namespace

TEST_F(StackedPicks, StitchStoresTheStackedPadFirstWhicheverIsPickedFirst)
{
    stitchMode();
    // A base pad first: only stacked-die pads are offered next.
    click(2000, 1000);
    EXPECT_EQ(s.StitchStep, 2);
    EXPECT_EQ(c.StchTxt, "Select Second Die Pad");
    EXPECT_EQ(s.StitchEndA, -1);
    EXPECT_EQ(s.StitchEndB, 0);
    t.MouseMove(0, 0, 3000, 1000);
    EXPECT_EQ(t.pointer, ToolPointer::Default);
    EXPECT_EQ(t.pickLine.kind, ToolOverlay::Kind::Line);
    EXPECT_FLOAT_EQ(t.pickLine.x1, 2000); // from the picked pad's centre to the mouse
    EXPECT_FLOAT_EQ(t.pickLine.x2, 3000);

    click(5000, 5000);
    ASSERT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(s.Stitches[0].Name1, "S1");
    EXPECT_EQ(s.Stitches[0].Name2, "2");
    EXPECT_EQ(log().last(), "SDSTCH>StackDeviceStitch=S1:2");
    // Back to the first pick, both dies offered again.
    EXPECT_EQ(s.StitchStep, 1);
    EXPECT_EQ(c.StchTxt, "Select First Die Pad");
    EXPECT_EQ(s.StitchEndA, -1);
    EXPECT_EQ(s.StitchEndB, -1);
    EXPECT_EQ(t.pickLine.kind, ToolOverlay::Kind::None);

    // The stacked pad first gives the same order.
    click(5000, 6000);
    EXPECT_EQ(s.StitchEndA, 0);
    click(3000, 1000);
    EXPECT_EQ(log().last(), "SDSTCH>StackDeviceStitch=S2:3");

    // A right press takes no stitch pick; a press beside every pad takes none either.
    click(5000, 5000, Right);
    click(9000, 9000);
    EXPECT_EQ(s.StitchStep, 1);
    EXPECT_EQ(s.Stitches.size(), 2u);
}

TEST_F(StackedPicks, MovingAStitchEndChangesOnlyTheFirstStitchOfThePad)
{
    stitchMode();
    s.Stitches = {{"S1", "2", false}, {"S2", "2", false}};
    t.MoveStitchEnd(); // no first pad yet: nothing
    EXPECT_EQ(s.StitchStep, 1);

    click(2000, 1000);
    // Back over the first pad: it is passed over, nothing is offered.
    t.MouseMove(0, 0, 2000, 1000);
    EXPECT_EQ(t.pointer, ToolPointer::Default);
    t.MoveStitchEnd();
    EXPECT_EQ(s.StitchStep, 3);
    // The end stays on its die: base pads are offered, stacked pads are not.
    EXPECT_EQ(s.StitchEndA, 0);
    EXPECT_EQ(s.StitchEndB, -1);
    t.MouseMove(0, 0, 5000, 5000);
    EXPECT_EQ(t.pointer, ToolPointer::Default);

    click(1000, 1000);
    EXPECT_EQ(s.Stitches[0].Name2, "1");
    EXPECT_EQ(s.Stitches[1].Name2, "2");
    EXPECT_EQ(log().last(), "SDMS>StackDieMoveStich=2:1");
    EXPECT_EQ(s.StitchStep, 1);
    EXPECT_EQ(c.StchTxt, "Select First Die Pad");

    // A pad in no stitch: the step stays 3 and nothing is logged.
    const int lines = int(log().size());
    click(3000, 1000);
    t.MoveStitchEnd();
    click(2000, 1000);
    EXPECT_EQ(s.StitchStep, 3);
    EXPECT_EQ(log().size(), lines);
}

// The logged "SDDS" line removes every stitch of its stacked-die pad, so the pop-up does too.
TEST_F(StackedPicks, DeleteStitchRemovesTheStitchesOfTheFirstStitchsStackedPad)
{
    stitchMode();
    s.Stitches = {{"S1", "2", false}, {"S2", "3", false}, {"s1", "1", false}};
    t.DeleteStitch(); // no pad picked yet
    EXPECT_EQ(s.Stitches.size(), 3u);

    // Base pad 1's first stitch is s1's: both stitches of that stacked-die pad go.
    click(1000, 1000);
    t.DeleteStitch();
    ASSERT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(s.Stitches[0].Name1, "S2");
    EXPECT_EQ(log().last(), "SDDS>StackDeviceDeleteStitch=\"s1\"");
    EXPECT_EQ(s.StitchStep, 1);
    EXPECT_EQ(c.StchTxt, "Select First Die Pad");

    // A pad in no stitch changes nothing and logs nothing.
    const int lines = int(log().size());
    click(2000, 1000);
    t.DeleteStitch();
    EXPECT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(log().size(), lines);

    click(5000, 6000);
    t.DeleteStitch();
    EXPECT_TRUE(s.Stitches.empty());
    EXPECT_EQ(log().last(), "SDDS>StackDeviceDeleteStitch=S2");
}

TEST_F(StackedPicks, AbortStartsOverAndCancelLeavesTheMode)
{
    stitchMode();
    click(2000, 1000);
    t.AbortStitch();
    EXPECT_EQ(s.StitchStep, 1);
    EXPECT_EQ(s.StitchMode, -1);
    EXPECT_TRUE(c.Stch);
    EXPECT_EQ(c.StchTxt, "Select First Die Pad");

    click(2000, 1000);
    t.CancelStitch();
    EXPECT_EQ(s.StitchMode, 0);
    EXPECT_EQ(s.StitchStep, 0);
    EXPECT_FALSE(c.Stch);
    EXPECT_TRUE(c.StchTxt.isEmpty());
    EXPECT_FALSE(c.CmdEnabled[StackedController::SaveStitches]);
    EXPECT_EQ(t.pickLine.kind, ToolOverlay::Kind::None);
}

TEST_F(StackedPicks, PickAndPlaceMovesTheSourceAndLogsWhatReplaysIt)
{
    s.Pads.back().Tier.clear(); // S2 has no tier: in neither list
    c.PandP = true;
    c.PandP_MU();
    // A base pad is no source.
    click(2000, 0);
    EXPECT_EQ(s.PickPlaceStep, 1);

    // Any button picks (a right press then opens the pop-up, which is the host's).
    t.MouseMove(0, 0, 250, 5000);
    t.MouseDown(Right, 0, 250, 5000);
    t.MouseUp(Right, 0, 250, 5000);
    EXPECT_EQ(s.PickPlaceStep, 2);
    EXPECT_EQ(c.PnPtxt, "Select Destination Bond Pad");
    // A pad not in the destination list changes nothing.
    click(250, 6000);
    EXPECT_EQ(s.PickPlaceStep, 2);
    EXPECT_EQ(names(), QStringList({"1", "2", "3", "S1", "S2"}));

    click(2000, 0);
    EXPECT_EQ(names(), QStringList({"1", "S1", "2", "3", "S2"}));
    EXPECT_EQ(s.PickPlaceStep, 1);
    EXPECT_EQ(c.PnPtxt, "Select Source Bond Pad");
    const QStringList l = log();
    EXPECT_EQ(l.mid(l.size() - 3), QStringList({"SDSL1>StackedDevicesSelectList1=S1",
                                                "SDSL2>StackedDevicesSelectList2=2", "SDX>StackDeviceExecute"}));
}

TEST_F(StackedPicks, PropertiesModeShowsTheStackedPadUnderTheMouse)
{
    std::vector<int> shown;
    t.host.showPadGrid = [&](int pad) { shown.push_back(pad); };
    s.Pads[0].Selected = "Y";
    c.HandleStackedDeviceButton(StackedController::Properties);
    ASSERT_TRUE(s.SDPropMode);
    t.MouseMove(0, 0, 5000, 6000);
    EXPECT_EQ(shown, std::vector<int>({4}));
    for (const DiePad &p : s.Pads)
        EXPECT_TRUE(p.Selected.isEmpty());
    ASSERT_EQ(c.Pins[0].size(), 2u);
    EXPECT_FALSE(c.Pins[0][0].ticked);
    EXPECT_TRUE(c.Pins[0][1].ticked);
}
