// The Properties window's controller without a window: its tree, its pages, the one commit of
// every editor kind with the lines it logs (and the values it refuses), the pad page's values
// and the per-tier statistics.
#include "core/CommandLog.h"
#include "core/HeldPreset.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "properties/Flip.h"
#include "properties/PadValues.h"
#include "properties/PropController.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tess {
namespace {

// A die outline of 1000 x 800 microns at 2 picture units per micron, from (100, 200).
class PropFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateRunLog(s, dir.path()));
        s.DieWidth = QStringLiteral("1000");
        s.DieHeight = QStringLiteral("800");
        s.DieOutlineSX = 100;
        s.DieOutlineSY = 200;
        s.DieOutlineEX = 2100;
        s.DieOutlineEY = 1800;
        s.ScaleX = 2;
        s.ScaleY = 2;
        prop.visible = true;
    }

    // A pad centred at user (x, y) from the lower-left corner, 40 x 60 microns.
    DiePad &addPad(const QString &name, float ux, float uy, const QString &edge = QStringLiteral("T"))
    {
        DiePad p;
        p.PadName = name;
        p.Edge = edge;
        p.X = 100 + ux * 2;
        p.Y = 1800 - uy * 2;
        p.X1 = p.X - 40;
        p.X2 = p.X + 40;
        p.Y1 = p.Y - 60;
        p.Y2 = p.Y + 60;
        s.Pads.push_back(p);
        return s.Pads.back();
    }

    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &e : s.CommandHistory)
            out << e.Command;
        return out;
    }

    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    PropController prop{Services{s, prompter, view}};
};

// ---- Tree -----------------------------------------------------------------------------------------

TEST_F(PropFixture, EmptyDesignHasTheTwentyFiveFixedNodesUnderTop)
{
    prop.TreeInit();
    ASSERT_EQ(prop.nodes.size(), 25u);
    EXPECT_EQ(prop.nodes[0].key, QStringLiteral("P"));
    EXPECT_EQ(prop.nodes[0].caption, QStringLiteral("Top"));
    EXPECT_EQ(prop.nodes[3].caption, QStringLiteral("Net List"));
    // Keys and captions of the two list nodes cross, as their pages do.
    EXPECT_EQ(prop.nodes[4].key, QStringLiteral("Parts"));
    EXPECT_EQ(prop.nodes[4].caption, QStringLiteral("Components"));
    EXPECT_EQ(prop.nodes[24].key, QStringLiteral("FOStats"));
    EXPECT_EQ(prop.nodes[24].parent, QStringLiteral("FanOut"));

    s.CurrentProjectFile = QStringLiteral("C:\\Work\\Design.prj");
    s.LabelTable.push_back({QStringLiteral("PROP"), QStringLiteral("TREE"), QStringLiteral("NETLIST"), QString(),
                            QStringLiteral("NETLIST"), QStringLiteral("Netzliste"),
                            QStringLiteral("PROP.TREE.NETLIST.NETLIST")});
    prop.TreeInit();
    EXPECT_EQ(prop.nodes[0].caption, QStringLiteral("Design.prj"));
    EXPECT_EQ(prop.nodes[3].caption, QStringLiteral("Netzliste"));
}

TEST_F(PropFixture, ItemNodesFollowTheirTablesAndPadsKnowTheirNodes)
{
    addPad(QStringLiteral("1"), 100, 700);
    addPad(QStringLiteral("2"), 200, 700);
    addPad(QStringLiteral("SD1"), 300, 700);
    s.SingleNodeNets.push_back({QStringLiteral("U1"), QStringLiteral("NC1"), QStringLiteral("4")});
    prop.TreeInit();
    ASSERT_EQ(prop.nodes.size(), 29u);
    const int at = prop.nodeIndex(QStringLiteral("Pad0"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(prop.nodes[size_t(at)].caption, QStringLiteral("#1"));
    EXPECT_EQ(prop.nodes[size_t(at + 2)].caption, QStringLiteral("#SD1"));
    EXPECT_EQ(s.Pads[0].TreeNode, at + 1);
    EXPECT_EQ(s.Pads[2].TreeNode, at + 3);
    EXPECT_EQ(prop.nodes[size_t(prop.nodeIndex(QStringLiteral("SN0")))].parent, QStringLiteral("SNN"));

    // Pads reordered elsewhere: the next refresh shows pad i under node i again.
    std::swap(s.Pads[0], s.Pads[2]);
    prop.ShowSettingsInProperties();
    EXPECT_EQ(prop.nodes[size_t(prop.nodeIndex(QStringLiteral("Pad0")))].caption, QStringLiteral("#SD1"));
}

// The project's node and the Project page name the files of the design as commands change them,
// at the next refresh of the open window; a refresh that finds them as shown builds nothing.
TEST_F(PropFixture, TheProjectNodeAndPageFollowTheFilesOfTheDesign)
{
    prop.LoadForm(QString());
    prop.NodeClick(QStringLiteral("Pro"));
    ASSERT_EQ(prop.PropNodeKey, QStringLiteral("Pro"));
    EXPECT_EQ(prop.nodes[0].caption, QStringLiteral("Top"));
    struct Case {
        QString ProgramState::*file;
        const char *path;
        int row;
    };
    const Case cases[] = {
        {&ProgramState::CurrentProjectFile, "/w/chip.prj", 2},
        {&ProgramState::NetListPath, "/w/chip.wrl", 3},
        {&ProgramState::DieFileName, "/w/die.bmp", 4},
        {&ProgramState::PinListShown, "/w/chip.PinList", 5},
        {&ProgramState::CurrentProjectFile, "", 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.path);
        s.*k.file = QString::fromLatin1(k.path);
        const int built = prop.pageRevision;
        prop.refreshValues();
        EXPECT_GT(prop.pageRevision, built);
        EXPECT_EQ(prop.page.cells[size_t(k.row)][1], QFileInfo(k.path).fileName() + QStringLiteral("       "));
        const int shown = prop.pageRevision;
        prop.refreshValues();
        EXPECT_EQ(prop.pageRevision, shown);
    }
    EXPECT_EQ(prop.nodes[0].caption, QStringLiteral("Top"));
    s.CurrentProjectFile = QStringLiteral("/w/mine.prj");
    prop.refreshValues();
    EXPECT_EQ(prop.nodes[0].caption, QStringLiteral("mine.prj"));
}

TEST_F(PropFixture, LoadFormOpensOnTheOptionsPageAndClearsThePadSelection)
{
    addPad(QStringLiteral("1"), 100, 700).Selected = QStringLiteral("Y");
    prop.LoadForm(QString());
    EXPECT_EQ(prop.PropNodeKey, QStringLiteral("P"));
    EXPECT_EQ(prop.page.corner, QStringLiteral("Options "));
    EXPECT_TRUE(s.Pads[0].Selected.isEmpty());

    prop.LoadForm(QStringLiteral("Pad"));
    EXPECT_EQ(prop.page.corner, QStringLiteral("Pad Data "));
    EXPECT_EQ(prop.PD[0], QStringLiteral("1"));
}

// ---- Pages ----------------------------------------------------------------------------------------

TEST_F(PropFixture, PagesHaveTheirRowsAndEditors)
{
    struct Case {
        const char *key;
        const char *corner;
        int rows;      // header row included
        int editors;
        const char *lastLabel;
    };
    const Case cases[] = {
        {"P", "Options ", 9, 8, "Pad Colors "},
        {"Sys", "System ", 8, 7, "ACAD "},
        {"Pro", "Project ", 9, 7, "Font Size "},
        {"NetList", "Net List ", 7, 0, "Single Node Nets"},
        {"DieDat", "Die Data ", 6, 5, "Technology "},
        {"FanOut", "Fan Out ", 5, 4, "Tier 4 Active "},
        {"Tier2", "Tier 2 ", 8, 7, ""},
        {"Tier3Pad", "Tier 3 Pad ", 5, 4, "Height "},
        {"Tier1DRC", "Tier 1 DRC ", 7, 6, "Max Wie Angle "},
        {"FOStats", "Stats. ", 7, 1, "Tier "},
    };
    prop.TreeInit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        prop.NodeClick(QLatin1String(c.key));
        EXPECT_EQ(prop.page.corner, QLatin1String(c.corner));
        EXPECT_EQ(prop.page.rows, c.rows);
        EXPECT_EQ(int(prop.page.editors.size()), c.editors);
        EXPECT_EQ(prop.page.labels.value(c.rows - 2), QLatin1String(c.lastLabel));
    }
    // The tier 4 pages use the tier 4 editors only.
    prop.NodeClick(QStringLiteral("Tier4DRC"));
    for (const PropEditor &e : prop.page.editors)
        EXPECT_EQ((e.index - 17) % 4, 3);
}

TEST_F(PropFixture, NetPagesListTheNetAndSelectItsPads)
{
    s.Part = QStringLiteral("U1");
    s.Components = {{QStringLiteral("U1"), QStringLiteral("CHIP")}, {QStringLiteral("C1"), QStringLiteral("CAP")}};
    s.NetNodes = {{QStringLiteral("U1"), QStringLiteral("VDD"), QStringLiteral("3")},
                  {QStringLiteral("C1"), QStringLiteral("VDD"), QStringLiteral("1")},
                  {QStringLiteral("U1"), QStringLiteral("VDD2"), QStringLiteral("4")}};
    s.Nets = {{QStringLiteral("VDD"), 2}, {QStringLiteral("VDD2"), 1}};
    addPad(QStringLiteral("3"), 100, 700).Net = QStringLiteral("VDD");
    addPad(QStringLiteral("4"), 200, 700).Net = QStringLiteral("VDD2");
    prop.TreeInit();
    prop.NodeClick(QStringLiteral("NNN0"));
    ASSERT_EQ(prop.page.rows, 3);
    EXPECT_EQ(prop.page.cell(1, 0), QStringLiteral("CHIP"));
    EXPECT_EQ(prop.page.cell(2, 1), QStringLiteral("C1"));
    EXPECT_EQ(prop.page.colour(1, 1), PropCellColour::Yellow);
    EXPECT_EQ(s.Pads[0].Selected, QStringLiteral("Y"));
    EXPECT_TRUE(s.Pads[1].Selected.isEmpty());
}

TEST_F(PropFixture, ComponentAndPartPagesListTheirMatchesWithTheCurrentComponentYellow)
{
    s.Part = QStringLiteral("C2");
    s.Components = {{QStringLiteral("C1"), QStringLiteral("CAP")},
                    {QStringLiteral("U1"), QStringLiteral("CHIP")},
                    {QStringLiteral("C2"), QStringLiteral("CAP")}};
    s.ComponentParts = {QStringLiteral("CAP"), QStringLiteral("CHIP")};
    prop.TreeInit();
    prop.NodeClick(QStringLiteral("Part2")); // C2
    EXPECT_EQ(prop.page.corner, QStringLiteral("Component "));
    EXPECT_EQ(prop.page.headings.value(1), QStringLiteral("Part "));
    ASSERT_EQ(prop.page.rows, 2);
    EXPECT_EQ(prop.page.labels.value(0), QStringLiteral("C2 "));
    EXPECT_EQ(prop.page.cell(1, 1), QStringLiteral("CAP"));
    EXPECT_EQ(prop.page.colour(1, 1), PropCellColour::Yellow);

    prop.NodeClick(QStringLiteral("RD0")); // CAP: both capacitors, only the current one yellow
    EXPECT_EQ(prop.page.corner, QStringLiteral("Part "));
    ASSERT_EQ(prop.page.rows, 3);
    EXPECT_EQ(prop.page.labels, (QStringList{QStringLiteral("CAP "), QStringLiteral("CAP ")}));
    EXPECT_EQ(prop.page.cell(1, 1), QStringLiteral("C1"));
    EXPECT_EQ(prop.page.cell(2, 1), QStringLiteral("C2"));
    EXPECT_EQ(prop.page.colour(1, 1), PropCellColour::Plain);
    EXPECT_EQ(prop.page.colour(2, 1), PropCellColour::Yellow);

    // Captions no entry carries any more: the component page keeps the single row of the
    // reset, the part page its header and one empty row.
    s.Components.clear();
    prop.NodeClick(QStringLiteral("Part0"));
    EXPECT_EQ(prop.page.rows, 1);
    prop.NodeClick(QStringLiteral("RD1"));
    EXPECT_EQ(prop.page.rows, 2);
    EXPECT_EQ(prop.page.corner, QStringLiteral("Part "));
    EXPECT_TRUE(prop.page.cell(1, 1).isEmpty());
}

TEST_F(PropFixture, NetPagesSelectTheNetsLineOnlyWhenTheyListIt)
{
    s.NetListTab.Text = QStringLiteral("(VDD2\r\nU1,4\r\n)\r\n(VDD\r\nU1,3\r\n)\r\n");
    s.NetNodes = {{QStringLiteral("U1"), QStringLiteral("VDD"), QStringLiteral("3")}};
    s.Nets = {{QStringLiteral("VDD"), 1}, {QStringLiteral("GONE"), 1}};
    s.SingleNodeNets = {{QStringLiteral("U1"), QStringLiteral("NC1"), QStringLiteral("9")}};
    prop.actions.outerTab = [] { return 0; };
    prop.TreeInit();
    const int before = -1;
    s.NetListTab.SelStart = before;
    prop.NodeClick(QStringLiteral("NNN1")); // a net the net list no longer holds
    EXPECT_EQ(s.NetListTab.SelStart, before);
    prop.NodeClick(QStringLiteral("NNN0")); // VDD inside VDD2 is passed over
    EXPECT_EQ(s.NetListTab.Text.mid(s.NetListTab.SelStart, s.NetListTab.SelLength), QStringLiteral("VDD"));
    EXPECT_EQ(s.NetListTab.SelStart, int(s.NetListTab.Text.indexOf(QStringLiteral("(VDD\r"))) + 1);

    // The single-node-net page searches for every entry of its table, listed or not.
    s.NetListTab.SelStart = before;
    prop.nodes.push_back({QStringLiteral("SN9"), QStringLiteral("VDD"), QStringLiteral("SNN")});
    prop.NodeClick(QStringLiteral("SN9"));
    EXPECT_EQ(prop.page.rows, 1);
    EXPECT_NE(s.NetListTab.SelStart, before);
    s.SingleNodeNets.clear();
    s.NetListTab.SelStart = before;
    prop.NodeClick(QStringLiteral("SN9"));
    EXPECT_EQ(s.NetListTab.SelStart, before);
}

TEST_F(PropFixture, OptionButtonsSitWhereEachPagePutsThem)
{
    prop.textWidth = [](const QString &caption) { return 100 * int(caption.size()); };
    prop.TreeInit();
    struct Case {
        const char *key;
        std::vector<int> buttons;
        std::vector<int> lefts;
        std::vector<int> widths;
    };
    const Case cases[] = {
        // Captions plus 400 twips; the second 100 past the first, the third 100 past both ...
        {"P", {57, 58, 59}, {30, 800, 1600}, {700, 800, 900}},
        {"Tier2", {22, 23, 24}, {30, 1000, 2000}, {900, 1000, 1000}},
        // ... but 200 past both for the pad key.
        {"Pro", {0, 1, 2}, {30, 800, 2000}, {700, 1100, 700}},
        // The technology buttons stay as the window was created.
        {"DieDat", {64, 65}, {60, 2040}, {1875, 1755}},
        // The statistics tiers follow each other at their width.
        {"FOStats", {60, 61, 62, 63}, {60, 555, 1050, 1545}, {495, 495, 495, 495}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        prop.NodeClick(QLatin1String(c.key));
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(prop.optLeft[size_t(c.buttons[i])], c.lefts[i]) << c.buttons[i];
            EXPECT_EQ(prop.optWidth[size_t(c.buttons[i])], c.widths[i]) << c.buttons[i];
        }
    }
}

// ---- Commits ---------------------------------------------------------------------------------------

TEST_F(PropFixture, DieDataCommitsNormalisedValuesOnceAndRefusesWhatTheCommandsRefuse)
{
    s.DieWidth = QStringLiteral("5000");
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 0, QStringLiteral("5000")));
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 0, QStringLiteral("4500")));
    EXPECT_EQ(s.DieWidth, QStringLiteral("4500.000"));
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 2, QStringLiteral("12,5")));
    EXPECT_EQ(s.DieThickness, QStringLiteral("12.500"));
    for (const char *bad : {"0", "-3", "abc"}) {
        EXPECT_FALSE(prop.commitBox(PropBox::DD, 1, QLatin1String(bad))) << bad;
        EXPECT_EQ(prop.DD[1], QStringLiteral("800.000")) << bad; // the box goes back
    }
    EXPECT_EQ(s.DieHeight, QStringLiteral("800"));
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 3, QString()));
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 3, QStringLiteral("-5 V")));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("DIW>DieWidth=4500.000"), QStringLiteral("DIT>DieThickness=12.500"),
                                     QStringLiteral("DIBB>DieBackBias=-5 V")}));
    EXPECT_EQ(view.calls.count(QStringLiteral("Beep")), 3);

    // A back bias given while another page is shown leaves that page's cells alone.
    s.Nets = {{QStringLiteral("VDD"), 1}};
    prop.TreeInit();
    prop.NodeClick(QStringLiteral("NetList"));
    EXPECT_TRUE(prop.commitBox(PropBox::DD, 3, QStringLiteral("0 V")));
    EXPECT_EQ(s.Bias, QStringLiteral("0 V"));
    EXPECT_EQ(prop.page.cell(4, 1), QStringLiteral("1")); // Total Nets
}

TEST_F(PropFixture, TierValuesGoThroughTheTierSettingsAndRefuseWhatTheyCannotTake)
{
    EXPECT_TRUE(prop.commitBox(PropBox::Tin, 2, QStringLiteral("250")));   // tier 2 distance
    EXPECT_TRUE(prop.commitBox(PropBox::Tin, 2, QStringLiteral("250.0"))); // the same number
    EXPECT_TRUE(prop.commitBox(PropBox::Tin, 9, QStringLiteral("1,5")));   // tier 1 bond pad width
    EXPECT_FALSE(prop.commitBox(PropBox::Tin, 10, QStringLiteral("0")));   // a bond pad needs a width
    EXPECT_FALSE(prop.commitBox(PropBox::Tin, 22, QStringLiteral("-1")));  // no negative clearance
    EXPECT_TRUE(prop.commitBox(PropBox::Tin, 42, QStringLiteral("vss")));
    EXPECT_TRUE(prop.commitBox(PropBox::Tin, 0, QStringLiteral("10")));
    EXPECT_FALSE(prop.commitBox(PropBox::Tin, 0, QStringLiteral("0.5")));
    EXPECT_FALSE(prop.commitBox(PropBox::Tin, 0, QStringLiteral("99999999999")));
    EXPECT_EQ(prop.Tin[0], QStringLiteral("10")); // the box goes back
    EXPECT_EQ(s.Tiers[1].Dist, 250.0f);
    EXPECT_FLOAT_EQ(s.Tiers[0].BPW, 1.5f);
    EXPECT_EQ(s.Tiers[1].NetName, QStringLiteral("vss"));
    EXPECT_EQ(s.DieFontSize, QStringLiteral("10"));
    EXPECT_EQ(s.Tiers[1].RingX1, 100 - 2 * 250.0f);
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("FOTD>FanOutTierDistance=2 250.000"),
                                     QStringLiteral("FOPW>FanOutPadWidth=1 1.500"),
                                     QStringLiteral("FOTN>FanOutTierNet=2 vss"),
                                     QStringLiteral("PROPFS>PropertiesFontSize=10")}));
}

TEST_F(PropFixture, DistanceWithoutDieSizeIsRefusedAndTheBoxGoesBack)
{
    s.DieWidth.clear();
    const float before = s.Tiers[0].Dist;
    prop.Tin[1] = QStringLiteral("300");
    EXPECT_FALSE(prop.commitBox(PropBox::Tin, 1, QStringLiteral("300")));
    EXPECT_EQ(prop.Tin[1], FormatNumber(before, s.DiePrecision));
    EXPECT_EQ(s.Tiers[0].Dist, before);
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(view.calls.contains(QStringLiteral("Beep")));
}

TEST_F(PropFixture, PadEditsGoToThePadShownAndLogOnlyChanges)
{
    addPad(QStringLiteral("12"), 100, 700).Selected = QStringLiteral("Y");
    addPad(QStringLiteral("12"), 500, 700);
    prop.TreeInit();
    prop.NodeClick(QStringLiteral("Pad1"));
    ASSERT_EQ(prop.shownPad(), 1);
    EXPECT_EQ(prop.PD[6], QStringLiteral("500.000"));
    EXPECT_TRUE(prop.commitBox(PropBox::PD, 6, QStringLiteral("500")));
    EXPECT_TRUE(prop.commitBox(PropBox::PD, 6, QStringLiteral("150")));
    EXPECT_TRUE(prop.commitBox(PropBox::PD, 2, QStringLiteral("VDD")));
    EXPECT_FALSE(prop.commitBox(PropBox::PD, 5, QStringLiteral("abc")));
    EXPECT_FALSE(prop.commitBox(PropBox::PD, 0, QStringLiteral("99")));
    // The second pad of that name moved, keeping its width; the first is as it was.
    EXPECT_EQ(s.Pads[1].X, 400.0f);
    EXPECT_EQ(s.Pads[1].X2 - s.Pads[1].X1, 80.0f);
    EXPECT_EQ(s.Pads[0].X, 300.0f);
    EXPECT_EQ(s.Pads[1].Net, QStringLiteral("VDD"));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("DPX>DiePadX=12:150.000"), QStringLiteral("DPN>DiePadNet=12:VDD")}));

    // Reordered (as a flip or fan-out sorts them): the page still edits that pad.
    std::swap(s.Pads[0], s.Pads[1]);
    EXPECT_TRUE(prop.commitBox(PropBox::PD, 7, QStringLiteral("650")));
    EXPECT_EQ(s.Pads[0].Y, 1800 - 650 * 2.0f);
    EXPECT_EQ(s.Pads[1].Y, 400.0f);
}

TEST_F(PropFixture, OptionButtonsCommitOnlyARealChange)
{
    prop.Opt0_MouseUp(16); // tier 3 Arc
    EXPECT_EQ(s.Tiers[2].FlatArc, QStringLiteral("Arc"));
    prop.Opt0_MouseUp(33); // tier 2 Ring
    EXPECT_EQ(s.Tiers[1].BPEnds, QStringLiteral("Round"));
    EXPECT_TRUE(prop.Opt0[50]);
    const int lines = int(s.CommandHistory.size());
    prop.Opt0_MouseUp(33); // chosen already
    s.Tiers[0].Active = QStringLiteral("Active"); // as a project stores it
    prop.Opt0_MouseUp(3);  // tier 1 is active already
    int flips = 0;
    prop.actions.flipDie = [&] {
        ++flips;
        return true;
    };
    prop.Opt0_MouseUp(64); // Wire Bond on a wire-bond design
    EXPECT_EQ(flips, 0);
    EXPECT_TRUE(prop.Opt0[64]);
    EXPECT_EQ(int(s.CommandHistory.size()), lines);
    EXPECT_EQ(logged().mid(0, 2), (QStringList{QStringLiteral("FOTSH>FanOutTierShape=3 Arc"),
                                               QStringLiteral("FOTST>FanOutTierStyle=2 Ring")}));
    int toggles = 0;
    prop.actions.toggleOriginCenter = [&] { ++toggles; };
    prop.Opt0_MouseUp(56); // LLC while the origin is the lower-left corner
    prop.Opt0_MouseUp(55);
    EXPECT_EQ(toggles, 1);
}

// A tier's page shows Signal for a type that is none of the three; made active, the tier holds
// the type its page shows, and a type it has keeps.
TEST_F(PropFixture, ATierMadeActiveHoldsTheTypeItsPageShows)
{
    s.Tiers[0].Net.clear();
    s.Tiers[1].Net = QStringLiteral("Ground");
    s.Tiers[2].Net = QStringLiteral("signal");
    prop.ShowSettingsInProperties();
    EXPECT_TRUE(prop.Opt0[21]);
    EXPECT_TRUE(prop.Opt0[27]);
    for (int t = 0; t < 3; ++t)
        prop.Opt0_MouseUp(3 + 2 * t);
    EXPECT_EQ(s.Tiers[0].Net, QStringLiteral("Signal"));
    EXPECT_EQ(s.Tiers[1].Net, QStringLiteral("Ground"));
    EXPECT_EQ(s.Tiers[2].Net, QStringLiteral("Signal"));
    EXPECT_TRUE(prop.Opt0[21] && prop.Opt0[23] && prop.Opt0[27]);
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("FOTA>FanOutTierActive=1 Yes"),
                                     QStringLiteral("FOTA>FanOutTierActive=2 Yes"),
                                     QStringLiteral("FOTA>FanOutTierActive=3 Yes")}));
}

TEST_F(PropFixture, ClosingKeepsTheTierTypes)
{
    prop.load();
    const QString before = s.Tiers[1].Net;
    prop.Opt0[23] = true; // tier 2 "Ground" chosen on the page
    prop.close(true);
    EXPECT_EQ(s.Tiers[1].Net, before);
    EXPECT_EQ(logged().last(), QStringLiteral("PROPCANCEL>PropertiesCancel"));
}

TEST_F(PropFixture, APathChosenOnAnotherPageIsStoredAndShownOnTheSystemPage)
{
    prompter.files.push_back(QStringLiteral("/opt/tools/viewer"));
    prop.TreeInit();
    prop.NodeClick(QStringLiteral("Tier1"));
    EXPECT_TRUE(prop.Cmd0_Click(11));
    EXPECT_EQ(s.DXFPath, QStringLiteral("/opt/tools/viewer"));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("PROPDXF>PropertiesDXF=/opt/tools/viewer")});
    EXPECT_EQ(prop.page.corner, QStringLiteral("Tier 1 "));
    prop.NodeClick(QStringLiteral("Sys"));
    EXPECT_EQ(prop.page.cell(7, 1).trimmed(), QStringLiteral("/opt/tools/viewer"));
    EXPECT_FALSE(prop.Cmd0_Click(0)); // cancelled
    EXPECT_EQ(logged().size(), 1);
}

// The die picture button asks for the picture; a running command's preset comes back after it.
TEST_F(PropFixture, TheDiePictureButtonAsksAndKeepsARunningCommandsPreset)
{
    bool asked = false;
    prop.actions.loadDiePicture = [&] { asked = !s.DieFileFromCommand; };
    HeldPreset held(s, &ProgramState::DieFileFromCommand);
    EXPECT_TRUE(prop.Cmd0_Click(5));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(s.DieFileFromCommand);
}

// The helper buttons ask for a program, not a file: the choice opens where the helper is now,
// else where the last choice was, else in /usr/bin.
TEST_F(PropFixture, PathButtonsAskForAProgramWhereTheHelperIs)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    const QString bin = QDir::cleanPath(dir.filePath(QStringLiteral("bin")));
    s.BrowserPath = bin + QStringLiteral("/old-browser");
    s.ExcelPath = QStringLiteral("NONE");
    prompter.files.push_back(bin + QStringLiteral("/new-browser"));
    EXPECT_TRUE(prop.Cmd0_Click(8));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, QStringLiteral("program"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Web Browser Path"));
    EXPECT_EQ(prompter.shown[0].text, bin);
    EXPECT_EQ(s.BrowserPath, bin + QStringLiteral("/new-browser"));

    EXPECT_FALSE(prop.Cmd0_Click(0)); // no spreadsheet set: where the browser was chosen
    EXPECT_EQ(prompter.shown.back().text, bin);
    prop.dialogFile.clear();
    EXPECT_FALSE(prop.Cmd0_Click(11)); // nothing set, nothing chosen before
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("/usr/bin"));
    EXPECT_EQ(prompter.count(QStringLiteral("open")), 0);
}

// ---- Pad values ---------------------------------------------------------------------------------------

TEST_F(PropFixture, PadValuesInBothOrigins)
{
    DiePad &p = addPad(QStringLiteral("7"), 100, 600);
    p.Selected = QStringLiteral("Y");
    p.Tier = QStringLiteral("0");
    p.WBPX = p.X;
    p.WBPY = p.Y - 200; // 100 microns above
    s.Tiers[0].BPW = 80;
    std::array<QString, 17> v = ComputePadValues(s, 0, false);
    EXPECT_EQ(v[4], QStringLiteral("60.000"));
    EXPECT_EQ(v[5], QStringLiteral("40.000"));
    EXPECT_EQ(v[6], QStringLiteral("100.000"));
    EXPECT_EQ(v[7], QStringLiteral("600.000"));
    EXPECT_EQ(v[10], QStringLiteral("80.000"));
    EXPECT_EQ(v[12], QStringLiteral("700.000"));
    EXPECT_EQ(v[16], QStringLiteral("100.000"));
    s.Center = true;
    v = ComputePadValues(s, 0, false);
    EXPECT_EQ(v[6], QStringLiteral("-400.000"));
    EXPECT_EQ(v[7], QStringLiteral("200.000"));
    // Without tier the bond pad column is empty; a tier text outside 0..3 counts as none.
    s.Pads[0].Tier = QStringLiteral("7");
    v = ComputePadValues(s, 0, false);
    EXPECT_TRUE(v[9].isEmpty());
    EXPECT_TRUE(v[16].isEmpty());
}

// Looking at a pad changes nothing of it: the page shows the wire angle with its sign, the pad
// keeps the angle its bond pad was turned by (a saved design must not depend on what was looked at).
TEST_F(PropFixture, ShowingAPadLeavesItAsItWas)
{
    prop.load();
    DiePad &p = addPad(QStringLiteral("7"), 500, 790);
    p.Tier = QStringLiteral("0");
    p.WBPX = p.X - 200; // 100 microns left of the pad, 100 above: 45 degrees
    p.WBPY = p.Y - 200;
    p.WBPRot = 45;
    addPad(QStringLiteral("8"), 600, 790); // no tier, no bond pad
    for (int pad : {0, 1}) {
        s.Pads[size_t(pad)].Selected = QStringLiteral("Y");
        const DiePad before = s.Pads[size_t(pad)];
        prop.ShowPadValues(pad);
        EXPECT_EQ(s.Pads[size_t(pad)].WBPRot, before.WBPRot) << pad;
        s.Pads[size_t(pad)].Selected.clear();
    }
    EXPECT_EQ(prop.PD[15], QStringLiteral("")); // the last shown has no bond pad
    s.Pads[0].Selected = QStringLiteral("Y");
    prop.ShowPadValues(0);
    EXPECT_EQ(prop.PD[15], QStringLiteral("-45.000"));
}

TEST_F(PropFixture, WireAngleSignOnTopAndLeftPads)
{
    struct Case {
        const char *edge;
        float dx, dy; // bond pad from the pad, microns, y up
        float angle;
    };
    const Case cases[] = {
        {"T", -100, 100, -45}, {"T", 100, 100, 45}, {"T", 0, 100, 0},
        {"L", -100, 100, 45},  {"L", -100, -100, -45}, {"L", -100, 0, 0},
        {"R", 100, -100, 45},  {"B", -100, -100, 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edge);
        s.Pads.clear();
        DiePad &p = addPad(QStringLiteral("1"), 500, 400, QLatin1String(c.edge));
        p.WBPX = p.X + c.dx * 2;
        p.WBPY = p.Y - c.dy * 2;
        EXPECT_NEAR(SignedWireAngle(s, p), c.angle, 1e-4);
    }
}

TEST_F(PropFixture, StitchAngleFromTheStackedPadsSide)
{
    DiePad sd;
    sd.SDX = 1000;
    sd.SDY = 1000;
    DiePad base;
    struct Case {
        const char *edge;
        float bx, by;
        float rotation;
        float angle;
    };
    const Case cases[] = {{"T", 1000, 800, 0, 0}, {"T", 1200, 800, 0, 45}, {"R", 1200, 1200, 0, 45},
                          {"B", 1000, 1200, 0, 0}};
    for (const Case &c : cases) {
        sd.SDEdge = QLatin1String(c.edge);
        base.X = c.bx;
        base.Y = c.by;
        s.SD_Rotation = c.rotation;
        EXPECT_NEAR(StitchAngle(s, sd, base), c.angle, 1e-3) << c.edge;
    }
}

// ---- Statistics ---------------------------------------------------------------------------------------

TEST_F(PropFixture, StatisticsKeepTheSignOfTheExtremeAngleAndNameThePads)
{
    auto tiered = [&](const char *name, float len, float angle, const char *tier) {
        DiePad &p = addPad(QLatin1String(name), 500, 790);
        p.Tier = QLatin1String(tier);
        p.WBPX = p.X;
        p.WBPY = p.Y - len * 2;
        p.WBPRot = angle;
    };
    tiered("12", 300, 10, "1");
    tiered("7a", 100, -50, "1");
    tiered("A3", 300, 20, "1");
    tiered("99", 900, 80, "7"); // no tier 0..3: not counted
    s.Tiers[1].MaxLen = 250;
    s.Tiers[1].MaxAngle = 45;
    prop.Opt0_MouseUp(61);
    EXPECT_FLOAT_EQ(s.StatMaxLen[1], 300);
    EXPECT_EQ(s.StatMaxLenPin[1], QStringLiteral("12")); // the first of two equal ones
    EXPECT_EQ(s.StatMinLenPin[1], QStringLiteral("7a"));
    EXPECT_FLOAT_EQ(s.StatLenError[1], 50);
    EXPECT_EQ(prop.page.cell(4, 1), QStringLiteral("-50.000"));
    EXPECT_EQ(prop.page.cell(5, 1), QStringLiteral("-95.000"));
    EXPECT_EQ(prop.page.cell(2, 2), QStringLiteral("7"));
    EXPECT_EQ(prop.page.cell(1, 2), QStringLiteral("12"));
    // An empty tier shows its start values.
    EXPECT_EQ(s.StatMaxLen[0], 0.0f);
    EXPECT_EQ(s.StatMinLen[0], s.NoNeighbour);

    // Without a scale no length is measured (nothing is divided by 0).
    s.ScaleX = 0;
    ComputeTierStatistics(s);
    EXPECT_EQ(s.StatMaxLen[1], 0.0f);
    EXPECT_EQ(s.StatMaxAngle[1], -50.0f);
}

// ---- Flip ------------------------------------------------------------------------------------------------

TEST_F(PropFixture, FlipBmpMirrorsAFlipChipPictureAndSaysWhenItCannotLoad)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    s.DiePicFile = dir.filePath(QStringLiteral("die.png"));
    ASSERT_TRUE(img.save(s.DiePicFile));
    const Services sv{s, prompter, view};
    EXPECT_TRUE(FlipBMP(sv));
    EXPECT_EQ(s.DiePicture.pixel(0, 0), qRgb(255, 0, 0));
    s.Technology = true;
    EXPECT_TRUE(FlipBMP(sv));
    EXPECT_EQ(s.DiePicture.pixel(3, 0), qRgb(255, 0, 0));

    const QImage before = s.DiePicture;
    s.DiePicFile = dir.filePath(QStringLiteral("gone.png"));
    EXPECT_FALSE(FlipBMP(sv));
    EXPECT_EQ(s.DiePicture, before);
    EXPECT_EQ(prompter.count(QStringLiteral("message")), 1);
}

} // namespace
} // namespace tess
