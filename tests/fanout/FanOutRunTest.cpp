#include "FanOutFixture.h"

#include "fanout/FanOutGeometry.h"

namespace tess::test {

namespace {

class FanOutGroups : public FanOutFixture {};
class FanOutSteps : public FanOutFixture {};
class FanOutRun : public FanOutFixture {};

QStringList groupsAndMarks(FanOutEngine &e, FoSide side)
{
    QStringList out;
    for (int i = 0; i < int(e.sideList(side).size()); ++i)
        out << QString::number(e.sidePad(side, i).Group) + e.sidePad(side, i).GroupMark;
    return out;
}

TEST_F(FanOutGroups, PitchCountsEveryBaseDiePadOfEachSide)
{
    state.DieWidth = QStringLiteral("5000");
    state.DieHeight = QStringLiteral("4000");
    for (int i = 0; i < 9; ++i) {
        addPad(QStringLiteral("L%1").arg(i), "L", 110, 120 + i * 20, "", 76, 120 + i * 20);
        addPad(QStringLiteral("B%1").arg(i), "B", 120 + i * 20, 490, "", 120 + i * 20, 524);
        addPad(QStringLiteral("R%1").arg(i), "R", 490, 120 + i * 20, "", 524, 120 + i * 20);
        addPad(QStringLiteral("T%1").arg(i), "T", 120 + i * 20, 110, "", 120 + i * 20, 76);
    }
    // A stacked-die pad is grouped but not counted.
    addPad(QStringLiteral("SD1"), "L", 110, 400, "0", 76, 400).SDPad = true;
    formSides();
    EXPECT_FLOAT_EQ(engine.GroupPitch, 600);
    EXPECT_EQ(engine.sideList(FoSide::Left).size(), 1u); // the untiered pads are dropped
}

TEST_F(FanOutGroups, GroupsAndMarksAlongASide)
{
    // Left and right sides hold six pads each (the right ones untiered): pitch (2100/7 * 2 + 600 * 2) / 3.
    state.DieWidth = QStringLiteral("600");
    state.DieHeight = QStringLiteral("2100");
    addPad(QStringLiteral("R0"), "R", 490, 50, "", 524, 50);
    const float ys[] = {100, 180, 260, 900, 980};
    for (float y : ys) {
        addPad(QStringLiteral("L%1").arg(y), "L", 110, y, "0", 76, y);
        addPad(QStringLiteral("R%1").arg(y), "R", 490, y, "", 524, y);
    }
    // An untiered pad between two tiered ones is dropped before the groups are cut.
    addPad(QStringLiteral("X"), "L", 110, 600, "", 76, 600);
    std::swap(state.Pads[state.Pads.size() - 1], state.Pads[6]);
    formSides();
    EXPECT_FLOAT_EQ(engine.GroupPitch, 600);
    EXPECT_EQ(groupsAndMarks(engine, FoSide::Left),
              QStringList({"1S", "1M", "1E", "2S", "2E"}));
}

TEST_F(FanOutGroups, PadsExactlyOnePitchApartOpenANewGroup)
{
    state.DieWidth = QStringLiteral("900");
    state.DieHeight = QStringLiteral("0");
    addPad(QStringLiteral("1"), "L", 110, 100, "0", 76, 100);
    addPad(QStringLiteral("2"), "L", 110, 700, "0", 76, 700);
    formSides(); // pitch (900 * 2) / 3 = 600
    EXPECT_EQ(groupsAndMarks(engine, FoSide::Left), QStringList({"1E", "2E"}));
}

TEST_F(FanOutGroups, NeighbouringGroupsTooCloseAreCombined)
{
    state.DieWidth = state.DieHeight = QStringLiteral("0"); // every pad a group of its own
    const float ys[] = {100, 200, 300, 400, 500};
    for (float y : ys)
        addPad(QStringLiteral("%1").arg(y), "L", 110, y, "0", 76, y == 300 ? 212 : y);
    formSides();
    ASSERT_EQ(groupsAndMarks(engine, FoSide::Left), QStringList({"1E", "2E", "3E", "4E", "5E"}));
    EXPECT_TRUE(engine.CombineGroups(QStringLiteral("Left")));
    EXPECT_EQ(engine.FOTxt, QStringLiteral("Combining Group 2 to 3\r\n"));
    // Merging renumbers only; the marks wait for a call that merges nothing.
    EXPECT_EQ(groupsAndMarks(engine, FoSide::Left), QStringList({"1E", "2E", "2E", "3E", "4E"}));
    EXPECT_FALSE(engine.CombineGroups(QStringLiteral("top")));
    EXPECT_FALSE(engine.CombineGroups(QStringLiteral("Top"))); // no pads there
}

TEST_F(FanOutGroups, SameTierPadsAcrossAnotherTierAreCombined)
{
    state.DieWidth = state.DieHeight = QStringLiteral("0");
    state.Tiers[1] = state.Tiers[0];
    state.Tiers[1].Dist = 40;
    // Tier-1 pads at 100 and 104 (closer than 5) with a tier-2 pad between them further out.
    addPad(QStringLiteral("1"), "L", 110, 100, "0", 76, 100);
    addPad(QStringLiteral("2"), "L", 110, 200, "1", 56, 180);
    addPad(QStringLiteral("3"), "L", 110, 300, "0", 76, 112);
    formSides();
    EXPECT_TRUE(engine.CombineGroups(QStringLiteral("Left")));
    EXPECT_EQ(groupsAndMarks(engine, FoSide::Left), QStringList({"1E", "1E", "2E"}));
}

TEST_F(FanOutSteps, AccelerationTerm)
{
    engine.settings.Accelerate = true;
    engine.settings.Effort = 4;
    state.ScaleX = 15;
    engine.FoQuietSteps = 2;
    EXPECT_FLOAT_EQ(engine.FanOutAcceleration(QStringLiteral("Top")), 0.3f);
    EXPECT_FLOAT_EQ(engine.FanOutAcceleration(QStringLiteral("Left")), 0.2f); // ScaleY 10
    EXPECT_EQ(engine.FanOutAcceleration(QStringLiteral("T")), 0);
    engine.settings.Effort = 10;
    EXPECT_EQ(engine.FanOutAcceleration(QStringLiteral("Top")), 0);
    engine.settings.Effort = 4;
    engine.settings.Accelerate = false;
    EXPECT_EQ(engine.FanOutAcceleration(QStringLiteral("Top")), 0);
}

TEST_F(FanOutSteps, TierBoundaryWithTierOverRun)
{
    state.Tiers[2].Dist = 99; // inactive: its boundary is not touched
    engine.settings.TierOverRun = 10;
    engine.SetTierBoundaries();
    EXPECT_FLOAT_EQ(engine.TierMinX[0], 53.6f);
    EXPECT_FLOAT_EQ(engine.TierMaxX[0], 546.4f);
    EXPECT_FLOAT_EQ(engine.TierMinY[0], 53.6f);
    EXPECT_EQ(engine.TierMinX[2], 0);
    engine.settings.TierOverRun = 0;
    engine.SetTierBoundaries();
    EXPECT_FLOAT_EQ(engine.TierMinX[0], 76);
    EXPECT_FLOAT_EQ(engine.TierMaxX[0], 524);
}

// Left side at ScaleY 2, one group of two pads of one tier with P2P 50.
TEST_F(FanOutSteps, BackwardPassBringsTheGapToItsRule)
{
    state.ScaleX = state.ScaleY = 2;
    state.Tiers[0].P2P = 50;
    struct Case {
        float lowerY;
        float upperAfter; // picture units
    } cases[] = {{1050, 2000 - 20}, {1070, 2000 + 20}, {1060, 2000}};
    for (const Case &c : cases) {
        state.Pads.clear();
        addPad(QStringLiteral("U"), "L", 510, 1000, "0", 476, 1000);
        addPad(QStringLiteral("D"), "L", 510, 1010, "0", 476, c.lowerY);
        formSides();
        engine.SpaceLeftGroup(1, 0);
        EXPECT_FLOAT_EQ(pad(QStringLiteral("U"))->WBPY, c.upperAfter) << c.lowerY;
        EXPECT_FLOAT_EQ(pad(QStringLiteral("D"))->WBPY, c.lowerY * 2) << c.lowerY;
        EXPECT_FLOAT_EQ(pad(QStringLiteral("U"))->WBPY1, c.upperAfter - 10);
    }
}

TEST_F(FanOutSteps, OnePadGroupStaysAndTopSideMovesTheOtherWay)
{
    addPad(QStringLiteral("1"), "T", 300, 110, "0", 300, 76);
    addPad(QStringLiteral("2"), "T", 290, 110, "0", 293, 76); // to the left: after pad 1 on the top side
    formSides();
    engine.SpaceTopGroup(0, 0);
    EXPECT_FLOAT_EQ(pad(QStringLiteral("1"))->WBPX, 3000);
    // Centres 7 apart overlap by 3: the backward pass pushes pad 1 right by 5 + 3, so the
    // forward pass finds the rule kept.
    engine.SpaceTopGroup(1, 0);
    EXPECT_FLOAT_EQ(pad(QStringLiteral("1"))->WBPX, 3000 + 80);
    EXPECT_FLOAT_EQ(pad(QStringLiteral("2"))->WBPX, 2930);
}

TEST_F(FanOutSteps, CentringOneGroup)
{
    engine.settings.CenterGroups = true;
    addPad(QStringLiteral("1"), "T", 100, 110, "0", 120, 76);
    formSides();
    engine.CenterGroup(0, 0, QStringLiteral("T"));
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 1100); // half the offset
    engine.settings.CenterGroups = false;
    engine.CenterGroup(0, 0, QStringLiteral("T"));
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 1100);
}

TEST_F(FanOutSteps, CentringInnerTiersMoveLess)
{
    engine.settings.CenterGroups = true;
    state.Tiers[0].Dist = 100;
    state.Tiers[1] = state.Tiers[0];
    state.Tiers[1].Dist = 200;
    addPad(QStringLiteral("1"), "T", 100, 110, "0", 116, 0);
    addPad(QStringLiteral("2"), "T", 90, 110, "1", 106, 0);
    formSides();
    engine.CenterGroup(1, 0, QStringLiteral("T"));
    // shift = ((100 + 90) / 2 - (116 + 106) / 2) / 2 = -8 user units.
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 1160 - 40);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 1060 - 80);

    // The wire-angle rule leaves a group whose ends slant alike.
    engine.settings.CenterWireAngle = true;
    state.Pads[0].WBPX = 1050; // 5 right of its die pad on tier 1 (ratio 0.5): 10 normalised
    state.Pads[1].WBPX = 800;  // 10 left of its die pad on tier 2: 10
    engine.CenterGroup(1, 0, QStringLiteral("T"));
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 1050);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 800);
}

// No outer tier distance to compare with, or a pad beyond the outermost active tier: the
// centring stays finite and moves every tier alike.
TEST_F(FanOutSteps, CentringWithoutAnOuterDistance)
{
    engine.settings.CenterGroups = true;
    state.Tiers[0].Dist = 0;
    state.Tiers[1] = state.Tiers[0];
    addPad(QStringLiteral("1"), "T", 100, 110, "0", 116, 0);
    addPad(QStringLiteral("2"), "T", 90, 110, "1", 106, 0);
    formSides();
    engine.CenterGroup(1, 0, QStringLiteral("T"));
    EXPECT_FLOAT_EQ(state.Pads[0].WBPX, 1160 - 80);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 1060 - 80);

    // Tier 2 no longer active: its ratio is 0, so the wire-angle rule leaves its pad alone.
    state.Tiers[0].Dist = 100;
    state.Tiers[1].Active = QStringLiteral("N");
    engine.settings.CenterWireAngle = true;
    const float second = state.Pads[1].WBPX;
    engine.CenterGroup(1, 0, QStringLiteral("T"));
    EXPECT_TRUE(std::isfinite(state.Pads[0].WBPX));
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, second);
}

// One pad on each side straight out from its die pad, the left one slanted: nothing moves.
class FanOutReport : public FanOutFixture {
protected:
    void SetUp() override
    {
        FanOutFixture::SetUp();
        state.Tiers[0].MaxLen = 35;
        state.Tiers[0].MaxAngle = 10;
        addPad(QStringLiteral("LEFTPAD1"), "L", 110, 300, "0", 76, 310);
        addPad(QStringLiteral("2"), "B", 300, 490, "0", 300, 524);
        addPad(QStringLiteral("3"), "R", 490, 300, "0", 524, 300);
        addPad(QStringLiteral("4"), "T", 300, 110, "0", 300, 76);
        state.Pads[0].WBPRot = 16.38954f; // 90 - atan(34 / 10)
        engine.settings.Left = engine.settings.Right = engine.settings.Top = engine.settings.Bottom = true;
        engine.settings.All = true;
        saveAs(QStringLiteral("die7.prj"));
    }
    QString report() const { return dir.filePath(QStringLiteral("die7_FanOutStatistics.doc")); }
};

TEST_F(FanOutReport, FullRunWritesTheLogAsTheReport)
{
    ASSERT_TRUE(engine.ExecuteFanOut()) << qPrintable(prompter.messages().join(QLatin1Char('|')));
    const QByteArray expected = "Execute Fanout\r\n"
                                "*\r\nTop Fanout\r\nTop Step Count Group 1 = 11\r\n"
                                "*\r\nLeft Fanout\r\nLeft Step Count Group 1 = 11\r\n"
                                "*\r\nBottom Fanout\r\nBottom Step Count Group 1 = 11\r\n"
                                "*\r\nRight Fanout\r\nRight Step Count Group 1 = 11\r\n"
                                "*\r\nLeft Statistics\r\n"
                                "Left Max. Angle      = 16.39 Pad LEFTPAD1\r\n"
                                "Left Min. Wire Len.  = 35.44 Pad LEFTPAD1\r\n"
                                "Left Max. Wire Len.  = 35.44 Pad LEFTPAD1\r\n"
                                "*Left Max. Wire Length Errors:\r\n"
                                "Pad     MaxWireLen  Tier\r\n"
                                "LEFTPA       35.44  1\r\n"
                                "*Left Max. Wire Angle Errors:\r\n"
                                "Pad   MaxWireAngle  Tier\r\n"
                                "LEFTPA       16.39  1\r\n"
                                "*\r\nBottom Statistics\r\n"
                                "Bottom Max. Angle      = 0.00 Pad 2\r\n"
                                "Bottom Min. Wire Len.  = 34.00 Pad 2\r\n"
                                "Bottom Max. Wire Len.  = 34.00 Pad 2\r\n"
                                "*\r\nRight Statistics\r\n"
                                "Right Max. Angle      = 0.00 Pad 3\r\n"
                                "Right Min. Wire Len.  = 34.00 Pad 3\r\n"
                                "Right Max. Wire Len.  = 34.00 Pad 3\r\n"
                                "*\r\nTop Statistics\r\n"
                                "Top Max. Angle      = 0.00 Pad 4\r\n"
                                "Top Min. Wire Len.  = 34.00 Pad 4\r\n"
                                "Top Max. Wire Len.  = 34.00 Pad 4\r\n"
                                "\r\n";
    EXPECT_EQ(readFile(report()), expected);
    EXPECT_EQ(engine.FOTxt.toLatin1() + "\r\n", expected);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FanOutReport, DisabledAndEmptySides)
{
    state.Pads.pop_back(); // no pad on the top side
    engine.settings.Right = false;
    engine.settings.Effort = 5;
    ASSERT_TRUE(engine.ExecuteFanOut());
    const QString log = engine.FOTxt;
    EXPECT_TRUE(log.contains(QStringLiteral("*\r\nTop Fanout\r\n*\r\nLeft Fanout\r\nLeft Step Count Group 1 = 11\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("Right")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("*\r\nTop Statistics\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("E+27")) || log.contains(QStringLiteral("1E27")));
}

TEST_F(FanOutReport, StepCountOfAGroupWithAShortage)
{
    // A second left pad 13 units below the first: short once, then quiet.
    addPad(QStringLiteral("5"), "L", 110, 305, "0", 76, 323);
    engine.settings.Effort = 5;
    ASSERT_TRUE(engine.ExecuteFanOut());
    EXPECT_TRUE(engine.FOTxt.contains(QStringLiteral("Left Step Count Group 1 = 12\r\n"))) << qPrintable(engine.FOTxt);
    EXPECT_FLOAT_EQ(pad(QStringLiteral("LEFTPAD1"))->WBPY, 3230 - 150);
}

TEST_F(FanOutReport, HaltLeavesTheOldReportAndAConsistentPad)
{
    QFile old(report());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report\r\n");
    old.close();
    state.DieWidth = state.DieHeight = QStringLiteral("100"); // pitch 58: the new pads form a group
    // Two left bond pads overlapping at the top end of the tier: the upper one is pushed out.
    addPad(QStringLiteral("U"), "L", 110, 120, "0", 76, 78);
    addPad(QStringLiteral("D"), "L", 110, 121, "0", 76, 84);
    EXPECT_FALSE(engine.ExecuteFanOut());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Pad U outside tier boundary.\r\nFanout process halted."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Fanout Error"));
    EXPECT_EQ(readFile(report()), QByteArray("old report\r\n"));
    EXPECT_EQ(engine.FoHaltPad, QStringLiteral("U"));
    const DiePad *u = pad(QStringLiteral("U"));
    EXPECT_LT(u->WBPY / state.ScaleY, engine.TierMinY[0]);
    EXPECT_FLOAT_EQ(u->WBPY1, u->WBPY - 50);
    EXPECT_FLOAT_EQ(u->WBPCornerY1, u->WBPY1);
    EXPECT_FLOAT_EQ(u->WBPCornerY2, u->WBPY2);
    EXPECT_FALSE(engine.FOTxt.contains(QStringLiteral("Left Step Count")));
}

TEST_F(FanOutReport, RunsThatCannotStart)
{
    state.CurrentProjectFile.clear();
    engine.FOTxt = QStringLiteral("kept");
    EXPECT_FALSE(engine.ExecuteFanOut());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("The Project must be saved before executing the fanout."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Project Error"));
    EXPECT_EQ(engine.FOTxt, QStringLiteral("kept"));

    saveAs(QStringLiteral("die7.prj"));
    state.ScaleY = 0;
    EXPECT_FALSE(engine.ExecuteFanOut());
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("Fanout Error"));

    // No pads: the run ends at once, quietly, whatever the edge lists still hold.
    state.ScaleY = 10;
    state.LeftPads = state.Pads;
    state.Pads.clear();
    const size_t shown = prompter.shown.size();
    EXPECT_FALSE(engine.ExecuteFanOut());
    EXPECT_EQ(prompter.shown.size(), shown);
    EXPECT_FALSE(QFile::exists(report()));
}

TEST_F(FanOutReport, UnwritableReportIsToldAndTheMovesStay)
{
    addPad(QStringLiteral("5"), "L", 110, 305, "0", 76, 323);
    state.WorkFolder = dir.filePath(QStringLiteral("missing/"));
    EXPECT_TRUE(engine.ExecuteFanOut());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("The fan-out report cannot be written:")));
    EXPECT_FLOAT_EQ(pad(QStringLiteral("LEFTPAD1"))->WBPY, 3230 - 150);

    // A program folder where the work file cannot be made: said, and the run goes on.
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", dir.filePath(QStringLiteral("no-such-folder")).toLocal8Bit());
    state.WorkFolder = dir.path() + QLatin1Char('/');
    prompter.shown.clear();
    const bool ran = engine.ExecuteFanOut();
    qputenv("TESSALINE_HOME", home);
    EXPECT_TRUE(ran);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("The fan-out work file cannot be written:")));
    EXPECT_TRUE(QFile::exists(report()));
}

TEST_F(FanOutRun, ClearingChosenSidesAndPlacedPads)
{
    addPad(QStringLiteral("1"), "L", 110, 300, "0", 76, 340);
    addPad(QStringLiteral("2"), "T", 300, 110, "0", 330, 76);
    engine.settings.Left = true;
    engine.settings.All = true;
    engine.ClearFanOut();
    EXPECT_FLOAT_EQ(state.Pads[0].WBPY, 3000);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 3300); // top side not chosen

    // Keep Pin Order: a placed pad follows its neighbour on its own side; at the end of a side
    // it is cleared like any other.
    state.FoKeepPinOrder = true;
    engine.settings.Top = true;
    state.Pads[0].Placed = QStringLiteral("Y"); // first entry, placed after: no neighbour before it
    state.Pads[0].WBPY = 3500;
    state.Pads[1].Placed = QStringLiteral("Y"); // placed before: its next entry does not exist
    state.Pads[1].PlaceBefore = true;
    engine.ClearFanOut();
    EXPECT_FLOAT_EQ(state.Pads[0].WBPY, 3000);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 3000);
    EXPECT_EQ(state.Pads[0].Placed, QStringLiteral("Y"));

    addPad(QStringLiteral("3"), "T", 320, 110, "0", 320, 76);
    state.Pads[1].WBPX = 2000;
    engine.ClearFanOut();
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 3200 + 1);

    state.FoKeepPinOrder = false;
    engine.settings.All = false;
    state.Pads[2].Selected = QStringLiteral("Y");
    state.Pads[2].Placed = QStringLiteral("Y");
    state.Pads[2].WBPX = 100;
    state.Pads[1].WBPX = 100;
    engine.ClearFanOut();
    EXPECT_FLOAT_EQ(state.Pads[2].WBPX, 3200);
    EXPECT_FLOAT_EQ(state.Pads[1].WBPX, 100); // not selected
    EXPECT_TRUE(state.Pads[2].Placed.isEmpty());
}

} // namespace

} // namespace tess::test
