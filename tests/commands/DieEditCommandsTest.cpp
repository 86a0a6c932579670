#include "CommandFixture.h"

#include <algorithm>

#include "editing/DieTools.h"
#include "mainwin/MainController.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"

using namespace tess;
using namespace tess::test;

namespace {

// A 1000 x 1000 micron die on a 10000-unit outline (10 units per micron), pads A, B, C on
// the left side and 12 on the bottom, with the main window and the die tools provided.
class DieEditCommandsTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        state.DieWidth = state.DieHeight = "1000";
        state.DieOutlineEX = state.DieOutlineEY = 10000;
        state.ScaleX = state.ScaleY = 10;
        state.DiePicWidth = state.DiePicHeight = 10000;
        const char *names[] = {"A", "B", "C", "12"};
        const float xs[] = {100, 100, 100, 5000};
        const float ys[] = {2000, 4000, 6000, 9900};
        for (int i = 0; i < 4; ++i) {
            DiePad p;
            p.PadName = names[i];
            p.X1 = xs[i] - 50;
            p.X2 = xs[i] + 50;
            p.Y1 = ys[i] - 40;
            p.Y2 = ys[i] + 40;
            p.recomputeCentre();
            p.WBPX = p.X + 500;
            p.WBPY = p.Y;
            p.WBPX1 = p.WBPX - 20;
            p.WBPX2 = p.WBPX + 20;
            p.Tier = "0";
            state.Pads.push_back(p);
        }
        interp.context().provide(&mc);
        interp.context().provide(&tools);
    }
    const DiePad *pad(const QString &name) const
    {
        for (const DiePad &p : state.Pads)
            if (p.PadName == name)
                return &p;
        return nullptr;
    }
    QStringList selected() const
    {
        QStringList out;
        for (const DiePad &p : state.Pads)
            if (!p.Selected.isEmpty())
                out << p.PadName;
        return out;
    }

    MainController mc{state, prompter};
    DieToolController tools{Services{state, prompter, view}};
};

} // namespace

TEST_F(DieEditCommandsTest, BlockSelectByNamesAndByWindow)
{
    ASSERT_TRUE(run("BS=A B"));
    EXPECT_EQ(selected(), QStringList({"A", "B"}));
    EXPECT_EQ(history().last(), "BS>BlockSelect=A:B");
    EXPECT_TRUE(state.DieView.BlockSelect);
    EXPECT_EQ(tools.BlockPads.size(), 2u);
    ASSERT_TRUE(run("BS=+ 12"));
    EXPECT_EQ(selected(), QStringList({"A", "B", "12"}));
    EXPECT_EQ(history().last(), "BS>BlockSelect=Shift 12");
    ASSERT_TRUE(run("BS=C A"));
    EXPECT_EQ(selected(), QStringList({"B", "12"}));
    EXPECT_EQ(history().last(), "BS>BlockSelect=CTRL A");
    // A name list read as a Shift list of the names after its first.
    ASSERT_TRUE(run("BS=SIG1 A"));
    EXPECT_EQ(selected(), QStringList({"A", "B", "12"}));
    EXPECT_FALSE(run("BS=A"));

    // Window: replace logs its own line, Shift logs the handler's.
    ASSERT_TRUE(run("BS=(0:850) (50:500)"));
    EXPECT_EQ(selected(), QStringList({"A", "B"}));
    EXPECT_EQ(history().last(), "BS>BlockSelect=(0.000:850.000) (50.000:500.000)");
    ASSERT_TRUE(run("BS=Shift (0:450) (50:350)"));
    EXPECT_EQ(selected(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(history().last(), "BS>BlockSelect=Shift (0.000:450.000) (50.000:350.000)");
    EXPECT_FALSE(run("BS=Shift (0:abc) (50:350)"));
    EXPECT_FALSE(run("BS=(0:1) (2)"));
}

TEST_F(DieEditCommandsTest, BlockMovesOfDiePadsAndBondPads)
{
    ASSERT_TRUE(run("BDPM>BlockDiePadMove=(10:-5) A:B"));
    EXPECT_EQ(history().last(), "BDPM>BlockDiePadMove=(10:-5) A:B");
    EXPECT_FLOAT_EQ(pad("A")->X, 200);
    EXPECT_FLOAT_EQ(pad("A")->X1, 150);
    EXPECT_FLOAT_EQ(pad("B")->Y, 4050);
    EXPECT_FLOAT_EQ(pad("C")->X, 100);
    ASSERT_TRUE(run("BDPMY=2"));
    EXPECT_EQ(history().last(), "BDPMY>BlockDiePadMoveY=2 A:B");
    EXPECT_FLOAT_EQ(pad("A")->Y, 2030);

    ASSERT_TRUE(run("BWBPMX=20 C"));
    EXPECT_EQ(selected(), QStringList({"C"}));
    EXPECT_FLOAT_EQ(pad("C")->WBPX, 800);
    EXPECT_FLOAT_EQ(pad("C")->WBPX1, 780);
    EXPECT_EQ(history().last(), "BWBPMX>BlockWBPMoveX=20 C");

    const int lines = int(history().size());
    EXPECT_FALSE(run("BDPM=(10) A"));
    EXPECT_FALSE(run("BDPMX=abc"));
    state.ScaleY = 0;
    EXPECT_FALSE(run("BDPM=(1:1) A"));
    EXPECT_EQ(prompter.messages().last(), "Enter Die Size Information");
    EXPECT_EQ(int(history().size()), lines);
    EXPECT_FLOAT_EQ(pad("A")->X, 200);
}

TEST_F(DieEditCommandsTest, BlockDeleteEndsTheBlockAndItsStitches)
{
    state.Stitches = {{"S1", "A", 0}, {"S2", "C", 0}};
    ASSERT_TRUE(run("BS=A B"));
    ASSERT_TRUE(run("BDPD=A"));
    EXPECT_EQ(history().last(), "BDPD>BlockDiePadDelete=A");
    EXPECT_EQ(pad("A"), nullptr);
    EXPECT_NE(pad("B"), nullptr);
    EXPECT_TRUE(tools.BlockPads.empty());
    EXPECT_FALSE(state.DieView.BlockSelect);
    ASSERT_EQ(state.Stitches.size(), 1u);
    // Names of no pad fail and leave the selection: the bare line would delete it on replay.
    ASSERT_TRUE(run("BS=B C"));
    const int lines = int(history().size());
    EXPECT_FALSE(run("BDPD=ZZZ"));
    EXPECT_EQ(int(history().size()), lines);
    EXPECT_EQ(state.Pads.size(), 3u);
    EXPECT_EQ(selected(), (QStringList{"B", "C"}));
    ASSERT_TRUE(run("DPD=C"));
    EXPECT_EQ(history().last(), "DPD>DiePadDelete=C");
    EXPECT_TRUE(state.Stitches.empty());
    ASSERT_TRUE(run("DPD=999"));
    EXPECT_EQ(state.Pads.size(), 2u);
}

// The line a block delete logs, run on the design as it was before, deletes the same pads:
// a name a kept pad shares (a stacked-die pad of that number) is not logged, and the bare line
// deletes the selection instead.
TEST_F(DieEditCommandsTest, BlockDeleteLineDeletesWhatTheDeleteDid)
{
    struct Case {
        const char *what;
        std::vector<int> selected; // indexes of the pads selected before a bare BDPD
        QString line;              // what the delete logs
        QStringList left;          // the pads left, by their places before
    };
    // The pads: A, B, C, 12 on the base die, then a stacked-die pad also named A.
    const std::vector<Case> cases = {
        {"names no other pad has", {1, 2}, "BDPD>BlockDiePadDelete=B:C", {"0", "3", "4"}},
        {"a die pad whose name a stacked-die pad keeps", {0, 1}, "BDPD>BlockDiePadDelete", {"2", "3", "4"}},
        {"the stacked-die pad alone", {4}, "BDPD>BlockDiePadDelete", {"0", "1", "2", "3"}},
        {"both pads of the name", {0, 4}, "BDPD>BlockDiePadDelete=A:A", {"1", "2", "3"}},
    };
    DiePad stacked = state.Pads[0];
    stacked.SDPad = true;
    stacked.SDX = 9000;
    stacked.SDY = 5000;
    state.Pads.push_back(stacked);
    for (size_t i = 0; i < state.Pads.size(); ++i)
        state.Pads[i].PckagePin = QString::number(i); // the place before, to tell the pads apart
    const std::vector<DiePad> before = state.Pads;
    auto left = [&] {
        QStringList out;
        for (const DiePad &p : state.Pads)
            out << p.PckagePin;
        return out;
    };
    auto select = [&](const std::vector<int> &which) {
        for (size_t i = 0; i < state.Pads.size(); ++i)
            state.Pads[i].Selected = std::count(which.begin(), which.end(), int(i)) ? "Y" : "";
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        state.Pads = before;
        select(c.selected);
        ASSERT_TRUE(run("BDPD"));
        EXPECT_EQ(history().last(), c.line);
        EXPECT_EQ(left(), c.left);
        // The replay: the same selection (rebuilt by the lines before), then the logged line.
        state.Pads = before;
        select(c.selected);
        ASSERT_TRUE(run(c.line));
        EXPECT_EQ(left(), c.left);
        // The delete of the menu logs a line that replays the same way.
        state.Pads = before;
        select(c.selected);
        tools.DeleteSelectedPads();
        const QString menuLine = history().last();
        EXPECT_EQ(left(), c.left);
        state.Pads = before;
        select(c.selected);
        ASSERT_TRUE(run(menuLine)) << menuLine.toStdString();
        EXPECT_EQ(left(), c.left) << menuLine.toStdString();
    }
}

TEST_F(DieEditCommandsTest, CreateCopyMoveAndEditPads)
{
    ASSERT_TRUE(run("DPCR=(100:200) (80:60)"));
    EXPECT_EQ(history().last(), "DPCR>DiePadCreate=(100.000:200.000) (80.000:60.000)");
    const DiePad *p = pad("5");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->X, 1000);
    EXPECT_FLOAT_EQ(p->Y, 8000);
    EXPECT_FLOAT_EQ(p->X2 - p->X1, 800);
    EXPECT_EQ(selected(), QStringList({"5"}));
    EXPECT_FALSE(run("DPCR=(100:200)"));
    EXPECT_FALSE(run("DPE=A (1:2:3)"));

    // Named pads are copied too, whole; a failed copy leaves nothing for a later creation.
    {
        DiePad &a = *std::find_if(state.Pads.begin(), state.Pads.end(), [](const DiePad &p) { return p.PadName == "A"; });
        a.Net = "VDD";
        a.PckagePin = "P7";
        a.Typ = "Power";
        a.Shape = "Oval";
        a.Tier = "1";
        a.SplitSuffix = "a"; // a segment's copy is a pad of its own
        a.SplitPos = "F";
    }
    EXPECT_FALSE(run("DPCO=A (abc:50)"));
    ASSERT_TRUE(run("DPCO=A (300:50)"));
    EXPECT_EQ(history().last(), "DPCO>DiePadCopy=A (300.000:50.000)");
    const DiePad *copy = pad("6");
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->X, 3000);
    EXPECT_EQ(QStringList({copy->Net, copy->PckagePin, copy->Typ, copy->Shape, copy->Tier}),
              QStringList({"VDD", "P7", "Power", "Oval", "1"}));
    EXPECT_EQ(copy->SplitSuffix + copy->SplitPos, "");
    EXPECT_FLOAT_EQ(copy->X2 - copy->X1, pad("A")->X2 - pad("A")->X1);
    ASSERT_TRUE(run("DPCORX=6 abc"));
    EXPECT_FLOAT_EQ(pad("7")->X, 3000);
    EXPECT_EQ(pad("7")->Net, "VDD");
    ASSERT_TRUE(run("DPCORY=A 25"));
    EXPECT_EQ(history().last(), "DPCORY>DiePadCopyRelativeY=A 25");
    EXPECT_FLOAT_EQ(pad("8")->Y, pad("A")->Y - 250);
    EXPECT_EQ(pad("8")->Typ, "Power");

    ASSERT_TRUE(run("DPMRY=12 10"));
    EXPECT_FLOAT_EQ(pad("12")->Y, 9800);
    ASSERT_TRUE(run("DPMR=12 (5:-5)"));
    EXPECT_FLOAT_EQ(pad("12")->X, 5050);
    EXPECT_FLOAT_EQ(pad("12")->Y, 9850);
    ASSERT_TRUE(run("DPE=12 (400:20) (30:10)"));
    EXPECT_EQ(history().last(), "DPE>DiePadEdit=12 (400:20) (30:10)");
    EXPECT_FLOAT_EQ(pad("12")->X1, 3850);
    EXPECT_FLOAT_EQ(pad("12")->Y2, 9850);

    state.ScaleX = 0;
    const int lines = int(history().size());
    EXPECT_FALSE(run("DPCR=(1:2) (3:4)"));
    EXPECT_FALSE(run("DPMRX=12 1"));
    EXPECT_EQ(int(history().size()), lines);
}

// The lines round a place to the precision and to the seven digits of a float, and a size to the
// precision: the new pad is where its line puts it, so that the line, run again, makes a pad
// with the same box and logs itself once more.
TEST_F(DieEditCommandsTest, NewPadsAreWhereTheirLinesPutThem)
{
    const char *commands[] = {
        "DPCR=(-68.200:3642.0000) (157.036:65.1974000)", // a size finer than the precision
        "DPCR=(100.00049:200.0004) (80:60)",             // a place finer than the precision
        "DPCR=(1090.7:10000372.000000) (187.005:126.987)", // past ten million
        "DPCR=(10000606.00000:+2446) (116.738:+141.71)",
        "DPCO=A (10000174.0000:1692.9)",
        "DPCO=12 (-1533.40:10000056.00000)",
        "DPCO=A (-798.6004:1016.4006)",
    };
    for (const char *command : commands) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(run(command));
        const QString line = history().last();
        const DiePad made = state.Pads[size_t(std::find_if(state.Pads.begin(), state.Pads.end(),
                                                           [](const DiePad &p) { return p.Selected == "Y"; })
                                              - state.Pads.begin())];
        ASSERT_TRUE(run(line));
        EXPECT_EQ(history().last(), line);
        const auto again = std::find_if(state.Pads.begin(), state.Pads.end(), [](const DiePad &p) { return p.Selected == "Y"; });
        ASSERT_NE(again, state.Pads.end());
        EXPECT_NE(again->PadName, made.PadName);
        EXPECT_EQ(std::vector<float>({again->X, again->Y, again->X1, again->X2, again->Y1, again->Y2}),
                  std::vector<float>({made.X, made.Y, made.X1, made.X2, made.Y1, made.Y2}));
    }

    // A size that rounds to nothing would log a line that is refused: nothing is made.
    const size_t pads = state.Pads.size();
    const int lines = int(history().size());
    EXPECT_FALSE(run("DPCR=(100:200) (0.0004:60)"));
    // Without a scale a copy's place cannot be written.
    state.ScaleY = 0;
    EXPECT_FALSE(run("DPCO=A (300:50)"));
    EXPECT_EQ(prompter.messages().last(), "Enter Die Size Information");
    EXPECT_EQ(state.Pads.size(), pads);
    EXPECT_EQ(int(history().size()), lines);
}

TEST_F(DieEditCommandsTest, PadValues)
{
    // A net or package pin is a name: it keeps its case and, as the pad page logs it, its blanks.
    ASSERT_TRUE(run("DPN=12 vdd_core"));
    EXPECT_EQ(pad("12")->Net, "vdd_core");
    ASSERT_TRUE(run("DPN>DiePadNet=12:vdd core"));
    EXPECT_EQ(pad("12")->Net, "vdd core");
    ASSERT_TRUE(run("DPPP>DiePadPkgPin=a:p7b"));
    EXPECT_EQ(pad("A")->PckagePin, "p7b");
    ASSERT_TRUE(run("DPT=12 g"));
    EXPECT_EQ(pad("12")->Typ, "Ground");
    EXPECT_EQ(history().last(), "DPT>DiePadType=12 Ground");
    EXPECT_FALSE(run("DPT=12 X"));
    EXPECT_FALSE(run("DPH=12 0"));
    EXPECT_FALSE(run("DPX=12 abc"));
    EXPECT_FALSE(run("DPX=999 50"));
    ASSERT_TRUE(run("DPW=12 20"));
    EXPECT_FLOAT_EQ(pad("12")->X2 - pad("12")->X1, 200);
    ASSERT_TRUE(run("DPX=12 100"));
    EXPECT_FLOAT_EQ(pad("12")->X, 1000);
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(DieEditCommandsTest, OutlineCommandsSetWhatTheMouseDid)
{
    state.DieOutlineEX = state.DieOutlineEY = 0;
    state.DieWidth = "2000";
    state.DieHeight = "1500";
    ASSERT_TRUE(run("DOC=(3000:2000) (1000:500)"));
    EXPECT_EQ(history().last(), "DOC>DieOutlineCreate=(1000:500) (3000:2000)");
    EXPECT_FLOAT_EQ(state.DieOutlineSX, 1000);
    EXPECT_FLOAT_EQ(state.DieOutlineEY, 2000);
    EXPECT_FLOAT_EQ(state.ScaleX, 1);
    EXPECT_EQ(state.EditMode, "EditDieOutline");
    EXPECT_FALSE(run("DOC=(1200:900) (14400:abc)"));

    ASSERT_TRUE(run("DOE=(1500:500) (3000:2000)"));
    EXPECT_FLOAT_EQ(state.DieOutlineSX, 1500);
    EXPECT_FLOAT_EQ(state.ScaleX, 0.75f);
    EXPECT_EQ(history().last(), "DOE>DieOutlineEdit=(1500:500) (3000:2000)");
    // Corners that are no numbers are passed over: the edit tool starts on the outline as it is.
    state.EditMode.clear();
    ASSERT_TRUE(run("DOE=(1200:900) (14400:abc)"));
    EXPECT_FLOAT_EQ(state.DieOutlineSX, 1500);
    EXPECT_EQ(state.EditMode, "EditDieOutline");
    EXPECT_EQ(history().last(), "DOE>DieOutlineEdit=(1500:500) (3000:2000)");

    prompter.answers = {Answer::No};
    ASSERT_TRUE(run("DOC"));
    EXPECT_EQ(state.EditMode, "EditDieOutline");
    ASSERT_TRUE(run("DOD"));
    EXPECT_EQ(history().last(), "DOD>DieOutlineDelete");
    EXPECT_EQ(state.EditMode, "DrawDieOutline");
    EXPECT_FLOAT_EQ(state.DieOutlineEX, 0);
}

// The outline lines bring the die tab forward, which cancels the tool in hand and clears the
// selection. A line that logs no line of its own logs the tab's instead, so that its replay
// changes the tab too; a refused line leaves the tab as it was.
TEST_F(DieEditCommandsTest, OutlineLinesFromTheWireBondTabLogTheTabTheyBringForward)
{
    const struct {
        const char *line;
        bool ok;
        QStringList logged;
    } cases[] = {
        {"DOE", true, {"T2>DieTab"}},
        {"DOE>DieOutlineEdit", true, {"T2>DieTab"}},
        {"DOE=(1200:900) (14400:abc)", true, {"T2>DieTab"}},
        {"DOC", true, {"T2>DieTab"}}, // answered No: the edit tool
        {"DOE=(0:0) (10000:10000)", true, {"DOE>DieOutlineEdit=(0:0) (10000:10000)"}},
        {"DOD", true, {"DOD>DieOutlineDelete"}},
        {"DOC=(1200:900) (14400:abc)", false, {}},
    };
    state.Zoom = 1; // a shown die view, whose cancel acts
    for (const auto &c : cases) {
        state.DieOutlineEX = state.DieOutlineEY = 10000;
        mc.SetSST0(1);
        state.Pads[0].Selected = "Y";
        state.CommandHistory.clear();
        prompter.answers = {Answer::No};
        EXPECT_EQ(run(c.line), c.ok) << c.line;
        EXPECT_EQ(history().join(" | ").toStdString(), c.logged.join(" | ").toStdString()) << c.line;
        EXPECT_EQ(mc.sst0(), c.ok ? 0 : 1) << c.line;
        EXPECT_EQ(selected().isEmpty(), c.ok) << c.line;
    }
    // Already on the die tab: nothing changes that a replay would miss, and DOE logs nothing.
    mc.SetSST0(0);
    state.CommandHistory.clear();
    ASSERT_TRUE(run("DOE"));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(state.EditMode, "EditDieOutline");
}

TEST_F(DieEditCommandsTest, RenumberCommands)
{
    ASSERT_TRUE(run("RASP1=B"));
    EXPECT_EQ(history().last(), "RASP1>RenumberAutoPin1=B");
    QStringList names;
    for (const DiePad &p : state.Pads)
        names << p.PadName + "/" + p.PckagePin;
    EXPECT_EQ(names, QStringList({"1/1", "2/2", "3/3", "4/4"}));
    EXPECT_FLOAT_EQ(state.Pads[0].Y, 4000);
    EXPECT_FALSE(run("RASP1=ZZZ"));

    ASSERT_TRUE(run("RAPP=No"));
    EXPECT_FALSE(mc.renum().pkgPin);
    ASSERT_TRUE(run("RAPP=N"));
    EXPECT_EQ(history().mid(history().size() - 2),
              QStringList({"RAPP>RenumberAutoPkgPin=No", "RAPP>RenumberAutoPkgPin=No"}));
    EXPECT_FALSE(run("RAPP=maybe"));
    EXPECT_FALSE(run("RAPP=(1)"));

    // An argument of RA is logged run into the long name; that line runs RA again.
    const struct {
        const char *line, *logged;
    } autoLines[] = {{"RA=x", "RA>RenumberAutox"},
                     {"RA=1 2", "RA>RenumberAuto1 2"},
                     {"RA>RenumberAutox", "RA>RenumberAuto"},
                     {"RA=", "RA>RenumberAuto"},
                     {"RA", "RA>RenumberAuto"}};
    for (const auto &l : autoLines) {
        mc.renum().unloadQuietly();
        ASSERT_TRUE(run(l.line)) << l.line;
        EXPECT_EQ(history().last(), l.logged) << l.line;
        EXPECT_TRUE(mc.renum().visible) << l.line;
    }
    EXPECT_TRUE(state.RenumberDirection.isEmpty());
    ASSERT_TRUE(run("RACW"));
    EXPECT_EQ(state.RenumberDirection, "N");
    EXPECT_EQ(history().last(), "RACW>RenumberAutoCW");
    // Alone, RASP1 hands over to the pin-1 click and fails.
    EXPECT_FALSE(run("RASP1"));
    EXPECT_EQ(state.EditMode, "AutoRenumber");
    EXPECT_FALSE(mc.renum().loaded);
    ASSERT_TRUE(run("RA"));
    ASSERT_TRUE(run("RACANCEL"));
    EXPECT_EQ(history().last(), "RACANCEL>RenumberAutoCancel");
    EXPECT_TRUE(state.EditMode.isEmpty());
}

// What the mouse did, replayed from its log lines on a fresh design, gives the same pads.
TEST_F(DieEditCommandsTest, MouseEditsReplayToTheSameDesign)
{
    const std::vector<DiePad> start = state.Pads;
    state.Zoom = 1;
    tools.MouseDown(1, 1, 0, 1000);
    tools.MouseMove(1, 1, 300, 7000);
    tools.MouseUp(1, 1, 300, 7000);
    tools.MouseDown(1, 0, 100, 100);
    tools.MouseMove(1, 0, 133.3f, 171.7f);
    tools.MouseMove(1, 0, 257.1f, 243.9f);
    tools.MouseUp(1, 0, 257.1f, 243.9f);
    state.EditMode = "CreateDiePad";
    state.DieView.BlockSelect = false;
    state.PickedPads = {-1, -1};
    tools.MouseDown(1, 0, 3017.3f, 3021.9f);
    tools.MouseMove(1, 0, 3377.7f, 3291.1f);
    tools.MouseUp(1, 0, 3377.7f, 3291.1f);
    state.EditMode = "Copy";
    const float cx = pad("C")->X, cy = pad("C")->Y;
    tools.MouseMove(0, 0, cx, cy);
    tools.MouseDown(1, 0, cx, cy);
    tools.MouseMove(1, 0, 1234.5f, 6789.1f);
    tools.MouseUp(1, 0, 1234.5f, 6789.1f);
    const std::vector<DiePad> edited = state.Pads;
    const QStringList lines = history();
    ASSERT_EQ(lines.size(), 4) << lines.join("|").toStdString();

    state.Pads = start;
    state.CommandHistory.clear();
    for (const QString &line : lines)
        ASSERT_TRUE(run(line)) << line.toStdString();
    EXPECT_EQ(history(), lines);
    ASSERT_EQ(state.Pads.size(), edited.size());
    for (size_t i = 0; i < edited.size(); ++i) {
        const DiePad &a = edited[i], &b = state.Pads[i];
        EXPECT_EQ(a.PadName, b.PadName);
        for (auto f : {&DiePad::X1, &DiePad::Y1, &DiePad::X2, &DiePad::Y2, &DiePad::X, &DiePad::Y})
            EXPECT_EQ(a.*f, b.*f) << a.PadName.toStdString();
    }
}

// A manual renumbering clicked pad by pad logs lines that replay it: on the design as it was
// they give the same names, and a line whose number is not the window's next one fails.
TEST_F(DieEditCommandsTest, ManualRenumberingReplaysFromItsLines)
{
    tools.host.renumManLabel = [this](int i) -> QString & {
        return i == 0 ? mc.renumMan().totalPads : mc.renumMan().padNumber;
    };
    // Closing the window ends the tool, as the program's common cancel does.
    tools.host.closeRenumMan = [this] {
        mc.renumMan().close(false);
        tools.Cancel();
    };
    const std::vector<DiePad> start = state.Pads;
    ASSERT_TRUE(run("RM"));
    EXPECT_EQ(mc.renumMan().totalPads, "4");
    state.Zoom = 1;
    for (const QString &name : {"12", "C", "A", "B"}) {
        const float x = pad(name)->X, y = pad(name)->Y;
        tools.MouseMove(0, 0, x, y);
        tools.MouseDown(1, 0, x, y);
        tools.MouseUp(1, 0, x, y);
    }
    QStringList names;
    for (const DiePad &p : state.Pads)
        names << p.PadName;
    EXPECT_EQ(names, QStringList({"3", "4", "2", "1"}));
    EXPECT_TRUE(state.EditMode.isEmpty());
    const QStringList lines = history();
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({"RenumberManualPin=3:1", "RenumberManualPin=2:2", "RenumberManualPin=0:3",
                           "RenumberManualPin=1:4"}));

    state.Pads = start;
    state.CommandHistory.clear();
    EXPECT_FALSE(run("RenumberManualPin=3:1")); // no manual renumbering runs
    for (const QString &line : lines)
        ASSERT_TRUE(run(line)) << line.toStdString();
    EXPECT_EQ(history(), lines);
    QStringList replayed;
    for (const DiePad &p : state.Pads)
        replayed << p.PadName;
    EXPECT_EQ(replayed, names);

    ASSERT_TRUE(run("RM"));
    EXPECT_FALSE(run("RenumberManualPin=3:2")); // the window gives 1 next
    EXPECT_FALSE(run("RenumberManualPin=9:1"));
    ASSERT_TRUE(run("RenumberManualPin=3:1"));
    EXPECT_FALSE(run("RenumberManualPin=3:2")); // already renumbered
}
