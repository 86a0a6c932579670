#include "CommandFixture.h"

#include "core/Services.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"

#include <algorithm>

using namespace tess;
using namespace tess::test;

namespace {

// Ten pads "1".."10" on the left side, 100 units apart, at scale 2; two ring tiers.
class PadDialogCommandsTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        state.DieOutlineSX = state.DieOutlineSY = 1000;
        state.DieOutlineEX = 3000;
        state.DieOutlineEY = 2000;
        state.DieWidth = "1000";
        state.DieHeight = "500";
        state.ScaleX = state.ScaleY = 2;
        for (int i = 1; i <= 10; ++i) {
            DiePad p;
            p.PadName = QString::number(i);
            p.Edge = "L";
            p.X1 = 1000;
            p.X2 = 1040;
            p.Y1 = 1000 + 100.f * i;
            p.Y2 = p.Y1 + 40;
            p.recomputeCentre();
            state.Pads.push_back(p);
        }
        for (int t : {0, 1}) {
            state.Tiers[size_t(t)].Active = "Y";
            state.Tiers[size_t(t)].PadRing = "Ring";
        }
        auto &ctx = interp.context();
        ctx.provide<StepRepController>(&stepRep);
        ctx.provide<SplitJoinController>(&splitJoin);
        ctx.provide<SplitRingController>(&splitRing);
        ctx.provide<QedController>(&qed);
        qed.toolTab = [] { return 1; };
    }
    QStringList names() const
    {
        QStringList out;
        for (const DiePad &p : state.Pads)
            out << p.PadName;
        return out;
    }
    // The pads' names, boxes, sides and segment marks, one line each.
    QStringList padRows() const
    {
        QStringList out;
        for (const DiePad &p : state.Pads)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(p.PadName)
                       .arg(p.X1)
                       .arg(p.Y1)
                       .arg(p.X2)
                       .arg(p.Y2)
                       .arg(p.Edge)
                       .arg(p.SplitPos);
        return out;
    }

    Services sv{state, prompter, view};
    StepRepController stepRep{sv};
    SplitJoinController splitJoin{sv};
    SplitRingController splitRing{sv};
    QedController qed{sv};
};

} // namespace

TEST_F(PadDialogCommandsTest, StepRepeatInOneLineCopiesOnceAndLogsOnlyItself)
{
    EXPECT_TRUE(run("SR>StepRepeat=3 4 (100:0)"));
    EXPECT_EQ(state.Pads.size(), 14u);
    EXPECT_FLOAT_EQ(state.Pads[10].X1, 1200);
    EXPECT_FLOAT_EQ(state.Pads[13].X1, 1800);
    EXPECT_EQ(names().mid(10), (QStringList{"11", "12", "13", "14"}));
    EXPECT_EQ(history(), QStringList{"SR>StepRepeat=3 4 (100:0)"});
    EXPECT_FALSE(stepRep.visible);
    // Replayed, the same line makes the copies once more.
    EXPECT_TRUE(run("SR>StepRepeat=3 4 (100:0)"));
    EXPECT_EQ(state.Pads.size(), 18u);
}

TEST_F(PadDialogCommandsTest, AStepRepeatOfAPadThatDoesNotExistFails)
{
    for (const char *line : {"SR>StepRepeat=99 2 (10:0)", "SR>StepRepeat=0 2 (10:0)", "SR>StepRepeat=NOPAD"}) {
        EXPECT_FALSE(run(line)) << line;
    }
    stepRep.load();
    stepRep.SnR = {"42", "10", "0", "2"};
    EXPECT_FALSE(run("SRAPPLY"));
    EXPECT_FALSE(run("SROK"));
    EXPECT_EQ(state.Pads.size(), 10u);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(PadDialogCommandsTest, StepCountsNoDesignHoldsFailTheLine)
{
    for (const char *line : {"SR>StepRepeat=1 (10:10) 3E38", "SR>StepRepeat=1 40000 (10:10)",
                             "SRS>StepAndRepeatStep=32768", "SRS>StepAndRepeatStep=1E308",
                             "SRS>StepAndRepeatStep=NAN"}) {
        EXPECT_FALSE(run(line)) << line;
    }
    EXPECT_EQ(state.Pads.size(), 10u);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(run("SRS>StepAndRepeatStep=32767"));
}

TEST_F(PadDialogCommandsTest, AStepRepeatSessionReplaysToTheSameCopies)
{
    // Pad "3" stands last: the lines name it, and the replay finds it by that name.
    std::rotate(state.Pads.begin() + 2, state.Pads.begin() + 3, state.Pads.end());
    const std::vector<DiePad> start = state.Pads;
    EXPECT_TRUE(run("SR>StepRepeat=3"));
    EXPECT_TRUE(stepRep.visible);
    EXPECT_EQ(stepRep.SnR[0], "10");
    EXPECT_TRUE(run("SRX>StepAndRepeatX=25"));
    EXPECT_TRUE(run("SRS>StepAndRepeatStep=2"));
    EXPECT_FALSE(run("SRS>StepAndRepeatStep=0"));
    EXPECT_TRUE(run("SRAPPLY"));
    EXPECT_TRUE(run("SRY>StepAndRepeatY=-5"));
    EXPECT_TRUE(run("SROK"));
    EXPECT_EQ(state.Pads.size(), 14u);
    EXPECT_FALSE(stepRep.loaded);
    const QStringList log = history();
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"SROK>StepRepOK", "SRCANCEL>StepRepCancel"}));
    const QStringList made = padRows();

    state.Pads = start;
    state.CommandHistory.clear();
    for (const QString &line : log)
        run(line);
    EXPECT_EQ(padRows(), made);
}

TEST_F(PadDialogCommandsTest, ClosingStepRepeatAndSplitJoinByTheirCloseBoxesReplays)
{
    const std::vector<DiePad> start = state.Pads;
    auto marks = [this] {
        QStringList out = padRows();
        for (const DiePad &p : state.Pads)
            out << p.Selected;
        return out << state.PickArmed << state.EditMode;
    };
    EXPECT_TRUE(run("SR>StepRepeat=3"));
    EXPECT_TRUE(run("SRX>StepAndRepeatX=25"));
    EXPECT_TRUE(run("SRS>StepAndRepeatStep=2"));
    EXPECT_TRUE(run("SRAPPLY"));
    stepRep.close(true); // its close box
    EXPECT_TRUE(run("SJ"));
    EXPECT_TRUE(run("SJS>SplitJoinSplit=4:3"));
    splitJoin.close(true); // its close box
    const QStringList log = history();
    EXPECT_TRUE(log.contains("SREND>StepRepeatEnd"));
    EXPECT_EQ(log.last(), "SJCANCEL>SplitJoinCancel");
    const QStringList made = marks();

    state.Pads = start;
    state.CommandHistory.clear();
    for (const QString &line : log)
        EXPECT_TRUE(run(line)) << line.toStdString();
    EXPECT_EQ(marks(), made);
    EXPECT_FALSE(stepRep.loaded);
    EXPECT_FALSE(splitJoin.loaded);
    // The replay logs the close lines again, each window's in the same order.
    const QStringList again = history();
    EXPECT_EQ(again.mid(again.indexOf("SREND>StepRepeatEnd"), 2),
              (QStringList{"SREND>StepRepeatEnd", "SRCANCEL>StepRepCancel"}));
    EXPECT_EQ(again.last(), "SJCANCEL>SplitJoinCancel");
}

TEST_F(PadDialogCommandsTest, SplitAndJoinByCommand)
{
    EXPECT_TRUE(run("SJS>SplitJoinSplit=4:3:M"));
    EXPECT_EQ(names().mid(3, 3), (QStringList{"4a", "4b", "4c"}));
    EXPECT_TRUE(state.Pads[3].MergeSBP);
    EXPECT_TRUE(run("SJS>SplitJoinSplit=6 2"));
    EXPECT_FALSE(state.Pads[7].MergeSBP);
    EXPECT_TRUE(run("SJJ>SplitJoinJoin=4B"));
    EXPECT_EQ(names().mid(3, 2), (QStringList{"4", "5"}));
    EXPECT_FALSE(run("SJS>SplitJoinSplit=4:27"));
    EXPECT_FALSE(run("SJS>SplitJoinSplit=77:2"));
    EXPECT_FALSE(run("SJSC>SplitJoinSegmentCount=0"));
    EXPECT_TRUE(run("SJM>SplitJoinMerge=x"));
    EXPECT_TRUE(splitJoin.Merge);
    EXPECT_TRUE(run("SJM>SplitJoinMerge=no"));
    EXPECT_FALSE(splitJoin.Merge);
    state.Pads[0].SDPad = true; // a stacked-die pad without its side letter is on no side
    EXPECT_FALSE(run("SJS>SplitJoinSplit=1:2"));
    EXPECT_TRUE(run("SJCBP>SplitJoinCBP=7"));
    EXPECT_EQ(splitJoin.PinLstText, "7");
    const QStringList log = history();
    EXPECT_EQ(log[0], "SJ>SplitJoin");
    EXPECT_TRUE(log.contains("SJS>SplitJoinSplit=4:3:M"));
    EXPECT_TRUE(log.contains("SJJ>SplitJoinJoin=\"4a\""));
    EXPECT_EQ(log.last(), "SJCBP>SplitJoinCBP=7");
}

// The dialog splits a pad of the stacked die chosen in its list and logs the list text, SD and
// the pad's number; that line splits the same pad again on replay.
TEST_F(PadDialogCommandsTest, ASplitOfAStackedDiePadReplays)
{
    for (int i : {2, 3}) {
        DiePad &p = state.Pads[size_t(i)];
        p.PadName = QStringLiteral("SD%1").arg(i == 2 ? 5 : 6);
        p.SDPad = true;
        p.SDSiteEdge = "L";
    }
    const std::vector<DiePad> start = state.Pads;
    splitJoin.load();
    splitJoin.SetChosenEntry(int(splitJoin.PinLst.indexOf("SD6")));
    splitJoin.SegmentCount = "3";
    splitJoin.HandleSplitJoinButton(0);
    EXPECT_EQ(names().mid(2, 4), (QStringList{"SD5", "SD6a", "SD6b", "SD6c"}));
    const QStringList log = history();
    ASSERT_TRUE(log.contains("SJS>SplitJoinSplit=SD6:3"));
    const QStringList made = padRows();

    splitJoin.close(true);
    state.Pads = start;
    EXPECT_TRUE(run("SJS>SplitJoinSplit=SD6:3"));
    EXPECT_EQ(padRows(), made);
    EXPECT_TRUE(run("SJS=SD6a 2")); // a segment's name cuts the whole pad again
    EXPECT_EQ(names().mid(2, 3), (QStringList{"SD5", "SD6a", "SD6b"}));
    EXPECT_FALSE(run("SJS=SD9 2")); // no such pad
}

// The open dialog's list keeps the names it was filled with; after a renumbering the first
// pad of a number may bear a name the list lacks. A click on an entry logs the entry's text,
// and that line chooses the same entry, and so marks the same pads, on replay.
TEST_F(PadDialogCommandsTest, AListClickReplaysAfterThePadsWereRenumbered)
{
    ASSERT_TRUE(run("SJS=3 2"));
    ASSERT_EQ(splitJoin.PinLst.mid(1, 3), (QStringList{"2", "3a", "3b"}));
    state.Pads[0].PadName = "3";  // renumbered since the list was filled
    state.Pads.back().PadName = "11"; // and one whose old entry no pad bears now
    struct Case {
        const char *entry;
        QStringList marked;
        const char *logged; // the entry as the line names it
    };
    for (const Case &c : {Case{"3a", {"3", "3a", "3b"}, "\"3a\""}, Case{"10", {}, "10"}}) {
        const int k = int(splitJoin.PinLst.indexOf(c.entry));
        ASSERT_GE(k, 0) << c.entry;
        for (DiePad &p : state.Pads)
            p.Selected = "Y";
        splitJoin.ListClick(k);
        const QString line = history().last();
        EXPECT_EQ(line, QStringLiteral("SJCBP>SplitJoinCBP=") + c.logged);
        auto marked = [this] {
            QStringList out;
            for (const DiePad &p : state.Pads)
                if (p.Selected == "Y")
                    out << p.PadName;
            return out;
        };
        EXPECT_EQ(marked(), c.marked) << c.entry;

        for (DiePad &p : state.Pads)
            p.Selected = "Y";
        splitJoin.SetChosenEntry(-1);
        EXPECT_TRUE(run(line));
        EXPECT_EQ(marked(), c.marked) << "replayed " << c.entry;
        EXPECT_EQ(splitJoin.PinLstIndex, k) << c.entry;
    }
}

TEST_F(PadDialogCommandsTest, SplitAndJoinLinesThatFailLeaveTheDialogUnloadedAndLogNothing)
{
    // The dialog's load logs its own line: a line that fails does not load it first.
    for (const char *line : {"SJS", "SJJ", "SJS=77 2", "SJS=4 27", "SJS=4 2 M X", "SJSC=0", "SJM", "SJCBP"}) {
        EXPECT_FALSE(run(line)) << line;
        EXPECT_FALSE(splitJoin.loaded) << line;
    }
    EXPECT_TRUE(history().isEmpty());
}

// A line that finds the dialog unloaded logs the dialog's "SJ>SplitJoin" first; a replay runs
// that as SJ, which shows the dialog, so the line shows it too.
TEST_F(PadDialogCommandsTest, SplitAndJoinLinesThatLoadTheDialogShowItAsTheirLoggedLineDoes)
{
    for (const char *line : {"SJM=Yes", "SJSC=3", "SJCBP=7", "SJS=4 3", "SJS=4 3 M"}) {
        splitJoin.close();
        state.CommandHistory.clear();
        EXPECT_TRUE(run(line)) << line;
        EXPECT_TRUE(splitJoin.visible) << line;
        EXPECT_TRUE(splitJoin.owned) << line;
        EXPECT_EQ(history().value(0), "SJ>SplitJoin") << line;
    }
    // Shown already, a line leaves it as it is and logs no second SJ.
    state.CommandHistory.clear();
    EXPECT_TRUE(run("SJM=No"));
    EXPECT_EQ(history(), QStringList{"SJM>SplitJoinMerge=No"});
}

// A split that cuts nothing and a join that joins nothing log nothing, so they fail and leave
// the pads, their selection and the dialog's list and boxes as they were: a replay, which does
// not run them, goes on from the same state.
TEST_F(PadDialogCommandsTest, SplitAndJoinLinesThatCutOrJoinNothingChangeNothing)
{
    const struct {
        const char *before; // lines run first (each must succeed)
        const char *line;
    } cases[] = {
        {"SJCBP=2", "SJJ>SplitJoinJoin=7"},             // not a segment
        {"SJCBP=2", "SJJ>SplitJoinJoin=X"},             // no pad of that name
        {"SJCBP=2", "SJJ"},                             // the chosen pad is not a segment
        {"SJS=4 3|SJCBP=2", "SJS>SplitJoinSplit=4:1"},  // would only join 4a..4c back
        {"SJS=4 3|SJCBP=2", "SJS>SplitJoinSplit=4:1.4"},
        {"SJS=4 3|SJCBP=2", "SJS>SplitJoinSplit=4:0"},
        {"SJS=4 3|SJCBP=4|SJSC=1.4", "SJS"},           // rounds to 1: only a join
        {"SJCBP=2|SJSC=30", "SJS"},                     // more segments than letters
    };
    const std::vector<DiePad> start = state.Pads;
    for (const auto &c : cases) {
        state.Pads = start;
        splitJoin.close();
        state.CommandHistory.clear();
        for (const QString &line : QString::fromLatin1(c.before).split(QLatin1Char('|')))
            ASSERT_TRUE(run(line)) << c.line << " after " << line.toStdString();
        state.Pads[0].Selected = "Y"; // a mark the dialog did not make stays too
        const QStringList rows = padRows();
        std::vector<QString> marks;
        for (const DiePad &p : state.Pads)
            marks.push_back(p.Selected);
        const auto dialog = [this] {
            return QStringList{splitJoin.PinLst.join(','), splitJoin.PinLstText, QString::number(splitJoin.PinLstIndex),
                               splitJoin.SegmentCount, QString::number(splitJoin.Merge), splitJoin.Indx};
        };
        const QStringList shown = dialog();
        const qsizetype logged = history().size();

        EXPECT_FALSE(run(c.line)) << c.line;
        EXPECT_EQ(padRows(), rows) << c.line;
        std::vector<QString> after;
        for (const DiePad &p : state.Pads)
            after.push_back(p.Selected);
        EXPECT_EQ(after, marks) << c.line;
        EXPECT_EQ(dialog(), shown) << c.line;
        EXPECT_EQ(history().size(), logged) << c.line;
    }
}

TEST_F(PadDialogCommandsTest, SplitRingLinesReplayTheEditor)
{
    EXPECT_FALSE(run("SRET>SplitRingEditorTier=3")); // not an active ring tier
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(run("SREA>SplitRingEditorAdd=2:L:25"));
    EXPECT_EQ(state.SplitRings.size(), 5u);
    EXPECT_EQ(state.SplitRings[0].Tier, 1);
    EXPECT_TRUE(run("SRELS>SplitRingEditorSelectList=None"));
    EXPECT_FALSE(run("SREMU>SplitRingEditorMoveUp"));
    EXPECT_TRUE(run("SRELS>SplitRingEditorSelectList=Y 3"));
    EXPECT_TRUE(state.SplitRings[2].Sel);
    EXPECT_FALSE(state.SplitRings[1].Sel);
    EXPECT_TRUE(run("SREMU>SplitRingEditorMoveUp=10"));
    EXPECT_FLOAT_EQ(state.SplitRings[2].Pos, 1480);
    EXPECT_FALSE(run("SREG>SplitRingEditorGap=0"));
    EXPECT_TRUE(run("SREG>SplitRingEditorGap=12.5"));
    EXPECT_FLOAT_EQ(state.SplitRings[2].Gap, 12.5f);
    EXPECT_FLOAT_EQ(state.SplitRings[1].Gap, 25);
    EXPECT_TRUE(run("SRER>SplitRingEditorRemove=2 4"));
    ASSERT_EQ(state.SplitRings.size(), 3u);
    EXPECT_FLOAT_EQ(state.SplitRings[1].Pos, 1480);
    EXPECT_EQ(history().last(), "SRER>SplitRingEditorRemove=2:4");
    EXPECT_TRUE(run("SRECANCEL"));
    EXPECT_EQ(history().last(), "SRECANCEL>SplitRingEditorCancel");
}

TEST_F(PadDialogCommandsTest, QuickEditLinesSelectActAndLogTheirPads)
{
    EXPECT_TRUE(run("QEE>QuickEditEdge=Top 2:5"));
    EXPECT_EQ(history().last(), "QEE>QuickEditEdge=Top 2:5");
    EXPECT_EQ(names().mid(8), (QStringList{"2", "5"}));
    EXPECT_EQ(state.Pads[8].Edge, "Top");
    EXPECT_FALSE(run("QET"));
    EXPECT_TRUE(run("QEV>QuickEditValue=Ground"));
    EXPECT_EQ(state.Pads[9].Typ, "Ground");
    EXPECT_EQ(history().last(), "QEV>QuickEditValue=Ground 2:5");
    EXPECT_TRUE(run("QEF"));
    EXPECT_FALSE(run("QEP"));
    EXPECT_TRUE(run("QEN"));
    EXPECT_FALSE(run("QEN"));
    EXPECT_TRUE(run("QE>QuickEdit=6 7"));
    EXPECT_TRUE(run("QESP"));
    EXPECT_EQ(history().last(), "QESP>QuickEditSwapPins=6:7");
    EXPECT_EQ(names().mid(3, 2), (QStringList{"7", "6"}));
    EXPECT_TRUE(run("QE>QuickEdit=NOPE"));
    EXPECT_TRUE(qed.PL.isEmpty());
    EXPECT_TRUE(run("QECANCEL"));
    EXPECT_EQ(history().last(), "QECANCEL>QuickEditCancel");
}

// A value line without names acts as the line it logs: on the listed pads found by name, which
// it selects, whatever moved in Pads or changed in the selection since the list was filled.
TEST_F(PadDialogCommandsTest, QuickEditValueLineActsOnTheListedNamesAsItsReplayDoes)
{
    auto selected = [this] {
        QStringList out;
        for (const DiePad &p : state.Pads)
            if (!p.Selected.isEmpty())
                out << p.PadName;
        return out;
    };
    ASSERT_TRUE(run("QE>QuickEdit=2 5"));
    // The pads move in Pads (an edit that sorts them), the list keeps its old indexes.
    std::reverse(state.Pads.begin(), state.Pads.end());
    EXPECT_TRUE(run("QEV=P"));
    EXPECT_EQ(history().last(), "QEV>QuickEditValue=Power 5:2");
    for (const DiePad &p : state.Pads)
        EXPECT_EQ(p.Typ, p.PadName == "2" || p.PadName == "5" ? "Power" : "") << p.PadName.toStdString();
    EXPECT_EQ(selected(), (QStringList{"5", "2"}));

    // The selection changed in the die view without a refresh of the list.
    for (DiePad &p : state.Pads)
        p.Selected = p.PadName == "7" ? "Y" : "";
    EXPECT_TRUE(run("QET=2"));
    EXPECT_EQ(history().last(), "QET>QuickEditTier=2 5:2");
    for (const DiePad &p : state.Pads)
        EXPECT_EQ(p.Tier, p.PadName == "2" || p.PadName == "5" ? "1" : "") << p.PadName.toStdString();
    EXPECT_EQ(selected(), (QStringList{"5", "2"}));
    EXPECT_EQ(qed.PL, (QStringList{"5", "2"}));

    // A window loaded by a line that does not show it is shown, as by the logged line.
    ASSERT_TRUE(run("QECANCEL"));
    ASSERT_TRUE(run("QEF"));
    ASSERT_FALSE(qed.visible);
    EXPECT_TRUE(run("QEV=G"));
    EXPECT_EQ(history().last(), "QEV>QuickEditValue=Ground 5:2");
    EXPECT_TRUE(qed.visible);
}

// A line that fails logs nothing and leaves the selection and the window's list as they were,
// also when it selected pads by name before it failed.
TEST_F(PadDialogCommandsTest, QuickEditLineThatFailsLeavesSelectionAndList)
{
    ASSERT_TRUE(run("QE>QuickEdit=3 4"));
    ASSERT_TRUE(run("QES=4"));
    // The die view's selection differs from the list.
    state.Pads[7].Selected = "Y";
    const QStringList logged = history();
    for (const char *line : {"QEV=S NOPE", "QEV=X 6 7", "QET=9 6", "QEE", "QESP=6:NOPE", "QESP=6 7 8",
                             "QES=6 7", "QEF=6 7", "QE=(1:2)"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(run(line));
        EXPECT_EQ(history(), logged);
        for (size_t i = 0; i < state.Pads.size(); ++i)
            EXPECT_EQ(state.Pads[i].Selected.isEmpty(), i != 2 && i != 3 && i != 7) << i;
        EXPECT_EQ(qed.PL, (QStringList{"3", "4"}));
        EXPECT_EQ(qed.PLCurrent, 1);
        EXPECT_TRUE(qed.visible);
    }
}
