/*
 * Checks how a die pad is cut into lettered segments and joined again, first through the free
 * functions on a bare ProgramState, then through the split and join dialog. A split replaces one
 * entry of Pads by several neighbours, and a join puts one entry back, so the positions of later
 * pads shift each time. The dialog tests therefore also follow its list, its chosen index and the
 * selection marks, which must be right again after every change. They compare the command log too,
 * since a refused action must leave no line.
 */
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "paddialogs/PadSplit.h"
#include "paddialogs/SplitJoinController.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Gives the net, tier, wire bond point and offsets values other than the defaults, so a test can
// tell a field copied to a segment from one that was reset.
DiePad pad(const QString &name, const QString &edge, float x1, float y1, float x2, float y2)
{
    DiePad p;
    p.PadName = name;
    p.Edge = edge;
    p.Net = "VDD";
    p.Tier = "1";
    p.X1 = x1;
    p.Y1 = y1;
    p.X2 = x2;
    p.Y2 = y2;
    p.recomputeCentre();
    p.WBPX = 500;
    p.WBPY = 250;
    p.CBPOffsetX = 3;
    p.CBPUseOffset = true;
    p.SBPOffsetY = 4;
    return p;
}

// One expected segment: its name, its two ends and its place in the row, "F" for first, "M" for
// middle and "L" for last.
struct Seg {
    const char *name;
    float lo, hi; // along the cut axis
    const char *pos;
};

// Compares consecutive pads from index first with segs; alongY picks the Y ends for left and right
// pads and the X ends for top and bottom ones. Pads is indexed without a check, so the caller has
// to assert its size beforehand.
void expectSegments(const ProgramState &s, int first, bool alongY, std::initializer_list<Seg> segs)
{
    int i = first;
    for (const Seg &g : segs) {
        const DiePad &p = s.Pads[size_t(i)];
        EXPECT_EQ(p.PadName, g.name) << i;
        EXPECT_EQ(p.SplitPos, g.pos) << g.name;
        EXPECT_EQ(p.SplitSuffix, QString(p.PadName.back())) << g.name;
        EXPECT_FLOAT_EQ(alongY ? p.Y1 : p.X1, g.lo) << g.name;
        EXPECT_FLOAT_EQ(alongY ? p.Y2 : p.X2, g.hi) << g.name;
        // The centre must follow the new ends: a segment from 100 to 200 has it at 150, not at the
        // uncut pad's 250.
        EXPECT_FLOAT_EQ(alongY ? p.Y : p.X, (g.lo + g.hi) / 2) << g.name;
        // Everything else is the pad's own; the wire-end offsets start afresh.
        EXPECT_EQ(p.Net, "VDD");
        EXPECT_EQ(p.Tier, "1");
        EXPECT_EQ(p.WBPX, 500);
        EXPECT_EQ(p.CBPOffsetX, 0);
        EXPECT_FALSE(p.CBPUseOffset);
        EXPECT_EQ(p.SBPOffsetY, 0);
        ++i;
    }
}

} // namespace

TEST(SameSplitPad, NumbersAndStackedNames)
{
    // Two names match when they share a number above 0 and differ at most in the letter behind it,
    // so "12" matches "12b" but "0a" does not match "0b". An SD prefix is part of the name: "SD3b"
    // matches "SD3", not "3". Each pair is tried both ways round, as the order must not matter.
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"12a", "12c", true}, {"12", "12b", true},   {"12a", "13a", false}, {"0a", "0b", false},
        {"A1", "A1", false},  {"SD3b", "SD3", true}, {"SD3b", "3", false},  {"SD0a", "SD0b", false},
        {"", "", false},      {"7", "7", true},      {"12d", "12e", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameSplitPad(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SameSplitPad(c.b, c.a), c.same) << c.b << " " << c.a;
    }
}

TEST(SplitPad, EachSideLettersItsSegmentsInPinOrderAndJoinRestoresThePad)
{
    struct Case {
        const char *edge;
        bool alongY;
        std::initializer_list<Seg> segs;
    };
    // A pad from 100 to 400 along its side, cut in 3: "a" at the top of a left pad, the left
    // end of a bottom pad, the bottom of a right pad and the right end of a top pad.
    const Case cases[] = {
        {"L", true, {{"12a", 100, 200, "F"}, {"12b", 200, 300, "M"}, {"12c", 300, 400, "L"}}},
        {"Bottom", false, {{"12a", 100, 200, "F"}, {"12b", 200, 300, "M"}, {"12c", 300, 400, "L"}}},
        {"R", true, {{"12a", 300, 400, "F"}, {"12b", 200, 300, "M"}, {"12c", 100, 200, "L"}}},
        {"Top", false, {{"12a", 300, 400, "F"}, {"12b", 200, 300, "M"}, {"12c", 100, 200, "L"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edge);
        ProgramState s;
        const DiePad original = c.alongY ? pad("12", c.edge, 0, 100, 50, 400) : pad("12", c.edge, 100, 0, 400, 50);
        // The neighbours show that the cut goes in between them: "13" moves from index 2 to 4 and
        // comes back with the join.
        s.Pads = {pad("11", c.edge, 0, 0, 1, 1), original, pad("13", c.edge, 0, 0, 1, 1)};
        ASSERT_TRUE(SplitPad(s, 1, 3, false));
        ASSERT_EQ(s.Pads.size(), 5u);
        expectSegments(s, 1, c.alongY, c.segs);
        EXPECT_EQ(s.Pads[4].PadName, "13");

        // Index 2 is "12b"; the result 1 is where the first segment stood and the joined pad now
        // stands.
        EXPECT_EQ(JoinPad(s, 2), 1); // from a middle segment
        ASSERT_EQ(s.Pads.size(), 3u);
        const DiePad &j = s.Pads[1];
        EXPECT_EQ(j.PadName, "12");
        EXPECT_FLOAT_EQ(j.X1, original.X1);
        EXPECT_FLOAT_EQ(j.X2, original.X2);
        EXPECT_FLOAT_EQ(j.Y1, original.Y1);
        EXPECT_FLOAT_EQ(j.Y2, original.Y2);
        EXPECT_FLOAT_EQ(j.X, original.X);
        EXPECT_FLOAT_EQ(j.Y, original.Y);
        EXPECT_TRUE(j.SplitSuffix.isEmpty());
        EXPECT_TRUE(j.SplitPos.isEmpty());
        // The pad was not selected before the split, so this mark comes from the join.
        EXPECT_EQ(j.Selected, "Y");
        EXPECT_EQ(s.Pads[2].PadName, "13");
    }
}

TEST(SplitPad, RefusesBadSidesAndCounts)
{
    ProgramState s;
    s.Pads = {pad("5", "L", 0, 0, 10, 100), pad("6", "", 0, 0, 10, 100)};
    EXPECT_FALSE(SplitPad(s, 1, 3, false)); // no side
    EXPECT_FALSE(SplitPad(s, 0, 1, false));
    EXPECT_FALSE(SplitPad(s, 0, MaxSegments + 1, false));
    // Index 2 is one past the last pad.
    EXPECT_FALSE(SplitPad(s, 2, 3, false));
    EXPECT_EQ(s.Pads.size(), 2u);
    // The largest count uses up the alphabet: 26 segments, "5a" at index 0 to "5z" at index 25.
    // The last one must still end at the pad's own edge, although 100 / 26 is not exact.
    ASSERT_TRUE(SplitPad(s, 0, MaxSegments, true));
    EXPECT_EQ(s.Pads[25].PadName, "5z");
    EXPECT_EQ(s.Pads[25].SplitPos, "L");
    EXPECT_TRUE(s.Pads[25].MergeSBP);
    EXPECT_FLOAT_EQ(s.Pads[25].Y2, 100);
}

TEST(SplitPad, StackedPadsAreTurnedWithTheirDie)
{
    ProgramState s;
    s.SD_DDSX = 0;
    s.SD_DDEX = 200;
    s.SD_DDSY = 0;
    s.SD_DDEY = 200;
    s.SD_Rotation = 90;
    // Edge is empty, which is refused for an ordinary pad. A stacked pad takes its side from
    // SDSiteEdge instead, here in lower case.
    DiePad p = pad("SD4", "", 100, 0, 120, 40);
    p.SDPad = true;
    p.SDSiteEdge = "l";
    s.Pads = {p};
    ASSERT_TRUE(SplitPad(s, 0, 2, false));
    // Segment a: (100..120, 0..20), centre (110, 10), turned 90 degrees about (100, 100).
    EXPECT_EQ(s.Pads[0].PadName, "SD4a");
    // The turn takes an offset (dx, dy) from the die centre to (-dy, dx). The segment's centre is
    // at (10, -90) from it, which becomes (90, 10), so it lands at (190, 110). Its box becomes 180
    // to 200 by 100 to 120.
    EXPECT_NEAR(s.Pads[0].SDX, 190, 1e-3);
    EXPECT_NEAR(s.Pads[0].SDY, 110, 1e-3);
    EXPECT_NEAR(s.Pads[0].SDBoxX1, 180, 1e-3);
    EXPECT_NEAR(s.Pads[0].SDBoxY2, 120, 1e-3);
    EXPECT_EQ(JoinPad(s, 1), 0);
    EXPECT_EQ(s.Pads[0].PadName, "SD4");
    // Joined, the centre is (110, 20) again, at (10, -80) from the die centre, so its turned x is
    // 100 + 80.
    EXPECT_NEAR(s.Pads[0].SDX, 180, 1e-3);
}

namespace {

struct SplitDialog : ::testing::Test {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};
    SplitJoinController d{sv};

    void SetUp() override
    {
        // Pad "12" is 300 long so that it divides evenly, and "A" is an entry without a pad
        // number. Loading logs one line, which is why an untouched history has size 1 in the tests
        // below.
        s.Pads = {pad("11", "L", 0, 0, 10, 100), pad("12", "L", 0, 100, 10, 400), pad("A", "L", 0, 0, 1, 1)};
        d.load();
    }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
    // Acts like an entry named by its text, where SetChosenEntry goes by its position in the list.
    void choose(const QString &text)
    {
        d.PinLstText = text;
        d.SelectSplitJoinPad();
    }
};

} // namespace

TEST_F(SplitDialog, SplitAndJoinLogAndChooseTheSegmentsAgain)
{
    EXPECT_EQ(history(), QStringList{"SJ>SplitJoin"});
    EXPECT_EQ(d.PinLst, (QStringList{"11", "12", "A"}));
    d.SetChosenEntry(1);
    EXPECT_EQ(d.Indx, "1");
    EXPECT_EQ(d.SegmentCount, "1");
    // The count is rounded to 3 for the cut, but the logged line keeps the text as typed, with
    // ":M" for the merge.
    d.SegmentCount = "2.6";
    d.Merge = true;
    d.HandleSplitJoinButton(0);
    EXPECT_EQ(history().last(), "SJS>SplitJoinSplit=12:2.6:M");
    ASSERT_EQ(s.Pads.size(), 5u);
    EXPECT_EQ(s.Pads[3].PadName, "12c");
    EXPECT_TRUE(s.Pads[3].MergeSBP);
    // The segments are chosen again: selected, counted, merge shown.
    EXPECT_EQ(d.PinLst, (QStringList{"11", "12a", "12b", "12c", "A"}));
    EXPECT_EQ(d.PinLstText, "12a");
    EXPECT_EQ(d.SegmentCount, "3");
    EXPECT_TRUE(d.Merge);
    EXPECT_EQ(s.Pads[2].Selected, "Y");
    EXPECT_TRUE(s.Pads[0].Selected.isEmpty());

    d.HandleSplitJoinButton(1);
    // A name with a segment letter is quoted in the log, while the plain number 12 above is not.
    EXPECT_EQ(history().last(), "SJJ>SplitJoinJoin=\"12a\"");
    ASSERT_EQ(s.Pads.size(), 3u);
    EXPECT_EQ(s.Pads[1].PadName, "12");
    EXPECT_FLOAT_EQ(s.Pads[1].Y2, 400);

    d.close();
    EXPECT_EQ(history().last(), "SJCANCEL>SplitJoinCancel");
    for (const DiePad &p : s.Pads)
        EXPECT_TRUE(p.Selected.isEmpty());
}

TEST_F(SplitDialog, RefusedSplitsLogNothing)
{
    // A count that rounds below 2, or above 26 segments.
    for (const char *count : {"1.4", "27"}) {
        // Chosen afresh for each count, so that both passes start from the same whole pad.
        d.SetChosenEntry(1);
        d.SegmentCount = count;
        d.HandleSplitJoinButton(0);
        EXPECT_EQ(s.Pads.size(), 3u) << count;
        EXPECT_EQ(history().size(), 1) << count;
    }
    // An entry without a pad number leaves the earlier choice in Indx: refused.
    choose("A");
    // The index still points to "12" while the text says "A". The split must notice the mismatch
    // and not cut the pad chosen earlier.
    EXPECT_EQ(d.Indx, "1");
    d.SegmentCount = "3";
    d.HandleSplitJoinButton(0);
    EXPECT_EQ(s.Pads.size(), 3u);
    // A pad without a side letter is not cut and nothing is logged.
    s.Pads[1].Edge = "X";
    d.SetChosenEntry(1);
    d.SegmentCount = "3";
    d.HandleSplitJoinButton(0);
    EXPECT_EQ(s.Pads.size(), 3u);
    EXPECT_EQ(history().size(), 1);
}

TEST_F(SplitDialog, SplittingASplitPadJoinsItFirst)
{
    d.SetChosenEntry(1);
    d.SegmentCount = "4";
    d.HandleSplitJoinButton(0);
    ASSERT_EQ(s.Pads.size(), 6u);
    // The first split left "12a" chosen, so the second one starts from a segment. The four pieces
    // become one pad from 100 to 400 again, which is then cut at 250: 6 pads, 3, then 4. The join
    // in between logs no line of its own.
    d.SegmentCount = "2";
    d.HandleSplitJoinButton(0);
    ASSERT_EQ(s.Pads.size(), 4u);
    EXPECT_FLOAT_EQ(s.Pads[1].Y2, 250);
    EXPECT_FLOAT_EQ(s.Pads[2].Y1, 250);
    EXPECT_EQ(history(), (QStringList{"SJ>SplitJoin", "SJS>SplitJoinSplit=12:4", "SJS>SplitJoinSplit=\"12a\":2"}));
}

TEST_F(SplitDialog, SplitOfOneSegmentIsTheJoinAndLogsIt)
{
    d.SetChosenEntry(1);
    d.SegmentCount = "3";
    d.HandleSplitJoinButton(0);
    ASSERT_EQ(s.Pads.size(), 5u);
    for (const char *count : {"1", "", "0.4"}) {
        // Entry 2 is "12b", yet the logged join names "12a", the first segment. An empty count and
        // one that rounds to 0 are treated like 1.
        d.SetChosenEntry(2);
        d.SegmentCount = count;
        d.HandleSplitJoinButton(0);
        ASSERT_EQ(s.Pads.size(), 3u) << count;
        EXPECT_EQ(history().last(), "SJJ>SplitJoinJoin=\"12a\"") << count;
        // The joined pad stays chosen, as after Join.
        EXPECT_EQ(d.PinLstText, "12");
        EXPECT_EQ(s.Pads[1].Selected, "Y");
        // Splits the pad again for the next count without choosing it, which works because the
        // join left it chosen.
        d.SegmentCount = "3";
        d.HandleSplitJoinButton(0);
        ASSERT_EQ(s.Pads.size(), 5u);
    }
    // On a pad that is no segment it does nothing and logs nothing.
    d.SetChosenEntry(0);
    const qsizetype logged = history().size();
    d.SegmentCount = "1";
    d.HandleSplitJoinButton(0);
    EXPECT_EQ(s.Pads.size(), 5u);
    EXPECT_EQ(history().size(), logged);
}

// A list filled before the pads were reordered: the split chooses the pad it cut again, not
// the entry at the place chosen before.
TEST_F(SplitDialog, SplitChoosesItsPadAgainInAListOlderThanThePads)
{
    d.SetChosenEntry(1);
    // Pads now begins with "A" while the dialog's list still reads 11, 12, A. Index 2 means pad
    // "12" in the new order but "A" in the old list, so choosing again by list position would pick
    // the wrong pad.
    std::rotate(s.Pads.begin(), s.Pads.begin() + 2, s.Pads.end()); // A, 11, 12
    d.Indx = "2";
    d.SegmentCount = "2";
    d.HandleSplitJoinButton(0);
    EXPECT_EQ(history().last(), "SJS>SplitJoinSplit=12:2");
    EXPECT_EQ(d.PinLst, (QStringList{"A", "11", "12a", "12b"}));
    EXPECT_EQ(d.PinLstText, "12a");
    EXPECT_EQ(d.Indx, "2");
    EXPECT_TRUE(s.Pads[1].Selected.isEmpty());
    EXPECT_EQ(s.Pads[2].Selected, "Y");
    EXPECT_EQ(s.Pads[3].Selected, "Y");
}

TEST_F(SplitDialog, SegmentCountBoxRoundsAndLogsAChange)
{
    d.SegmentCount = "2.6";
    // Entering the box rounds the text first and takes the result as the value to compare with.
    // Leaving it with 3 is thus no change and adds no line.
    d.SegmentCountFocusIn();
    EXPECT_EQ(d.SegmentCount, "3");
    d.SegmentCountFocusOut();
    EXPECT_EQ(history().size(), 1);
    // Emptied after that, the box falls back to 1, which differs from 3 and is logged.
    d.SegmentCount = "";
    d.SegmentCountFocusOut();
    EXPECT_EQ(d.SegmentCount, "1");
    EXPECT_EQ(history().last(), "SJSC>SplitJoinSegmentCount=1");
    EXPECT_EQ(d.SegmentCountEnter(), 1);
}
