#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace tess;

namespace {

constexpr int Left = 1, NoButton = 0, Shift = 1, Ctrl = 2;

// A 1000 x 1000 micron die whose outline fills a 10000-unit picture (10 picture units per
// micron), shown at zoom 1 so that view units are picture units.
class DieToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.DieWidth = s.DieHeight = QStringLiteral("1000");
        s.DieOutlineEX = s.DieOutlineEY = 10000;
        s.ScaleX = s.ScaleY = 10;
        s.DiePicWidth = s.DiePicHeight = 10000;
        s.Zoom = 1;
    }
    DiePad &add(const QString &name, float x, float y, float half = 50)
    {
        DiePad p;
        p.PadName = name;
        p.X1 = x - half;
        p.X2 = x + half;
        p.Y1 = y - half;
        p.Y2 = y + half;
        p.recomputeCentre();
        p.WBPX1 = p.X1 - 1000;
        p.WBPX2 = p.X2 - 1000;
        p.WBPY1 = p.Y1;
        p.WBPY2 = p.Y2;
        p.WBPX = (p.WBPX1 + p.WBPX2) / 2;
        p.WBPY = p.Y;
        p.Tier = QStringLiteral("0");
        s.Pads.push_back(p);
        return s.Pads.back();
    }
    const DiePad *pad(const QString &name) const
    {
        for (const DiePad &p : s.Pads)
            if (p.PadName == name)
                return &p;
        return nullptr;
    }
    QStringList log() const
    {
        QStringList out;
        for (const HistoryEntry &e : s.CommandHistory)
            out << e.Command;
        return out;
    }
    QStringList selected() const
    {
        QStringList out;
        for (const DiePad &p : s.Pads)
            if (!p.Selected.isEmpty())
                out << p.PadName;
        return out;
    }
    void drag(int shift, float x1, float y1, float x2, float y2)
    {
        t.MouseDown(Left, shift, x1, y1);
        t.MouseMove(Left, shift, (x1 + x2) / 2, (y1 + y2) / 2);
        t.MouseMove(Left, shift, x2, y2);
        t.MouseUp(Left, shift, x2, y2);
    }

    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    DieToolController t{Services{s, prompter, view}};
};

} // namespace

TEST_F(DieToolsTest, BandSelectionAddsTogglesAndLogsItsCorners)
{
    add("3", 1000, 1000);
    add("4", 2000, 2000);
    add("7", 8000, 8000).Selected = "Y";
    drag(Shift, 500, 500, 2500, 2500);
    EXPECT_EQ(selected(), QStringList({"3", "4", "7"}));
    EXPECT_EQ(t.BlockPads, std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(s.DieView.BlockSelect);
    EXPECT_EQ(log().last(), "BS>BlockSelect=Shift (50.000:950.000) (250.000:750.000)");
    EXPECT_EQ(t.overlay.kind, ToolOverlay::Kind::None);

    // Drawn from the lower right to the upper left nothing is inside, but pad 7 was selected.
    for (DiePad &p : s.Pads)
        p.Selected.clear();
    s.Pads[2].Selected = "Y";
    s.DieView.BlockSelect = false;
    drag(Shift, 2500, 2500, 500, 500);
    EXPECT_EQ(selected(), QStringList({"7"}));
    EXPECT_EQ(log().size(), 2);

    // Ctrl toggles: the selected pad 7 goes; a band leaving nothing selected logs nothing.
    s.DieView.BlockSelect = false;
    drag(Ctrl, 7500, 7500, 8500, 8500);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(log().size(), 2);
}

TEST_F(DieToolsTest, BandSelectionSkipsStackedPadsWithShiftAndPadsWithoutTierOnTheBondTab)
{
    add("1", 1000, 1000).SDPad = true;
    add("2", 1500, 1500);
    drag(Shift, 500, 500, 2000, 2000);
    EXPECT_EQ(selected(), QStringList({"2"}));
    for (DiePad &p : s.Pads)
        p.Selected.clear();
    s.DieView.BlockSelect = false;
    drag(Ctrl, 500, 500, 2000, 2000);
    EXPECT_EQ(selected(), QStringList({"1", "2"}));

    // Bond pad tab: the bond pads' centres are tested; a pad without tier only by Ctrl.
    for (DiePad &p : s.Pads)
        p.Selected.clear();
    s.Pads[1].Tier.clear();
    s.DieView.Tab = 1;
    s.DieView.BlockSelect = false;
    drag(Shift, -500, 500, 1000, 2000);
    EXPECT_EQ(selected(), QStringList({"1"}));
}

TEST_F(DieToolsTest, BlockMoveOfDiePadsByDragLogsTheDistanceInMicrons)
{
    add("12", 1000, 1000);
    add("13", 1000, 2000);
    add("14", 1000, 3000);
    add("15", 5000, 5000);
    drag(Shift, 500, 500, 1500, 3500);
    ASSERT_EQ(selected(), QStringList({"12", "13", "14"}));
    // Press on the block, drag 500 right and 200 down in three steps, release.
    t.MouseDown(Left, 0, 3000, 3000);
    t.MouseMove(Left, 0, 3100, 3050);
    t.MouseMove(Left, 0, 3400, 3100);
    t.MouseMove(Left, 0, 3500, 3200);
    t.MouseUp(Left, 0, 3500, 3200);
    EXPECT_EQ(log().last(), "BDPM>BlockDiePadMove=(50.000:-20.000) 12:13:14");
    EXPECT_FLOAT_EQ(pad("12")->X1, 1450);
    EXPECT_FLOAT_EQ(pad("12")->X, 1500);
    EXPECT_FLOAT_EQ(pad("14")->Y, 3200);
    EXPECT_FLOAT_EQ(pad("15")->X, 5000);
    // The block stays selected and moves again from where it is.
    EXPECT_TRUE(s.DieView.BlockSelect);
    t.MouseDown(Left, 0, 3500, 3200);
    t.MouseMove(Left, 0, 3400, 3200);
    t.MouseUp(Left, 0, 3400, 3200);
    EXPECT_EQ(log().last(), "BDPM>BlockDiePadMove=(-10.000:0.000) 12:13:14");
    EXPECT_FLOAT_EQ(pad("12")->X, 1400);
}

TEST_F(DieToolsTest, BlockMoveOfBondPadsMovesTheirBoxesAndCentres)
{
    add("1", 1000, 1000);
    add("2", 1000, 2000);
    s.DieView.Tab = 1;
    drag(Shift, -500, 500, 500, 2500);
    ASSERT_EQ(selected(), QStringList({"1", "2"}));
    int snapped = 0;
    t.host.settleBondPad = [&](int) { ++snapped; };
    t.MouseDown(Left, 0, 0, 0);
    t.MouseMove(Left, 0, -250, 100);
    t.MouseUp(Left, 0, -250, 100);
    EXPECT_EQ(log().last(), "BWBPM>BlockWBPMove=(-25.000:-10.000) 1:2");
    EXPECT_FLOAT_EQ(pad("1")->WBPX, -250);
    EXPECT_FLOAT_EQ(pad("1")->WBPX1, -300);
    EXPECT_FLOAT_EQ(pad("2")->WBPY, 2100);
    EXPECT_FLOAT_EQ(pad("1")->X, 1000); // the die pad stays
    EXPECT_GT(snapped, 0);
}

TEST_F(DieToolsTest, OutlineFromABandInAnyCornerOrderGivesItsScales)
{
    s.DieOutlineEX = s.DieOutlineEY = 0;
    s.DieWidth = "2000";
    s.DieHeight = "1500";
    struct Case {
        float x1, y1, x2, y2;
    } cases[] = {{3000, 2000, 1000, 500}, {1000, 500, 3000, 2000}, {1000, 2000, 3000, 500}};
    for (const Case &c : cases) {
        s.EditMode = "DrawDieOutline";
        drag(0, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(log().last(), "DOC>DieOutlineCreate=(1000:500) (3000:2000)");
        EXPECT_FLOAT_EQ(s.DieOutlineSX, 1000);
        EXPECT_FLOAT_EQ(s.DieOutlineEY, 2000);
        EXPECT_FLOAT_EQ(s.ScaleX, 1);
        EXPECT_FLOAT_EQ(s.ScaleY, 1);
        EXPECT_EQ(s.EditMode, "EditDieOutline");
    }
    // With "Click and Drag" on: a click, a move with no button held, a second click.
    s.ClickDrag = true;
    s.EditMode = "DrawDieOutline";
    s.DieOutlineEX = s.DieOutlineEY = 0;
    t.MouseDown(Left, 0, 3000, 2000);
    t.MouseUp(Left, 0, 3000, 2000);
    t.MouseMove(NoButton, 0, 1000, 500);
    t.MouseDown(Left, 0, 1000, 500);
    t.MouseUp(Left, 0, 1000, 500);
    EXPECT_EQ(log().last(), "DOC>DieOutlineCreate=(1000:500) (3000:2000)");
    EXPECT_FLOAT_EQ(s.DieOutlineEX, 3000);
    s.ClickDrag = false;
    // A click without a drag creates nothing; without a die size the outline is set, the
    // message shown and the scales kept.
    const int lines = int(log().size());
    s.EditMode = "DrawDieOutline";
    drag(0, 700, 700, 700, 700);
    EXPECT_EQ(log().size(), lines);
    // Without a die size the move handler draws no band: the band end is set by hand here.
    s.DieWidth.clear();
    t.MouseDown(Left, 0, 0, 0);
    s.BandX2 = s.BandY2 = 4000;
    t.MouseUp(Left, 0, 4000, 4000);
    EXPECT_EQ(log().last(), "DOC>DieOutlineCreate=(0:0) (4000:4000)");
    EXPECT_EQ(prompter.messages().last(), "Enter Die Size Information");
    EXPECT_FLOAT_EQ(s.ScaleX, 1);
}

TEST_F(DieToolsTest, OutlineHandleDragsAndTheEditLine)
{
    s.EditMode = "EditDieOutline";
    s.DieView.Handles[6] = {-50, 4950, 50, 5050};  // left centre
    s.DieView.Handles[8] = {4950, 4950, 5050, 5050}; // centre
    t.MouseMove(NoButton, 0, 0, 5000);
    EXPECT_EQ(s.DieHandle, "Dielc");
    EXPECT_EQ(t.pointer, ToolPointer::SizeWE);
    drag(0, 0, 5000, 2000, 5000);
    EXPECT_FLOAT_EQ(s.DieOutlineSX, 2000);
    EXPECT_FLOAT_EQ(s.ScaleX, 8);
    EXPECT_FLOAT_EQ(s.ScaleY, 10);
    EXPECT_EQ(log().last(), "DOE>DieOutlineEdit=(2000:0) (10000:10000)");
    // The centre handle moves the outline and keeps the scales.
    t.MouseMove(NoButton, 0, 5000, 5000);
    EXPECT_EQ(s.DieHandle, "Diec");
    drag(0, 5000, 5000, 5100, 5300);
    EXPECT_FLOAT_EQ(s.DieOutlineSX, 2100);
    EXPECT_FLOAT_EQ(s.DieOutlineEY, 10300);
    EXPECT_FLOAT_EQ(s.ScaleX, 8);
}

TEST_F(DieToolsTest, CreatedPadGetsTheNextFreeNameAndIsTheOnlySelectedPad)
{
    add("1", 1000, 1000);
    add("3", 1000, 3000).Selected = "Y";
    s.EditMode = "CreateDiePad";
    drag(0, 4000, 4000, 4800, 4600);
    // Two pads: "3" is taken, so the new pad is 4.
    const DiePad *p = pad("4");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->X1, 4000);
    EXPECT_FLOAT_EQ(p->X2, 4800);
    EXPECT_FLOAT_EQ(p->Y, 4300);
    EXPECT_EQ(selected(), QStringList({"4"}));
    EXPECT_EQ(log().last(), "DPCR>DiePadCreate=(440.000:570.000) (80.000:60.000)");

    // A click without a drag creates nothing; a zero scale is refused with a message.
    drag(0, 6000, 6000, 6000, 6000);
    EXPECT_EQ(s.Pads.size(), 3u);
    s.ScaleY = 0;
    drag(0, 6000, 6000, 6500, 6500);
    EXPECT_EQ(s.Pads.size(), 3u);
    EXPECT_EQ(prompter.messages().last(), "Enter Die Size Information");
}

// The copy tool logs the copy command, so it copies as that command does: the whole pad.
TEST_F(DieToolsTest, CopyIsTheHoveredPadAtTheDraggedPlace)
{
    for (int i = 1; i <= 10; ++i)
        add(QString::number(i), 150, 130 + 600 * i, 50);
    DiePad &src = s.Pads[0];
    src.X1 = 100;
    src.X2 = 200;
    src.Y1 = 100;
    src.Y2 = 160;
    src.recomputeCentre();
    src.Net = "VDD";
    // Its wire leaves 3 along and 2 across its left side: the site 20 and 30 units off.
    src.Edge = "L";
    src.CBPUseOffset = true;
    src.CBPOffsetX = 3;
    src.CBPOffsetY = 2;
    src.CBPSiteX = 130;
    src.CBPSiteY = 100;
    s.EditMode = "Copy";
    t.MouseMove(NoButton, 0, 150, 130); // the hover picks pad 1
    EXPECT_EQ(s.PickedPads[0], 0);
    drag(0, 150, 130, 650, 170);
    const DiePad *copy = pad("11");
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->X1, 600);
    EXPECT_FLOAT_EQ(copy->Y1, 140);
    EXPECT_FLOAT_EQ(copy->X2, 700);
    EXPECT_FLOAT_EQ(copy->Y, 170);
    EXPECT_EQ(copy->Net, "VDD");
    // The offsets are the pad's; the wire leaves the copy, along and across its own side (the
    // top), not the source.
    ASSERT_EQ(copy->Edge, "T");
    EXPECT_TRUE(copy->CBPUseOffset);
    EXPECT_FLOAT_EQ(copy->CBPOffsetX, 3);
    EXPECT_FLOAT_EQ(copy->CBPOffsetY, 2);
    EXPECT_FLOAT_EQ(copy->CBPSiteX, 680);
    EXPECT_FLOAT_EQ(copy->CBPSiteY, 150);
    EXPECT_EQ(selected(), QStringList({"11"}));
    EXPECT_EQ(log().last(), "DPCO>DiePadCopy=1 (65.000:983.000)");
}

TEST_F(DieToolsTest, PadEditByItsHandleLogsPlaceAndSize)
{
    add("1", 1000, 1000);
    add("2", 1000, 3000);
    s.EditMode = "EditBondPads";
    // The hover marks the pad; its right-centre handle box (filled by the redraw) is grabbed.
    t.MouseMove(NoButton, 0, 1000, 1000);
    ASSERT_EQ(s.PickedPads[0], 0);
    s.DieView.Handles[7] = {1040, 990, 1060, 1010};
    // The inner half of the handle: outside the pad the hover would let the pad go.
    t.MouseMove(NoButton, 0, 1045, 1000);
    EXPECT_EQ(s.DieHandle, "Dierc");
    drag(0, 1045, 1000, 1250, 1000);
    EXPECT_FLOAT_EQ(pad("1")->X2, 1250);
    EXPECT_FLOAT_EQ(pad("1")->X, 1100);
    EXPECT_EQ(log().last(), "DPE>DiePadEdit=1 (110.000:900.000) (30.000:10.000)");
}

TEST_F(DieToolsTest, DeletingPadsEndsTheBlockAndDropsTheirStitches)
{
    add("5", 1000, 1000);
    add("6", 1000, 2000);
    add("9", 1000, 3000);
    s.Stitches = {{"S1", "6", 0}, {"S2", "9", 0}, {"S3", "5", 0}};
    drag(Shift, 500, 1500, 1500, 3500);
    ASSERT_EQ(t.BlockPads, std::vector<int>({1, 2}));
    t.DeleteSelectedPads();
    EXPECT_EQ(log().last(), "BDPD>BlockDiePadDelete=6:9");
    EXPECT_TRUE(t.BlockPads.empty());
    EXPECT_FALSE(s.DieView.BlockSelect);
    EXPECT_EQ(s.PickedPads[0], -1);
    ASSERT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(s.Stitches[0].Name2, "5");
    // A later press is no block move of the deleted pads.
    t.MouseDown(Left, 0, 1000, 1000);
    t.MouseMove(Left, 0, 1200, 1000);
    t.MouseUp(Left, 0, 1200, 1000);
    EXPECT_FLOAT_EQ(pad("5")->X, 1000);
    EXPECT_FALSE(log().last().startsWith("BDPM"));

    // A stacked-die pad of the same name does not keep the base-die end alive. The line names
    // no pad: "5" would delete the stacked-die pad too on replay.
    add("5", 5000, 5000).SDPad = true;
    s.Stitches.push_back({"5", "9", 0});
    s.Pads[0].Selected = "Y";
    t.DeleteSelectedPads();
    EXPECT_EQ(log().last(), "BDPD>BlockDiePadDelete");
    ASSERT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(s.Stitches[0].Name1, "5");
    s.Stitches.push_back({"S4", "5", 0});
    s.Pads[0].Selected = "Y";
    t.DeleteSelectedPads();
    EXPECT_TRUE(s.Stitches.empty());
}

TEST_F(DieToolsTest, AutoRenumberBothWaysFromThePickedPin1)
{
    const char *names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i)
        add(names[i], 100, 1000 + 1000 * i).PckagePin = "p";
    s.Stitches = {{"S", "C", 0}, {"T", "A", 0}};
    // Clockwise from C: C, B, A, E, D named 1 to 5; package pins stay.
    s.RenumberDirection = "N";
    s.PickedPads[0] = 2;
    t.AutoRenumber();
    QStringList got;
    for (const DiePad &p : s.Pads)
        got << QString::number(p.Y) + "=" + p.PadName;
    EXPECT_EQ(got, QStringList({"3000=1", "2000=2", "1000=3", "5000=4", "4000=5"}));
    EXPECT_EQ(log().last(), "RASP1>RenumberAutoPin1=C");
    EXPECT_EQ(s.Pads[0].PckagePin, "p");
    // The stitches follow their pads.
    EXPECT_EQ(s.Stitches[0].Name2, "1");
    EXPECT_EQ(s.Stitches[1].Name2, "3");
    EXPECT_EQ(s.PickedPads[0], -1);

    // Counter-clockwise from the pad at Y 5000, counted round the die in side order whatever
    // order the pads stood in (here the clockwise one): a split pad takes one number for both
    // segments, a stacked-die pad keeps its name, the package pins follow.
    s.RenumberDirection.clear();
    auto at = [&](float y) -> DiePad & {
        for (DiePad &p : s.Pads)
            if (p.Y == y)
                return p;
        return s.Pads.back();
    };
    at(3000).SplitSuffix = "a";
    at(4000).SplitSuffix = "b";
    at(1000).SDPad = true;
    at(1000).PadName = "SD";
    s.PickedPads[0] = int(&at(5000) - s.Pads.data());
    t.AutoRenumber();
    got.clear();
    for (const DiePad &p : s.Pads)
        got << p.PadName + "/" + p.PckagePin;
    EXPECT_EQ(got, QStringList({"1/1", "SD/p", "2/2", "3a/3a", "3b/3b"}));
    EXPECT_TRUE(selected().isEmpty());

    // No pin 1: nothing happens.
    const int lines = int(log().size());
    s.PickedPads[0] = -1;
    t.AutoRenumber();
    EXPECT_EQ(log().size(), lines);
}

TEST_F(DieToolsTest, ManualRenumberingEndsWithTheLastPad)
{
    add("x", 1000, 1000);
    add("y", 1000, 2000);
    QString total = "2", next = "1";
    bool closed = false;
    t.host.renumManLabel = [&](int i) -> QString & { return i == 0 ? total : next; };
    t.host.closeRenumMan = [&] { closed = true; };
    s.EditMode = "RenumberManual";
    s.PickedPads[0] = 1;
    t.MouseDown(Left, 0, 1000, 2000);
    EXPECT_EQ(s.Pads[1].PadName, "1");
    EXPECT_EQ(next, "2");
    t.MouseDown(Left, 0, 1000, 2000); // already renumbered: nothing
    EXPECT_EQ(next, "2");
    s.PickedPads[0] = 0;
    t.MouseDown(Left, 0, 1000, 1000);
    EXPECT_EQ(s.Pads[0].PadName, "2");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(s.EditMode.isEmpty());
    EXPECT_EQ(log(), QStringList({"RenumberManualPin=1:1", "RenumberManualPin=0:2"}));
}

TEST_F(DieToolsTest, MeasureShowsAndLogsTheDistance)
{
    s.EditMode = "Measure";
    t.MouseDown(Left, 0, 1000, 1000);
    t.MouseMove(Left, 0, 1300, 1400);
    EXPECT_EQ(t.MeasureText, "*Distance = 50.000   X = 30.000   Y = 40.000");
    EXPECT_EQ(t.overlay.kind, ToolOverlay::Kind::Line);
    t.MouseUp(Left, 0, 1300, 1400);
    EXPECT_EQ(log().last(), "*Distance = 50.000   X = 30.000   Y = 40.000");
}

TEST_F(DieToolsTest, NewPadNameSkipsNamesInUse)
{
    EXPECT_EQ(NewPadName(s), "1");
    add("2", 0, 0);
    add("3", 0, 0);
    EXPECT_EQ(NewPadName(s), "4");
    s.Pads[0].PadName = "x";
    EXPECT_EQ(NewPadName(s), "4"); // 3 still taken
    s.Pads[1].PadName = "y";
    EXPECT_EQ(NewPadName(s), "3");
}
