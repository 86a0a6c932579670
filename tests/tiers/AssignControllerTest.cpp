#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "tiers/AssignController.h"
#include "tiers/AssignListing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

QStringList texts(const std::vector<AssignEntry> &list)
{
    QStringList out;
    for (const AssignEntry &e : list)
        out << e.text;
    return out;
}

// Six pads on a 2000 x 2000 die: 1, 2, 3 on the left (net N for 2 and 3), 4, 5 at the bottom
// and 6 on the top, which the component does not connect. Tiers 1, 3 and 4 are active.
class AssignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        s.DieOutlineSX = s.DieOutlineSY = 0;
        s.DieOutlineEX = s.DieOutlineEY = 2000;
        s.DieWidth = s.DieHeight = "2000";
        s.ScaleX = s.ScaleY = 1;
        const struct {
            const char *name, *net;
            float x, y;
        } pads[] = {{"1", "A", 30, 400},   {"2", "N", 30, 800},   {"3", "N", 30, 1200},
                    {"4", "B", 500, 1970}, {"5", "C", 900, 1970}, {"6", "D", 1000, 30}};
        for (const auto &p : pads) {
            DiePad d;
            d.PadName = p.name;
            d.Net = p.net;
            d.PckagePin = QStringLiteral("P") + p.name;
            d.X1 = p.x - 20;
            d.X2 = p.x + 20;
            d.Y1 = p.y - 20;
            d.Y2 = p.y + 20;
            d.recomputeCentre();
            s.Pads.push_back(d);
        }
        GetEdges(s);
        const char *types[] = {"Signal", "Power", "Ground", "Signal"};
        for (int t = 0; t < 4; ++t) {
            s.Tiers[size_t(t)].Active = t == 1 ? "" : "Y";
            s.Tiers[size_t(t)].Net = types[t];
            s.Tiers[size_t(t)].Dist = 50 + 100 * t;
            s.Tiers[size_t(t)].BPH = 40;
            s.Tiers[size_t(t)].BPW = 20;
        }
        s.NetListPath = dir.filePath("design.wrl");
        writeReport("* Output - Sorted By Target\r\n\r\n(U1,  CHIP)\r\n1,  A\r\n2,  N\r\n3,  N\r\nno comma here\r\n"
                    "4,  B\r\n5,  C\r\n");
        a.getEdges = [this] { GetEdges(s); };
        ASSERT_TRUE(CreateRunLog(s, dir.path()));
    }

    void writeReport(const QByteArray &text)
    {
        QFile f(s.NetListPath + "_SBT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void select(int list, const QStringList &names)
    {
        for (AssignEntry &e : a.Lst[size_t(list)])
            e.selected = names.contains(e.text);
    }
    QStringList log() const
    {
        QStringList out;
        for (const HistoryEntry &e : s.CommandHistory)
            out << e.Command;
        return out;
    }
    QStringList tiers() const
    {
        QStringList out;
        for (const DiePad &p : s.Pads)
            out << p.PadName + "=" + p.Tier;
        return out;
    }

    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};
    AssignController a{sv};
};

} // namespace

TEST_F(AssignTest, OpeningFillsTheListsAndMarksWhatTheComponentDoesNotConnect)
{
    s.Pads[0].Tier = "2";
    s.Pads[4].Tier = "9"; // outside 0..3: listed as without tier
    a.load();
    EXPECT_EQ(texts(a.Lst[0]), QStringList({"2", "3", "4", "5", "*6"}));
    EXPECT_EQ(texts(a.Lst[3]), QStringList({"1"}));
    EXPECT_EQ(a.Lst[5].size(), 6u); // the line without a comma is listed, not read, and named
    ASSERT_EQ(prompter.count("message"), 1);
    EXPECT_TRUE(prompter.messages().first().startsWith("Line 7 of the net list report " + s.NetListPath + "_SBT"))
        << prompter.messages().first().toStdString();
    EXPECT_TRUE(prompter.messages().first().endsWith("\nno comma here"));
    // Tier 2 is not active: its list and every button that touches it are off.
    EXPECT_FALSE(a.LstEnabled[2]);
    EXPECT_TRUE(a.CmdEnabled[0]);   // 0 -> 1
    EXPECT_FALSE(a.CmdEnabled[1]);  // 0 -> 2
    EXPECT_FALSE(a.CmdEnabled[12]); // 2 -> 3
    EXPECT_FALSE(a.CmdEnabled[13]); // 2 -> 4
    EXPECT_TRUE(a.CmdEnabled[18]);  // 3 -> 4
    EXPECT_TRUE(a.CmdEnabled[19]);  // 4 -> 0
    EXPECT_TRUE(a.CmdEnabled[AssignController::Split]);
}

TEST(AssignListing, KeysOfPinOrNetColumnAndLinesWithoutComma)
{
    const QStringList listing = {"1,  vdd", "  A7 ,net x ", "no comma", ",", "(U2,  X)"};
    EXPECT_EQ(ListingKeys(listing, false), QSet<QString>({"1", "A7", "", "(U2"}));
    EXPECT_EQ(ListingKeys(listing, true), QSet<QString>({"vdd", "net x", "", "X)"}));
    EXPECT_EQ(ListingLines("head\r\n(U1,  P)\r\n1,  A\n2,  B"), QStringList({"1,  A", "2,  B"}));
    EXPECT_TRUE(ListingLines("no head end\r\n1,  A\r\n").isEmpty());
}

// The target report's listing lines, written by the net list view and read by this window: a pin
// with a comma, a pin or net with blanks at its ends or a leading double quote comes back whole,
// where the pin was cut at its comma and both trimmed.
TEST(AssignListing, PinsAndNetsReadBackAsWritten)
{
    const std::pair<QString, QString> rows[] = {{"1", "VDD"},        {"A,7", "VDD CORE"}, {" 3", "net "},
                                                {"\"q", "\"hi\" x"}, {"", ""},             {"p(1)", "x,y"}};
    QStringList listing;
    for (const auto &[pin, net] : rows)
        listing << ListingLine(pin, net);
    EXPECT_EQ(listing[0], "1,  VDD");
    EXPECT_EQ(listing[5], "p(1),  x,y");
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const auto read = ListingPinAndNet(listing[i]);
        ASSERT_TRUE(read) << listing[i].toStdString();
        EXPECT_EQ(read->first, rows[i].first) << listing[i].toStdString();
        EXPECT_EQ(read->second, rows[i].second) << listing[i].toStdString();
    }
}

TEST_F(AssignTest, MovesLogTheirLineAndApplyWithAuto)
{
    a.load();
    s.CommandHistory.clear();
    select(0, {"2", "4", "*6"});
    a.HandleTierAssignButton(0); // "1>"
    EXPECT_EQ(log().value(0), "ASM>AssignMove=(0:1) 2:4");
    EXPECT_EQ(texts(a.Lst[1]), QStringList({"2", "4"}));
    EXPECT_EQ(texts(a.Lst[0]), QStringList({"1", "3", "5"})); // the marked entry is gone after the re-sort
    // Auto applied: the pads have the tier and its type, their bond pads are on it.
    EXPECT_EQ(s.Pads[1].Tier, "0");
    EXPECT_EQ(s.Pads[1].Typ, "Signal");
    EXPECT_FLOAT_EQ(s.Pads[1].WBPY, 800);             // centred on the die pad along the side
    EXPECT_FLOAT_EQ(s.Pads[1].WBPX, 0 - 50 - 20);     // on tier 1
    EXPECT_EQ(s.Pads[0].Tier, "");
    for (const AssignEntry &e : a.Lst[1])
        EXPECT_FALSE(e.selected);

    // Reset with Auto: every entry back, every pad without tier and type.
    a.HandleTierAssignButton(AssignController::Reset);
    EXPECT_TRUE(a.Lst[1].empty());
    for (const DiePad &p : s.Pads) {
        EXPECT_EQ(p.Tier, "");
        EXPECT_EQ(p.Typ, "");
    }
    // A move with nothing selected changes nothing and logs nothing: its line would fail.
    s.CommandHistory.clear();
    s.Pads[0].WBPY = 123;
    a.HandleTierAssignButton(3);
    EXPECT_TRUE(log().isEmpty()) << log().join('\n').toStdString();
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY, 123); // no apply with Auto either
}

// A net may begin with "*" as the mark of an unconnected entry does: the mark is told by what
// the entry is, so such a net moves like any other and a marked entry of that text stays.
TEST_F(AssignTest, ANetBeginningWithAStarMovesAndAMarkedEntryStays)
{
    s.Pads[3].Net = "*star";
    s.Pads[5].Net = "star";
    writeReport("(U1,  CHIP)\r\n1,  A\r\n2,  N\r\n3,  N\r\n4,  *star\r\n5,  C\r\n");
    s.PinOpt = 2;
    a.load();
    ASSERT_EQ(texts(a.Lst[0]), QStringList({"A", "N", "N", "*star", "C", "*star"}));
    EXPECT_FALSE(a.Lst[0][3].marked);
    EXPECT_TRUE(a.Lst[0][5].marked);
    s.CommandHistory.clear();
    select(0, {"*star"});
    a.HandleTierAssignButton(0);
    EXPECT_EQ(log(), QStringList({"ASM>AssignMove=(0:1) \"*star\""}));
    EXPECT_EQ(texts(a.Lst[1]), QStringList({"*star"}));
    EXPECT_EQ(s.Pads[3].Tier, "0");
    EXPECT_EQ(s.Pads[5].Tier, "");
    // ">>" deals it too, and leaves a marked entry.
    a.HandleTierAssignButton(AssignController::Reset);
    a.Auto = false;
    a.SplitBox = {true, false, false, false};
    s.CommandHistory.clear();
    a.Lst[0].push_back({"*star", false, true});
    select(0, {"*star"});
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_EQ(log(), QStringList({"ASM>AssignMove=(0:1) \"*star\""}));
    // Only a marked entry chosen: nothing moves, nothing is logged.
    a.HandleTierAssignButton(AssignController::Reset);
    a.Lst[0].push_back({"*star", false, true});
    s.CommandHistory.clear();
    for (AssignEntry &e : a.Lst[0])
        e.selected = e.marked;
    EXPECT_EQ(a.CleanLst(0, 1), 0);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(AssignTest, ApplyWithoutAutoWaitsForTheButton)
{
    a.load();
    a.Auto = false;
    select(0, {"1"});
    a.HandleTierAssignButton(2); // "3>"
    EXPECT_EQ(s.Pads[0].Tier, "");
    a.HandleTierAssignButton(AssignController::Apply);
    EXPECT_EQ(s.Pads[0].Tier, "2");
    EXPECT_EQ(s.Pads[0].Typ, "Ground");
    EXPECT_EQ(s.PinOpt, 0);
}

TEST_F(AssignTest, NetKeyTakesTheFirstTierListAndComesBackOncePerPad)
{
    a.load();
    a.Opt = 2;
    a.HandleTierKeyOption(2);
    EXPECT_EQ(texts(a.Lst[0]), QStringList({"A", "N", "N", "B", "C", "*D"}));
    a.Auto = false;
    a.Lst[0] = {{"N", true}};
    a.CleanLst(0, 3);
    a.Lst[1].push_back({"N", false});
    a.HandleTierAssignButton(AssignController::Apply);
    EXPECT_EQ(texts(a.Lst[1]), QStringList({"N", "N"})); // once for every pad of N
    EXPECT_EQ(s.Pads[1].Tier, "0");                       // Tier 1's list is searched first
    EXPECT_EQ(s.Pads[2].Tier, "0");
    EXPECT_EQ(s.PinOpt, 2);
}

// The ">>" deals the selected entries over the checked active tiers in turn, starting again
// at the first whenever the side changes; one line per receiving tier.
TEST_F(AssignTest, SplitDistributionOverCheckedTiers)
{
    a.load();
    a.Auto = false;
    a.SplitBox = {true, true, true, true}; // tier 2 is checked but not active
    s.CommandHistory.clear();
    select(0, {"1", "2", "3", "4", "5", "*6"});
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_EQ(log(), QStringList({"ASM>AssignMove=(0:1) 1:4", "ASM>AssignMove=(0:3) 2:5", "ASM>AssignMove=(0:4) 3"}));
    EXPECT_EQ(texts(a.Lst[1]), QStringList({"1", "4"}));
    EXPECT_EQ(texts(a.Lst[3]), QStringList({"2", "5"}));
    EXPECT_EQ(texts(a.Lst[4]), QStringList({"3"}));
    EXPECT_TRUE(a.Lst[0].empty()); // "*6" went with the re-sort

    // No checked active tier: nothing dealt, nothing logged.
    a.SplitBox = {false, true, false, false};
    s.CommandHistory.clear();
    a.HandleTierAssignButton(AssignController::Reset);
    select(0, {"1"});
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(a.Lst[0].size(), 5u);
}

// Under the Net key a net of several pads stands on several rows: ">>" deals it once, all its
// rows to one tier, and names it once, so its line replays to the same tiers.
TEST_F(AssignTest, SplitDistributionDealsANetOfSeveralRowsOnce)
{
    s.PinOpt = 2;
    a.load();
    ASSERT_EQ(texts(a.Lst[0]), QStringList({"A", "N", "N", "B", "C", "*D"}));
    a.SplitBox = {true, false, true, false};
    s.CommandHistory.clear();
    select(0, {"A", "N"});
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_EQ(log(), QStringList({"ASM>AssignMove=(0:1) A", "ASM>AssignMove=(0:3) N"}));
    EXPECT_EQ(s.Pads[1].Tier, "2");
    EXPECT_EQ(s.Pads[2].Tier, "2");
    EXPECT_EQ(s.Pads[0].Tier, "0");
    // One row of the net chosen: its other rows go with it.
    a.HandleTierAssignButton(AssignController::Reset);
    s.CommandHistory.clear();
    a.Lst[0][1].selected = true;
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_EQ(log(), QStringList({"ASM>AssignMove=(0:1) N"}));
    EXPECT_EQ(s.Pads[1].Tier, "0");
    EXPECT_EQ(s.Pads[2].Tier, "0");
    // Nothing chosen: nothing dealt, nothing applied, nothing logged.
    s.CommandHistory.clear();
    s.Pads[0].WBPY = 123;
    a.HandleTierAssignButton(AssignController::Split);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FLOAT_EQ(s.Pads[0].WBPY, 123);
}

TEST_F(AssignTest, MouseUpLinesAndCancel)
{
    a.load();
    s.CommandHistory.clear();
    a.OptMouseUp(1);
    a.Auto = false;
    a.AutoMouseUp();
    a.SplitBox[2] = false;
    a.SplitMouseUp(2);
    a.CmdMouseUp(AssignController::Apply);
    a.CmdMouseUp(AssignController::Reset);
    a.CmdMouseUp(0); // a move button's line comes from the move itself
    a.HandleTierAssignButton(AssignController::Cancel);
    EXPECT_EQ(log(), QStringList({"ASPP>AssignPkgPin", "ASA>AssignAuto=No", "ASS3>AssignSplit3=No",
                                  "ASAPPLY>AssignApply", "ASRESET>AssignReset", "ASCANCEL>AssignCancel"}));
    EXPECT_FALSE(a.loaded);
}

TEST_F(AssignTest, WithoutNetListTheLoadIsOffered)
{
    s.NetListPath.clear();
    bool offered = false;
    a.loadNetList = [&] { offered = true; };
    a.load();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "No Netlist Loaded");
    EXPECT_EQ(prompter.shown[0].title, "Missing Net List");
    EXPECT_TRUE(offered);
    EXPECT_EQ(a.Lst[0].size(), 6u); // filled, none marked
}

TEST_F(AssignTest, LabelsAndToolTipsFromTheLanguageTables)
{
    auto entry = [](const char *form, const char *control, const char *i1, const char *i2, const char *item,
                    const char *text) {
        LanguageEntry e;
        e.Form = form;
        e.Control = control;
        e.Index1 = i1;
        e.Index2 = i2;
        e.Item = item;
        e.Text = text;
        return e;
    };
    s.LabelTable = {entry("ASSIGN", "FORM", "CAPTION", "", "TIERASSIGNMENT", "Tiers"),
                    entry("ASSIGN", "CMD", "20", "", "APPLY", "Use"),
                    entry("ASSIGN", "CMD", "21", "X", "RESET", "ignored: a second index"),
                    entry("ASSIGN", "AUTO", "0", "", "AUTO", "ignored: an index"),
                    entry("MAIN", "OPT", "0", "", "PIN", "ignored: another form"),
                    entry("ASSIGN", "LST", "0", "", "PINLIST", "ignored: no label"),
                    entry("ASSIGN", "SPLIT", "2", "", "TIER3", "T3 >>")};
    s.ToolTipTable = {entry("ASSIGN", "LST", "1", "", "TIER1", "Pads on Tier 1"),
                      entry("ASSIGN", "FORM", "CAPTION", "", "TIERASSIGNMENT", "ignored: no tool tip")};
    s.ToolTip = false;
    a.Activated();
    EXPECT_EQ(a.Captions.form, "Tiers");
    EXPECT_EQ(a.Captions.cmd[20], "Use");
    EXPECT_EQ(a.Captions.cmd[21], "");
    EXPECT_EQ(a.Captions.autoBox, "");
    EXPECT_EQ(a.Captions.opt[0], "");
    EXPECT_EQ(a.Captions.lst[0], "");
    EXPECT_EQ(a.Captions.split[2], "T3 >>");
    EXPECT_EQ(a.ToolTips.lst[1], "");
    s.ToolTip = true;
    a.Activated();
    EXPECT_EQ(a.ToolTips.lst[1], "Pads on Tier 1");
    EXPECT_EQ(a.ToolTips.form, "");
}
