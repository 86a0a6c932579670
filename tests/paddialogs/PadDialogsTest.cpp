#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tess;

namespace {

DiePad box(const QString &name, float x1, float y1, float x2, float y2, const QString &edge = {})
{
    DiePad p;
    p.PadName = name;
    p.Edge = edge;
    p.X1 = x1;
    p.Y1 = y1;
    p.X2 = x2;
    p.Y2 = y2;
    p.recomputeCentre();
    return p;
}

struct Dialogs : ::testing::Test {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};

    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
    QStringList names() const
    {
        QStringList out;
        for (const DiePad &p : s.Pads)
            out << p.PadName;
        return out;
    }
};

// ---- Step and repeat ---------------------------------------------------------------------

struct StepRepeat : Dialogs {
    StepRepController d{sv};
    void SetUp() override
    {
        for (int i = 1; i <= 10; ++i)
            s.Pads.push_back(box(QString::number(i), 100.f * i, 0, 100.f * i + 50, 50));
        s.Pads[2] = box("3", 1000, 2000, 1300, 2300);
        s.ScaleX = 5;
        s.ScaleY = 4;
        d.load();
    }
    void fill(const QString &pad, const QString &dx, const QString &dy, const QString &steps)
    {
        d.SnR = {pad, dx, dy, steps};
    }
};

} // namespace

TEST_F(StepRepeat, ApplyAppendsShiftedCopiesNamedByTheirPlace)
{
    EXPECT_EQ(d.SnR[1], "0.000");
    EXPECT_EQ(d.SnR[3], "0");
    fill("3", "100", "0", "2");
    EXPECT_TRUE(d.HandleStepRepeatButton(0));
    ASSERT_EQ(s.Pads.size(), 12u);
    EXPECT_EQ(names().mid(10), (QStringList{"11", "12"}));
    EXPECT_FLOAT_EQ(s.Pads[10].X1, 1500);
    EXPECT_FLOAT_EQ(s.Pads[10].X2, 1800);
    EXPECT_FLOAT_EQ(s.Pads[11].X1, 2000);
    EXPECT_FLOAT_EQ(s.Pads[11].X2, 2300);
    EXPECT_FLOAT_EQ(s.Pads[11].X, 2150);
    for (int k : {10, 11}) {
        EXPECT_FLOAT_EQ(s.Pads[size_t(k)].Y1, 2000);
        EXPECT_FLOAT_EQ(s.Pads[size_t(k)].Y2, 2300);
        EXPECT_TRUE(s.Pads[size_t(k)].Net.isEmpty());
        EXPECT_TRUE(s.Pads[size_t(k)].Tier.isEmpty());
    }
    EXPECT_EQ(history(), QStringList{"SRAPPLY>StepRepApply"});

    // A y offset moves up on the screen; Apply again appends again, from the same source.
    fill("3", "0", "50", "1");
    d.HandleStepRepeatButton(0);
    EXPECT_FLOAT_EQ(s.Pads[12].Y1, 1800);
    EXPECT_EQ(s.Pads[12].PadName, "13");
}

TEST_F(StepRepeat, CopiesTakeNamesNotInUse)
{
    s.Pads[0].PadName = "11";
    s.Pads[1].PadName = "12";
    fill("3", "10", "0", "2");
    d.HandleStepRepeatButton(0);
    EXPECT_EQ(names().mid(10), (QStringList{"13", "14"}));
}

TEST_F(StepRepeat, NamesStayUnusedOverManyCopies)
{
    // Names ahead of the copies in use, some far ahead: each copy takes the next free one.
    s.Pads[0].PadName = "12";
    s.Pads[1].PadName = "13";
    s.Pads[3].PadName = "15";
    s.Pads[4].PadName = "40";
    fill("3", "1", "0", "30");
    ASSERT_TRUE(d.HandleStepRepeatButton(0));
    const QStringList made = names().mid(10);
    ASSERT_EQ(made.size(), 30);
    EXPECT_EQ(made.mid(0, 4), (QStringList{"11", "14", "16", "17"}));
    EXPECT_FALSE(made.contains("40"));
    EXPECT_EQ(made.back(), "44");
    QStringList all = names();
    all.removeDuplicates();
    EXPECT_EQ(all.size(), int(s.Pads.size()));
}

TEST_F(StepRepeat, StepsBeyondWhatTheDesignHoldsAreRefused)
{
    // The design has 10 pads: MaxPads - 10 copies fit, one more does not; absurd counts are
    // refused with the same message instead of running for ever.
    struct Case {
        QString steps;
        bool made;
    };
    const QString room = QString::number(MaxPads - 10);
    const QString over = QString::number(MaxPads - 9);
    for (const Case &c : {Case{over, false}, Case{"3E38", false}, Case{"1E30", false}, Case{"2147483648", false},
                          Case{room, true}}) {
        while (s.Pads.size() > 10)
            s.Pads.pop_back();
        s.CommandHistory.clear();
        prompter.shown.clear();
        fill("3", "1", "1", c.steps);
        EXPECT_EQ(d.HandleStepRepeatButton(0), c.made) << c.steps.toStdString();
        if (c.made) {
            EXPECT_EQ(s.Pads.size(), size_t(MaxPads));
            EXPECT_EQ(s.Pads.back().PadName, QString::number(MaxPads));
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            EXPECT_EQ(s.Pads.size(), 10u) << c.steps.toStdString();
            EXPECT_TRUE(history().isEmpty());
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages()[0].contains("at most 32767 die pads")) << prompter.messages()[0].toStdString();
        }
    }
}

TEST_F(StepRepeat, TheStepsBoxRefusesACountNoDesignHolds)
{
    d.FocusIn(3);
    d.SnR[3] = "7";
    d.FocusOut(3);
    EXPECT_EQ(history(), QStringList{"SRS>StepRepSteps=7"});
    // Too many for the design, or below one (which the logged line could not replay): the
    // box goes back to its count, with a message and no line.
    for (const char *typed : {"3E38", "0", "-3", "0.4", "", "abc"}) {
        prompter.shown.clear();
        d.FocusIn(3);
        d.SnR[3] = typed;
        d.FocusOut(3);
        EXPECT_EQ(d.SnR[3], "7") << typed;
        EXPECT_EQ(history().size(), 1) << typed;
        EXPECT_EQ(prompter.count("message"), 1) << typed;
    }
    // Rounded up to one, the count stands.
    d.FocusIn(3);
    d.SnR[3] = "0.6";
    d.FocusOut(3);
    EXPECT_EQ(history().last(), "SRS>StepRepSteps=1");
    // An unchanged count of 0, as the window opens with, is no edit and no refusal.
    d.SnR[3] = "0";
    d.FocusIn(3);
    prompter.shown.clear();
    d.FocusOut(3);
    EXPECT_EQ(prompter.count("message"), 0);
}

TEST_F(StepRepeat, NothingHappensWithEmptyBoxesOrAPadOutOfRange)
{
    fill("", "10", "0", "2");
    EXPECT_TRUE(d.HandleStepRepeatButton(0));
    fill("3", "10", "0", "0");
    EXPECT_TRUE(d.HandleStepRepeatButton(0));
    for (const char *p : {"0", "11", "-4"}) {
        fill(p, "10", "0", "2");
        EXPECT_FALSE(d.HandleStepRepeatButton(0)) << p;
    }
    EXPECT_EQ(s.Pads.size(), 10u);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(StepRepeat, TheSourceIsThePadOfTheLoggedName)
{
    // Pad "3" stands at position 5: a source named by the SR line is found by that name.
    std::swap(s.Pads[2], s.Pads[4]);
    fill("3", "100", "0", "1");
    d.SourceName = "3";
    d.HandleStepRepeatButton(0);
    EXPECT_FLOAT_EQ(s.Pads[10].X1, 1500);
    // The tool's pick names the pad at its position.
    d.SetSourcePad(0);
    EXPECT_EQ(d.SnR[0], "1");
    EXPECT_EQ(d.SourceName, "1");
}

TEST_F(StepRepeat, TheToolsPickOpensTheWindowOnThePadAndLogsItsName)
{
    s.Pads[6].Selected = "Y";
    s.ToolsAlwaysOnTop = true;
    d.PickSelectedPads();
    EXPECT_TRUE(d.visible);
    EXPECT_TRUE(d.owned);
    EXPECT_EQ(d.SnR[0], "7");
    EXPECT_EQ(s.PickArmed, "Y");
    EXPECT_EQ(history(), QStringList{"SR>StepRepeat=7"});
}

TEST_F(StepRepeat, OkLogsItsLineBeforeTheClose)
{
    s.Pads[0].Selected = "Y";
    s.PickArmed = "Y";
    fill("3", "100", "0", "2");
    d.HandleStepRepeatButton(2);
    EXPECT_EQ(s.Pads.size(), 12u);
    EXPECT_EQ(history(), (QStringList{"SROK>StepRepOK", "SRCANCEL>StepRepCancel"}));
    EXPECT_FALSE(d.loaded);
    EXPECT_TRUE(s.Pads[0].Selected.isEmpty());
    EXPECT_TRUE(s.PickArmed.isEmpty());
}

TEST_F(StepRepeat, BoxesNormaliseAndLogAChangeOnly)
{
    d.FocusIn(3);
    d.SnR[3] = "2.4";
    d.FocusOut(3);
    EXPECT_EQ(d.SnR[3], "2");
    d.FocusIn(1);
    d.FocusOut(1);
    d.FocusIn(1);
    d.SnR[1] = "abc";
    d.FocusOut(1);
    EXPECT_EQ(d.SnR[1], "0.000");
    EXPECT_EQ(history(), QStringList{"SRS>StepRepSteps=2"});
    EXPECT_EQ(d.EnterReleased(3), 4);
    EXPECT_EQ(d.EnterReleased(0), 0);
}

TEST_F(StepRepeat, CloseBoxLogsTheEndLineFirstAndEscCancelsTheTool)
{
    int cancels = 0;
    d.commonCancel = [&](bool) { ++cancels; };
    d.KeyEsc();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(d.loaded);
    d.close(true);
    EXPECT_EQ(history(), (QStringList{"SREND>StepRepeatEnd", "SRCANCEL>StepRepCancel"}));
    EXPECT_EQ(cancels, 2);
}

// ---- Quick edit ----------------------------------------------------------------------------

namespace {

struct QuickEdit : Dialogs {
    QedController d{sv};
    int tab = 1;
    void SetUp() override
    {
        d.toolTab = [this] { return tab; };
        // A die in side order: left top to bottom, bottom left to right, right bottom to top,
        // top right to left.
        s.Pads = {box("L1", 0, 100, 10, 110, "L"),  box("L2", 0, 300, 10, 310, "L"),
                  box("B1", 100, 500, 110, 510, "B"), box("B2", 300, 500, 310, 510, "B"),
                  box("R1", 500, 300, 510, 310, "R"), box("R2", 500, 100, 510, 110, "R"),
                  box("T1", 300, 0, 310, 10, "T"),    box("T2", 100, 0, 110, 10, "T")};
        for (auto &p : s.Pads)
            p.WBPX = p.X, p.WBPY = p.Y;
    }
    void select(QStringList which)
    {
        for (auto &p : s.Pads)
            p.Selected = which.contains(p.PadName) ? QStringLiteral("Y") : QString();
        d.load();
        d.FrmLd();
    }
};

} // namespace

TEST_F(QuickEdit, SideChangeReinsertsThePadsCounterClockwise)
{
    // The top runs right to left. L1 (x 5) lies left of every top pad: it goes to the end.
    // B2 (x 305) comes after T1 at the same x and before T2 (x 105).
    select({"L1", "B2"});
    d.HandleQuickEditButton(0);
    EXPECT_EQ(names(), (QStringList{"L2", "B1", "R1", "R2", "T1", "B2", "T2", "L1"}));
    EXPECT_EQ(s.Pads[5].Edge, "Top");
    EXPECT_EQ(s.Pads[7].Edge, "Top");
    EXPECT_FLOAT_EQ(s.Pads[5].WBPX, 305);
    for (int i = 0; i < int(s.Pads.size()); ++i)
        EXPECT_EQ(s.Pads[size_t(i)].Seq, i);
    // The list follows the new order; no button wrote a line.
    EXPECT_EQ(d.PL, (QStringList{"B2", "L1"}));
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(QuickEdit, MovedPadsNeverGetLost)
{
    // Every pad to the left edge: all are ordered top to bottom among themselves, equal
    // coordinates keeping their list order.
    select({"L1", "L2", "B1", "B2", "R1", "R2", "T1", "T2"});
    d.HandleQuickEditButton(1);
    EXPECT_EQ(names(), (QStringList{"T1", "T2", "L1", "R2", "L2", "R1", "B1", "B2"}));
}

TEST_F(QuickEdit, SwapExchangesPlacesAndBondPadsOnOneSide)
{
    s.Pads[6].WBPX = 3000;
    s.Pads[7].WBPX = 1000;
    select({"T1", "T2"});
    EXPECT_TRUE(d.CmdEnabled[12]);
    d.HandleQuickEditButton(12);
    EXPECT_EQ(names().mid(6), (QStringList{"T2", "T1"}));
    EXPECT_FLOAT_EQ(s.Pads[6].X, 105); // the die pads stay where they are
    EXPECT_FLOAT_EQ(s.Pads[6].WBPX, 3000);
    EXPECT_FLOAT_EQ(s.Pads[7].WBPX, 1000);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(QuickEdit, RefusedSwapsSayWhy)
{
    struct Case {
        QStringList pads;
        const char *message;
    } cases[] = {
        {{"L1", "L2", "B1"}, "To many pads selected. Select only 2 pads and try again."},
        {{"L1"}, "2 pins needs to be selected. Try again."},
        {{"L1", "T1"}, "Both pins must be on the same edge. Try again."},
    };
    for (const Case &c : cases) {
        const QStringList before = names();
        select(c.pads);
        prompter.shown.clear();
        d.HandleQuickEditButton(12);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].title, "Swap Pins Error");
        EXPECT_EQ(names(), before);
    }
}

TEST_F(QuickEdit, ButtonsAndActivationPutTheWindowBackWhereItWasClosed)
{
    d.left = 1200;
    d.top = 600;
    select({"T1"});
    // Dragged away, then a button: back at the place it opened at.
    d.left = 3000;
    d.top = 900;
    d.HandleQuickEditButton(8);
    EXPECT_EQ(std::pair(d.left, d.top), std::pair(1200, 600));
    EXPECT_EQ(std::pair(d.FrmL, d.FrmT), std::pair(1200, 600));
    d.left = 3000;
    d.top = 900;
    d.Activate();
    EXPECT_EQ(std::pair(d.left, d.top), std::pair(1200, 600));
    // Closed where it was dragged to: that place is the one it returns to from then on.
    d.left = 2400;
    d.top = 300;
    d.close(true);
    select({"T1"});
    d.left = 3000;
    d.HandleQuickEditButton(9);
    EXPECT_EQ(std::pair(d.left, d.top), std::pair(2400, 300));
}

TEST_F(QuickEdit, DieTabLeavesOnlyTheTypesAndClickShowsThePadInBold)
{
    tab = 0;
    s.Pads[6].Tier = "2";
    s.Pads[6].Typ = "power";
    select({"T1", "T2"});
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(d.CmdEnabled[size_t(k)], k >= 8 && k <= 11) << k;
    d.ClickList(0);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(d.CmdBold[size_t(k)], k == 0 || k == 6 || k == 8) << k;
    d.HandleQuickEditButton(10);
    EXPECT_EQ(s.Pads[6].Typ, "Signal");
    EXPECT_EQ(s.Pads[7].Typ, "Signal");
    EXPECT_EQ(d.PLCurrent, -1);
    d.close();
    EXPECT_EQ(history(), QStringList{"QECANCEL>QuickEditCancel"});
}

TEST_F(QuickEdit, AClickLogsTheLineThatReplaysItAndARefusalLogsNothing)
{
    struct Case {
        QStringList pads;
        int button;
        QString line; // empty: nothing logged
    } cases[] = {
        {{"L1", "L2"}, 3, "QEE>QuickEditEdge=Right L1:L2"},
        {{"B1"}, 5, "QET>QuickEditTier=2 B1"},
        {{"T1", "T2"}, 11, "QEV>QuickEditValue=None T1:T2"},
        {{"R1", "R2"}, 12, "QESP>QuickEditSwapPins=R1:R2"},
        {{"L1", "T1"}, 12, ""}, // refused: pads of two sides
        {{}, 8, ""},
    };
    for (const Case &c : cases) {
        select(c.pads);
        s.CommandHistory.clear();
        d.ClickButton(c.button);
        EXPECT_EQ(history(), c.line.isEmpty() ? QStringList() : QStringList{c.line}) << c.button;
    }
}

// ---- Split ring editor ---------------------------------------------------------------------

namespace {

struct SplitRing : Dialogs {
    SplitRingController d{sv};
    void SetUp() override
    {
        // A 1000 x 500 micron die on a 2000 x 1000 outline at (1000, 1000): scale 2. Tiers 1 and
        // 2 are rings 50 microns out.
        s.DieOutlineSX = 1000;
        s.DieOutlineSY = 1000;
        s.DieOutlineEX = 3000;
        s.DieOutlineEY = 2000;
        s.DieWidth = "1000";
        s.DieHeight = "500";
        s.ScaleX = s.ScaleY = 2;
        for (int t : {0, 1}) {
            Tier &tier = s.Tiers[size_t(t)];
            tier.Active = "Y";
            tier.PadRing = "Ring";
            tier.Net = t == 0 ? "Power" : "Ground";
            tier.RingX1 = 900;
            tier.RingX2 = 3100;
            tier.RingY1 = 900;
            tier.RingY2 = 2100;
        }
        d.load();
    }
};

} // namespace

TEST_F(SplitRing, AddPutsATickedSplitInTheMiddleOfTheSide)
{
    EXPECT_EQ(d.TirChosen, 0);
    EXPECT_TRUE(d.TirEnabled[1]);
    EXPECT_FALSE(d.TirEnabled[2]);
    EXPECT_EQ(d.TirTyp[1], "Ground");
    d.TirChosen = 1;
    d.EdgeClick(1);
    d.SRGap = "25";
    d.HandleSplitRingButton(0);
    ASSERT_EQ(s.SplitRings.size(), 1u);
    const RingSplit &r = s.SplitRings[0];
    EXPECT_EQ(r.Tier, 1);
    EXPECT_EQ(r.Edge, "L");
    EXPECT_FLOAT_EQ(r.Gap, 25);
    EXPECT_FLOAT_EQ(r.Pos, 1500);
    EXPECT_TRUE(r.Sel);
    EXPECT_EQ(d.SplitLst, QStringList{"Tier=2 Edge=L Gap=25.000  Y=250.000"});
    EXPECT_EQ(d.Ticks, std::vector<bool>{true});
    EXPECT_EQ(history(), (QStringList{"SREE>SplitRingEditorEdge=Left", "SREA>SplitRingEditorAdd=2:L:25"}));

    // A second add unticks the first.
    d.EdgeChosen = 0;
    d.HandleSplitRingButton(0);
    EXPECT_EQ(d.Ticks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(s.SplitRings[0].Sel);
}

TEST_F(SplitRing, MovesStopAtTheRingAndCentreReturns)
{
    d.SRGap = "20";
    d.HandleSplitRingButton(0); // tier 1, top, at x 2000
    d.Stp = "300";
    for (int k = 0; k < 3; ++k)
        d.HandleSplitRingButton(1);
    // 2000 - 600 = 1400, 800 -> held at RingX1 + 10 * 2 = 920.
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 920);
    EXPECT_EQ(d.SplitLst[0], "Tier=1 Edge=T Gap=20.000  X=-40.000");
    d.HandleSplitRingButton(2); // up does not move a top split, but logs
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 920);
    d.HandleSplitRingButton(5);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 2000);
    EXPECT_EQ(history().mid(1), (QStringList{"SREML>SplitRingEditorMoveLeft=300", "SREML>SplitRingEditorMoveLeft=300",
                                             "SREML>SplitRingEditorMoveLeft=300", "SREMU>SplitRingEditorMoveUp=300",
                                             "SREMC>SplitRingEditorMoveCenter"}));
}

TEST_F(SplitRing, ASplitOfAnUnknownTierStaysListedButDoesNotMove)
{
    RingSplit r;
    r.Tier = 7;
    r.Edge = "T";
    r.Pos = 1500;
    s.SplitRings = {r};
    d.LoadList();
    d.Ticks = {true};
    d.Stp = "10";
    d.HandleSplitRingButton(3);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 1500);
    EXPECT_EQ(d.SplitLst.size(), 1);
}

TEST_F(SplitRing, ListSelectionGapAndRemove)
{
    for (int k = 0; k < 5; ++k)
        d.HandleSplitRingButton(0);
    s.CommandHistory.clear();
    d.Ticks = {true, false, true, false, false};
    d.ListMouseUp();
    d.Ticks.assign(5, true);
    d.ListMouseUp();
    d.Ticks.assign(5, false);
    d.ListMouseUp();
    EXPECT_EQ(history(), (QStringList{"SRELS>SplitRingEditorSelectList=Y 1:3", "SRELS>SplitRingEditorSelectList=All",
                                      "SRELS>SplitRingEditorSelectList=None"}));
    // A gap change with nothing selected changes and logs nothing.
    d.FocusIn(0);
    d.SRGap = "12";
    d.FocusOut(0);
    EXPECT_EQ(history().size(), 3);
    d.Ticks = {false, true, false, true, false};
    d.ListMouseUp();
    d.FocusIn(0);
    d.SRGap = "30";
    d.FocusOut(0);
    EXPECT_EQ(history().last(), "SREG>SplitRingEditorGap=30.000");
    EXPECT_FLOAT_EQ(s.SplitRings[1].Gap, 30);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Gap, 10);
    // Remove logs the rows it took out, the line the interpreter replays; with nothing ticked
    // it removes and logs nothing.
    d.HandleSplitRingButton(6);
    EXPECT_EQ(s.SplitRings.size(), 3u);
    EXPECT_EQ(history().last(), "SRER>SplitRingEditorRemove=2:4");
    const int logged = int(history().size());
    d.HandleSplitRingButton(6);
    EXPECT_EQ(s.SplitRings.size(), 3u);
    EXPECT_EQ(history().size(), logged);
}

TEST_F(SplitRing, TheMenusSetUpPutsTheOpenWindowBackWhereItWasClosed)
{
    d.close();
    d.left = 1200;
    d.top = 600;
    d.load();
    d.left = 3000; // dragged
    d.top = 900;
    d.InitSplitRingEditor();
    EXPECT_EQ(std::pair(d.left, d.top), std::pair(1200, 600));
    EXPECT_EQ(std::pair(d.FrmL, d.FrmT), std::pair(1200, 600));
    d.left = 2400; // closed here: the place from then on
    d.close();
    d.InitSplitRingEditor();
    EXPECT_EQ(std::pair(d.left, d.top), std::pair(2400, 600));
}

// A gap dragged in the die view while the gap box holds the focus, not edited: the drop's step
// lines leave that box's text from before an edit alone, so leaving the box gives the dragged
// gap no other size and logs nothing.
TEST_F(SplitRing, ADropLeavesTheFocusedGapBoxUnedited)
{
    d.SRGap = "20";
    d.HandleSplitRingButton(0); // tier 1, top, gap 20
    d.SRGap = "35";
    d.FocusIn(0);
    s.SplitRings[0].Sel = true;
    d.DragStarted();
    s.SplitRings[0].Pos += 100;
    d.DragEnded(false);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 2100);
    const QStringList before = history();
    d.FocusOut(0);
    EXPECT_FLOAT_EQ(s.SplitRings[0].Gap, 20);
    EXPECT_EQ(history(), before);
}

// An arrow pressed while a gap is still picked up by the mouse (click and drag): the mouse's move
// is logged before the arrow's, and the close after logs its own line alone, so the lines move
// the gap as far as the window did.
TEST_F(SplitRing, AnArrowDuringADragIsLoggedOnce)
{
    d.HandleSplitRingButton(0); // tier 1, top, at 2000, ticked
    s.SplitRings[0].Sel = true;
    d.DragStarted();
    s.SplitRings[0].Pos += 100; // 50 microns by the mouse
    const qsizetype before = history().size();
    d.HandleSplitRingButton(3);
    d.close();
    EXPECT_FLOAT_EQ(s.SplitRings[0].Pos, 2120);
    EXPECT_EQ(history().mid(before).join('\n').toStdString(),
              QStringList({"SRES>SplitRingEditorStep=50", "SREMR>SplitRingEditorMoveRight=50",
                           "SRES>SplitRingEditorStep=10", "SREMR>SplitRingEditorMoveRight=10",
                           "SRECANCEL>SplitRingEditorCancel"})
                  .join('\n')
                  .toStdString());
}

TEST_F(SplitRing, EscClearsTheSelectionAndCloseLogs)
{
    d.HandleSplitRingButton(0);
    int cancels = 0;
    d.commonCancel = [&](bool) { ++cancels; };
    d.KeyEsc();
    EXPECT_FALSE(s.SplitRings[0].Sel);
    EXPECT_EQ(d.Ticks, std::vector<bool>{false});
    EXPECT_EQ(cancels, 0);
    d.close();
    EXPECT_EQ(history().last(), "SRECANCEL>SplitRingEditorCancel");
}

// ---- The frame ---------------------------------------------------------------------------

namespace {

struct NoClearProbe : ViewHooks {
    ProgramState *s = nullptr;
    QStringList calls;
    void drawDieData() override { calls << (s->NoClear[0] ? "DrawDieData NoClear" : "DrawDieData"); }
};

} // namespace

TEST(ToolWindowFrame, RedrawsOnceAfterADrag)
{
    ProgramState s;
    ScriptedPrompter prompter;
    NoClearProbe view;
    view.s = &s;
    Services sv{s, prompter, view};
    QedController d(sv);
    d.left = 300;
    d.top = 600;
    d.load();
    d.MouseMoved(300, 600);
    EXPECT_TRUE(view.calls.isEmpty());
    d.MouseMoved(450, 600);
    d.MouseMoved(450, 600);
    EXPECT_EQ(view.calls, QStringList{"DrawDieData NoClear"});
    EXPECT_FALSE(s.NoClear[0]);
    // Esc does nothing in Quick Edit.
    int cancels = 0;
    d.commonCancel = [&](bool) { ++cancels; };
    d.KeyEsc();
    EXPECT_EQ(cancels, 0);
}
