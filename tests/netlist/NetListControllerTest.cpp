#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "netlist/NetListController.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"
#include "netlist/QtPrint.h"
#include "paddialogs/InputDatController.h"
#include "support/BlockedName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace tess;

namespace {

struct Ctl : ::testing::Test {
    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services sv{s, prompter, view};
    NetListController nl{sv};
    QByteArray home = qgetenv("TESSALINE_HOME");
    void SetUp() override
    {
        // The blank die picture comes from the program folder of the built programs.
        qputenv("TESSALINE_HOME", BIN_DIR);
        nl.InstallProjectHooks();
    }
    void TearDown() override { qputenv("TESSALINE_HOME", home); }

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    void write(const QString &name, const QStringList &lines)
    {
        ASSERT_TRUE(NetListController::WriteTextLines(path(name), lines));
    }
    QStringList read(const QString &name)
    {
        QStringList lines;
        NetListController::ReadTextLines(path(name), lines);
        return lines;
    }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
    QStringList pads() const
    {
        QStringList out;
        for (const DiePad &p : s.Pads)
            out << p.PadName + QLatin1Char('|') + p.Net;
        return out;
    }
    void netList()
    {
        write("board.wrl", {"(PATH,board(MAINHIER)", "(COMPONENTS", "U1,DIE", "R7,RES", ")",
                            "(NODES", "(VDD", "U1,1", ")", "(GND", "U1,10", "U1,2", "R7,1", ")",
                            ")"});
    }
};

} // namespace

TEST_F(Ctl, CancelledNetListLoadKeepsTheDesign)
{
    s.Pads.push_back(DiePad());
    s.WorkFolder = dir.path() + "/";
    nl.LoadNetListCommand();
    EXPECT_EQ(s.Pads.size(), 1u);
    EXPECT_EQ(S(s.WorkFolder), S(dir.path() + "/"));
    EXPECT_TRUE(s.CommandHistory.empty());
}

TEST_F(Ctl, NetListLoadFillsTablesReportsAndTargetPads)
{
    netList();
    s.Pads.push_back(DiePad());
    prompter.files.push_back(path("board.wrl"));
    nl.LoadNetListCommand();
    // The load cleared the design and showed R7's Target view: the lines that replay it.
    EXPECT_EQ(S(history()), S(QStringList{"FN>FileNew", "FLNL>FileLoadNetList=" + path("board.wrl"),
                                          "PROPCOMP>PropertiesComponent=R7"}));
    EXPECT_EQ(S(s.NetListTab.PartsList), S(QStringList({"R7", "U1"})));
    EXPECT_EQ(S(s.Part), "R7");
    for (const char *suffix : {"_SBN", "_SBR", "_NLS", "_SBT"})
        EXPECT_TRUE(QFileInfo::exists(path("board.wrl") + suffix)) << suffix;
    // The Target view of R7 made its one pin the pads (the old pad is gone with the reset).
    EXPECT_EQ(S(pads()), S(QStringList({"1|GND"})));

    // Target for U1: pins in natural order; a matching pad keeps its geometry.
    DiePad kept;
    kept.PadName = "2";
    kept.Net = "GND";
    kept.X1 = 42;
    s.Pads = {kept};
    s.NetListTab.PartsText = "U1";
    nl.SelectComponent();
    EXPECT_EQ(S(pads()), S(QStringList({"1|VDD", "2|GND", "10|GND"})));
    EXPECT_EQ(s.Pads[1].X1, 42);
    EXPECT_EQ(S(history().last()), "PROPCOMP>PropertiesComponent=U1");
    EXPECT_EQ(S(read("board.wrl_SBT").mid(12)),
              S(QStringList({"Net List Name - board", "", "(U1,  DIE)", "1,  VDD", "2,  GND",
                             "10,  GND"})));
}

TEST_F(Ctl, ViewOptionsShowTheReportsAndReportAMissingOne)
{
    netList();
    s.NetListPath = path("board.wrl");
    ASSERT_TRUE(nl.DoDoLoadNetlist());
    EXPECT_TRUE(s.NetListTab.Text.startsWith("(PATH,board(MAINHIER)"));
    nl.ShowNetListView(1);
    EXPECT_TRUE(s.NetListTab.Text.contains("* Output - Sorted By Net - board.wrl_SBN"));
    nl.ShowNetListView(3);
    EXPECT_TRUE(s.NetListTab.Text.contains("Total Nodes - 4"));
    QFile::remove(path("board.wrl_SBR"));
    nl.ShowNetListView(2);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(S(prompter.messages()[0]), S("File " + path("board.wrl_SBR") + " not found!"));
    EXPECT_TRUE(s.NetListTab.Text.contains("Total Nodes - 4")); // the text shown stays
    // Target twice in a row leaves the pads as they are.
    s.NetListTab.PartsText = "U1";
    nl.ShowNetListView(4);
    const QStringList once = pads();
    nl.ShowNetListView(4);
    EXPECT_EQ(S(pads()), S(once));
}

TEST_F(Ctl, NetListFormatErrorIsReported)
{
    write("bad.wrl", {"(COMPONENTS", "U1,DIE", ")", "(NODES", "(N", "U1 1", ")", ")"});
    s.NetListPath = path("bad.wrl");
    EXPECT_FALSE(nl.DoDoLoadNetlist());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("line 6")) << S(prompter.messages()[0]);
    EXPECT_TRUE(s.Components.empty());

    s.NetListPath = path("missing.wrl");
    EXPECT_FALSE(nl.DoDoLoadNetlist());
    EXPECT_EQ(prompter.messages().size(), 2);
}

// File > Load > Net List of a file that does not load ends as its line would on replay: it is
// said why, nothing is logged, and the design is not cleared.
TEST_F(Ctl, NetListLoadThatFailsKeepsTheDesignAndLogsNothing)
{
    netList();
    write("bad.wrl", {"(COMPONENTS", "U1,DIE", ")", "(NODES", "(N", "U1 1", ")", ")"});
    write("unreadable.wrl", {"(COMPONENTS", ")"});
    QFile::setPermissions(path("unreadable.wrl"), QFileDevice::WriteOwner);
    for (const char *name : {"bad.wrl", "missing.wrl", "unreadable.wrl"}) {
        SCOPED_TRACE(name);
        if (QString(name) == "unreadable.wrl" && QFileInfo(path(name)).isReadable())
            continue; // root reads it anyway
        s = ProgramState();
        s.NetListPath = s.NLFiln = path("board.wrl");
        ASSERT_TRUE(nl.DoDoLoadNetlist());
        s.WorkFolder = dir.path() + "/";
        s.Pads.push_back(DiePad());
        const std::string parts = S(s.NetListTab.PartsList);
        prompter.shown.clear();
        prompter.files.push_back(path(name));
        EXPECT_FALSE(nl.LoadNetListCommand());
        EXPECT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(s.CommandHistory.empty());
        EXPECT_EQ(s.Pads.size(), 1u);
        EXPECT_EQ(S(s.NLFiln), S(path("board.wrl")));
        EXPECT_EQ(S(s.NetListPath), S(path("board.wrl")));
        EXPECT_EQ(S(s.NetListTab.PartsList), parts);
        EXPECT_EQ(s.NetNodes.size(), 4u);
    }
}

TEST_F(Ctl, NetListClickSelectsThePadOfANodeLine)
{
    netList();
    s.NetListPath = path("board.wrl");
    ASSERT_TRUE(nl.DoDoLoadNetlist());
    s.Part = "U1";
    DiePad a, b;
    a.PadName = "1";
    b.PadName = "2";
    s.Pads = {a, b};
    const QString &t = s.NetListTab.Text;
    s.NetListTab.Caret = int(t.indexOf("U1,10")) + 2;
    nl.HandleNetListClick();
    EXPECT_EQ(S(t.mid(s.NetListTab.SelStart, s.NetListTab.SelLength)), "U1,10");
    EXPECT_TRUE(s.Pads[0].Selected.isEmpty());
    s.NetListTab.Caret = int(t.indexOf("U1,2")) + 1;
    nl.HandleNetListClick();
    EXPECT_EQ(S(s.Pads[1].Selected), "Y");
    // A view that drops the carriage returns counts its own positions.
    s.Pads[1].Selected.clear();
    const QString shown = QString(t).remove(QLatin1Char('\r'));
    const auto sel = nl.HandleNetListClickAt(int(shown.indexOf("U1,2")) + 1);
    EXPECT_EQ(S(shown.mid(sel.first, sel.second)), "U1,2");
    EXPECT_EQ(S(s.Pads[1].Selected), "Y");
    // Before the nodes section nothing is selected.
    s.NetListTab.Caret = 3;
    s.NetListTab.SelLength = 0;
    nl.HandleNetListClick();
    EXPECT_EQ(s.NetListTab.SelLength, 0);
}

namespace {

QStringList pinList(const QString &origin)
{
    return {"Component  U1", "Part  ABC", "Die Width  1000", "Die Height  500", "Origin  " + origin,
            "Technology Wire_Bond", "Pin  Height  Width  X  Y  PkgPin  Type  Net  Shape",
            "1  50  40  100  100  A1  POWER  VDD  Rect",
            "2  50  40  900  400  A2  SIG  ''  Rect",
            "3  50  40  500  250  A3  SIG"};
}

} // namespace

TEST_F(Ctl, PinListInAScriptBuildsAndSavesTheProject)
{
    write("chip.PinList", pinList("LLC"));
    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    nl.LoadPinListCommand();
    EXPECT_TRUE(prompter.shown.empty()) << S(prompter.messages());
    // Net list made from the pins: row 3 without a net gets NET1.
    EXPECT_EQ(S(read("chip.wrl")),
              S(QStringList({"PATH,ABC(MAINHIER)", "(COMPONENTS", "U1,ABC", ")", "(VALUES",
                             "U1,NONE", ")", "(NODES", "(VDD", "U1,1", ")", "(''", "U1,2", ")",
                             "(NET1", "U1,3", ")", ")", "),ABC"})));
    EXPECT_TRUE(QFileInfo::exists(path("chip.prj")));
    EXPECT_EQ(S(s.CurrentProjectFile), S(path("chip.prj")));
    EXPECT_EQ(S(QFileInfo(s.DiePicFile).path()), S(dir.path()));
    EXPECT_TRUE(QFileInfo(s.DiePicFile).fileName().startsWith("Die_"));
    // A blank die twice as wide as high (1000 x 500).
    QImage die(s.DiePicFile);
    EXPECT_EQ(die.width(), 2 * die.height());
    EXPECT_EQ(S(pads()), S(QStringList({"1|VDD", "2|''", "3|NET1"})));
    EXPECT_EQ(S(s.DieWidth), "1000");
    // Pad 1 at (100, 100) from the lower-left corner.
    const float scale = s.ScaleX;
    EXPECT_NEAR(s.Pads[0].X, 100 * scale, 0.01);
    EXPECT_NEAR(s.Pads[0].Y, s.DieOutlineEY - 100 * s.ScaleY, 0.01);
    EXPECT_TRUE(s.CommandHistory.empty());
}

// The menu's pin list load, its files refused at the put-in-place (the project of another user
// in a shared folder): it logs nothing, the design is as it found it, and so are its files.
TEST_F(Ctl, AMenuPinListLoadWhoseFilesCannotBePutInPlaceLogsNothing)
{
    write("chip.PinList", pinList("LLC"));
    write("chip.wrl_SBN", {"an old report"});
    s.ScriptRunning = true; // its questions answered as a script answers them
    s.Pads = {DiePad()};
    prompter.files.push_back(path("chip.PinList"));
    test::BlockedName blocked(path("chip.prj"));
    EXPECT_FALSE(nl.LoadPinListCommand());
    EXPECT_TRUE(blocked.blocked());
    EXPECT_TRUE(history().isEmpty()) << S(history());
    EXPECT_EQ(s.Pads.size(), 1u);
    EXPECT_TRUE(s.PinList.isEmpty());
    EXPECT_TRUE(s.CurrentProjectFile.isEmpty());
    EXPECT_EQ(S(read("chip.wrl_SBN")), S(QStringList{"an old report"}));
    EXPECT_FALSE(QFileInfo::exists(path("chip.wrl")));
    EXPECT_EQ(QDir(dir.path()).entryList({"Die_*", ".tessaline-*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(prompter.messages().join('\n').contains(path("chip.prj") + " could not be put in place"))
        << S(prompter.messages());
}

// The pin list of the command line is copied into the program folder by its load, with the
// load's files: a load whose files cannot be put in place leaves the program folder as it found
// it (an earlier pin list of that name too) and logs nothing; a copy that cannot be written
// loads the file given, says why, and keeps the one there; a load that ends well logs the line
// that copies it again.
TEST_F(Ctl, APinListOfTheCommandLineIsCopiedWithItsLoad)
{
    enum class End { Refused, CopyUnwritten, Well };
    for (const End end : {End::Refused, End::CopyUnwritten, End::Well}) {
        SCOPED_TRACE(int(end));
        QTemporaryDir program, given;
        ASSERT_TRUE(QFile::copy(BIN_DIR "/BlankDie.bmp", program.filePath("BlankDie.bmp")));
        qputenv("TESSALINE_HOME", program.path().toLocal8Bit());
        const QString earlier = program.filePath("chip.PinList"), source = given.filePath("chip.PinList");
        ASSERT_TRUE(NetListController::WriteTextLines(earlier, {"an earlier pin list of that name"}));
        ASSERT_TRUE(NetListController::WriteTextLines(source, pinList("LLC")));
        ProgramState st;
        ScriptedPrompter asked;
        Services svc{st, asked, view};
        NetListController loader{svc};
        loader.InstallProjectHooks();
        st.ScriptRunning = true; // its questions answered as a script answers them
        bool loaded = false;
        {
            std::optional<test::BlockedName> blocked;
            std::optional<ScopedSaveFault> full;
            if (end == End::Refused)
                blocked.emplace(program.filePath("chip.prj"));
            if (end == End::CopyUnwritten)
                full.emplace(SaveFault{program.path(), 0, true});
            loaded = loader.LoadPinListAtStart(source, source, program.path());
        }
        QStringList logged;
        for (const HistoryEntry &h : st.CommandHistory)
            logged << h.Command;
        const QStringList there = QDir(program.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(loaded, end != End::Refused) << S(asked.messages());
        if (end == End::Well) {
            QStringList copied;
            NetListController::ReadTextLines(earlier, copied);
            EXPECT_EQ(S(copied), S(pinList("LLC")));
            EXPECT_EQ(S(logged), S(QStringList{"FLPL>FileLoadPinList=\"" + source + "\" ToProgramFolder"}));
            EXPECT_TRUE(there.contains("chip.prj"));
        } else {
            QStringList kept;
            NetListController::ReadTextLines(earlier, kept);
            EXPECT_EQ(S(kept), S(QStringList{"an earlier pin list of that name"}));
        }
        if (end == End::Refused) {
            EXPECT_TRUE(logged.isEmpty()) << S(logged);
            EXPECT_EQ(S(there), S(QStringList({"BlankDie.bmp", "chip.PinList"}))); // and the folder in the way
        }
        if (end == End::CopyUnwritten) {
            EXPECT_TRUE(asked.messages().join('\n').contains(
                QStringLiteral("The pin list cannot be copied to %1: No space left on device\r\n%2 is loaded instead.")
                    .arg(earlier, source)))
                << S(asked.messages());
            EXPECT_EQ(S(logged), S(QStringList{"FLPL>FileLoadPinList=" + source}));
            EXPECT_EQ(S(there), S(QStringList({"BlankDie.bmp", "chip.PinList"})));
        }
    }
    qputenv("TESSALINE_HOME", BIN_DIR);
}

TEST_F(Ctl, PinListIntoADesignWithADieKeepsOrPlacesPads)
{
    // A design with a die picture and a net list whose pads were edited.
    write("chip.PinList", pinList("Center"));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(path("die.bmp")));
    s.DiePicFile = path("die.bmp");
    s.DieFileName = s.DiePicFile;
    s.DieOutlineEX = 3000;
    s.DieOutlineEY = 1500;
    s.DiePicWidth = 3000;
    s.DiePicHeight = 1500;
    write("chip.wrl", {"(COMPONENTS", "U1,ABC", ")", "(NODES", "(VDD", "U1,1", ")", "(N2", "U1,2",
                       ")", "(N3", "U1,3", ")", ")"});
    s.NetListPath = path("chip.wrl");
    s.NLFiln = s.NetListPath;
    s.WorkFolder = dir.path() + "/";
    ASSERT_TRUE(nl.DoDoLoadNetlist());
    DiePad edited;
    edited.PadName = "1";
    edited.Net = "VDD";
    edited.X1 = 11;
    edited.X2 = 21;
    edited.Tier = "2";
    s.Pads = {edited};

    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    nl.LoadPinListCommand();
    EXPECT_TRUE(prompter.shown.empty()) << S(prompter.messages());
    EXPECT_EQ(S(pads()), S(QStringList({"1|VDD", "2|N2", "3|N3"})));
    EXPECT_EQ(s.Pads[0].X1, 11); // the edited pad is kept whole
    EXPECT_EQ(S(s.Pads[0].Tier), "2");
    // Pad 3 placed from its row (500, 250) from the die centre: 3 picture units per micron.
    EXPECT_NEAR(s.Pads[2].X, 1500 + 500 * 3, 0.01);
    EXPECT_NEAR(s.Pads[2].Y, 750 - 250 * 3, 0.01);
    EXPECT_NE(s.Pads[2].X1, s.Pads[2].X2);
}

TEST_F(Ctl, PinListWithoutADieKeepsThePadsWhenTheDieIsNotLoaded)
{
    write("chip.PinList", pinList("LLC"));
    write("chip.wrl", {"(COMPONENTS", "U1,ABC", ")", "(NODES", "(VDD", "U1,1", ")", ")"});
    s.NetListPath = path("chip.wrl");
    s.NLFiln = s.NetListPath;
    ASSERT_TRUE(nl.DoDoLoadNetlist());
    DiePad p;
    p.PadName = "1";
    p.Net = "VDD";
    p.X1 = 5;
    p.X2 = 9;
    s.Pads = {p};
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    prompter.answers = {Answer::Cancel}; // no die now; the project save dialog is cancelled
    nl.LoadPinListCommand();
    ASSERT_EQ(S(pads()), S(QStringList({"1|VDD"})));
    EXPECT_EQ(s.Pads[0].X1, 5);
    EXPECT_EQ(S(s.CurrentProjectFile), S(path("chip.prj")));
}

TEST_F(Ctl, PinListProblemsAreReported)
{
    write("chip.txt", {"Component U1", "PIN", "1", "99999"});
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.txt");
    nl.LoadPinListCommand();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("line 4"));
    EXPECT_TRUE(s.PinListPins.empty());
    EXPECT_FALSE(QFileInfo::exists(path("chip.prj")));

    // A blank die with no die size in the pin list.
    write("nosize.PinList", {"Component U1", "PIN", "1 10 10 5 5"});
    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("nosize.PinList");
    nl.LoadPinListCommand();
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].contains("die size")) << S(prompter.messages()[1]);
}

TEST_F(Ctl, MissingBlankDieIsReported)
{
    qputenv("TESSALINE_HOME", dir.path().toLocal8Bit());
    write("chip.PinList", pinList("LLC"));
    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    nl.LoadPinListCommand();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("BlankDie.bmp"));
    EXPECT_TRUE(QFileInfo::exists(path("chip.wrl"))); // the pin list read, the net list written
    EXPECT_FALSE(QFileInfo::exists(path("chip.prj")));
}

// The die size dialog of a pin list's die: its answer shapes the blank die and the pads made
// in the same step, so it is one of the load's answers (its own lines are left out), and the
// answers replayed in a script make the same die and pads. The program folder's blank die is
// named as such, wherever that folder is.
TEST_F(Ctl, DieSizeDialogShownForAPinListIsAnAnswerThatReplays)
{
    InputDatController dlg(sv);
    nl.inputDat = &dlg;
    int shown = 0;
    nl.showInputDatModal = [&] {
        ++shown;
        EXPECT_EQ(S(dlg.T[0]), "500");
        EXPECT_EQ(S(dlg.T[1]), "1000");
        EXPECT_EQ(dlg.Org, 0);
        EXPECT_TRUE(dlg.OkEnabled);
        dlg.SetText(0, "600");
        dlg.ChooseOrigin(1);
        dlg.HandleDieSizeButton(0);
    };
    write("chip.PinList", pinList("LLC"));
    s.FilnFileName = path("chip.PinList");
    prompter.answers = {Answer::Yes, Answer::No};       // make a net list; blank die
    prompter.files.push_back(path("other.prj"));        // the project save
    LoadAnswers taken;
    nl.LoadPinListCommand({}, taken);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(S(s.DieHeight), "600");
    EXPECT_TRUE(QFileInfo::exists(path("other.prj")));
    EXPECT_EQ(S(LoadAnswerWords(taken)), " NetList=Make Die=Blank DieSize=600:1000:Center Save=No");
    const bool center = s.Center; // the blank die takes the pin list's origin
    // The dialog's lines and the blank die's load are in the answers; the save's line follows.
    for (const QString &line : history())
        EXPECT_FALSE(line.startsWith("ID") || line.startsWith("FLDP") || line.startsWith("FLNL")) << S(line);
    EXPECT_TRUE(history().contains("FSPA>FileSaveProjectAs=" + path("other.prj"))) << S(history());
    const QStringList made = pads();
    const float scaleY = s.ScaleY;
    const float y = s.Pads[0].Y;

    // The answers in a script: the same size, origin and pads, and no project beside the pin
    // list, which the session never wrote.
    ProgramState fresh;
    s = fresh;
    QFile::remove(path("other.prj"));
    shown = 0;
    s.ScriptRunning = true;
    s.FilnFileName = path("chip.PinList");
    LoadAnswers again;
    nl.LoadPinListCommand(taken, again);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(again, taken);
    EXPECT_EQ(S(s.DieHeight), "600");
    EXPECT_EQ(s.Center, center);
    EXPECT_EQ(S(pads()), S(made));
    EXPECT_EQ(s.ScaleY, scaleY);
    EXPECT_EQ(s.Pads[0].Y, y);
    EXPECT_FALSE(QFileInfo::exists(path("chip.prj")));
    EXPECT_FALSE(dlg.Loaded);
    EXPECT_TRUE(s.CommandHistory.empty()) << S(history());
}

TEST_F(Ctl, SavedPinListReadsBackAfterAScriptLoad)
{
    write("chip.PinList", pinList("LLC"));
    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    nl.LoadPinListCommand();
    ASSERT_EQ(s.Pads.size(), 3u);
    s.FileFromCommand = true;
    s.FilnFileName = path("out.PinList");
    ASSERT_TRUE(nl.SavePinListCommand());
    QStringList lines = read("out.PinList");
    EXPECT_EQ(S(lines[0]), S("File Path: " + path("out.PinList")));
    ProgramState r;
    QStringList in = read("out.PinList");
    ASSERT_TRUE(LoadPinList(r, in).ok);
    ASSERT_EQ(r.PinListPins.size(), 3u);
    EXPECT_NEAR(r.PinListPins[0].X, 100, 0.001);
    EXPECT_NEAR(r.PinListPins[0].Y, 100, 0.001);
    EXPECT_NEAR(r.PinListPins[1].Y, 400, 0.001);
}

namespace {

DiePad pad(const QString &name, const QString &net, const QString &tier)
{
    DiePad p;
    p.PadName = name;
    p.Net = net;
    p.Tier = tier;
    return p;
}

} // namespace

TEST_F(Ctl, ExtractionWithARingTier)
{
    s.CurrentProjectFile = path("c7.prj");
    s.Tiers[0].PadRing = "Ring";
    s.Tiers[0].NetName = "VSS";
    s.Pads = {pad("1", "GND", "0"), pad("2", "A0", "1"), pad("3", "A1", "")};
    prompter.files.push_back(path("c7.xwrl"));
    nl.ExtractNetListCommand(false);
    EXPECT_EQ(S(prompter.shown[0].text), S(path("c7.xwrl")));
    EXPECT_EQ(S(read("c7.xwrl")),
              S(QStringList({"PATH,c7(MAINHIER)", "(COMPONENTS", "U1,c7", "U2,SBP", ")", "(VALUES",
                             "U1,NONE", "U2,NONE", ")", "(NODES", "(VSS", "U1,1", "U2,1", ")",
                             "(A0", "U1,2", "U2,2", ")", "(A1", "U1,3", ")", ")", "),c7"})));
    EXPECT_EQ(S(history()), S(QStringList{"NLX>NetListExtract=" + path("c7.xwrl")}));
    EXPECT_EQ(S(s.Pads[0].Net), "GND"); // no update

    s.FilnFileName = path("u.xwrl");
    ASSERT_TRUE(nl.ExtractNetList(true, true));
    EXPECT_EQ(S(s.Pads[0].Net), "VSS");
    EXPECT_EQ(S(s.NetListPath), S(path("u.xwrl")));
    EXPECT_EQ(S(s.NetListTab.PartsList), S(QStringList({"U1", "U2"})));
    EXPECT_EQ(s.NetNodes.size(), 5u);
    EXPECT_TRUE(QFileInfo::exists(path("u.xwrl_NLS")));
}

TEST_F(Ctl, ExtractionWithoutRingTierAndWithAStackedDie)
{
    s.CurrentProjectFile = path("c7.prj");
    s.SD_FileName = "sd.kld";
    s.Pads = {pad("1", "GND", ""), pad("2", "A0", "1")};
    DiePad sd1 = pad("SD1", "CLK", ""), sd2 = pad("SD2", "X", "");
    sd1.SDPad = sd2.SDPad = true;
    s.Pads.push_back(sd1);
    s.Pads.push_back(sd2);
    s.Stitches = {{"SD1", "2", false}};
    s.FilnFileName = path("s.xwrl");
    ASSERT_TRUE(nl.ExtractNetList(false, true));
    EXPECT_EQ(S(read("s.xwrl")),
              S(QStringList({"PATH,c7(MAINHIER)", "(COMPONENTS", "U1,c7", "U2,SBP", "U3,c7", ")",
                             "(VALUES", "U1,NONE", "U2,NONE", "U3,NONE", ")", "(NODES", "(GND",
                             "U1,1", ")", "(A0", "U1,2", "U2,2", "U3,SD1", ")", "(_X", "U3,SD2",
                             ")", ")", "),c7"})));
}

// Names of stitches and base-die pads are compared in upper case; the first stitch of a name
// and the first base-die pad of a name count.
TEST_F(Ctl, ExtractionTakesTheFirstStitchAndBasePadOfAName)
{
    s.CurrentProjectFile = path("c7.prj");
    s.SD_FileName = "sd.kld";
    s.Pads = {pad("b1", "N2", ""), pad("B1", "N1", "")};
    DiePad sd1 = pad("SD1", "CLK", "");
    sd1.SDPad = true;
    s.Pads.push_back(sd1);
    s.Stitches = {{"sd1", "b1", false}, {"SD1", "x", false}};
    s.FilnFileName = path("s.xwrl");
    ASSERT_TRUE(nl.ExtractNetList(false, true));
    const QStringList lines = read("s.xwrl");
    EXPECT_EQ(S(lines.mid(10, lines.size() - 12)),
              S(QStringList({"(N2", "U1,b1", "U3,SD1", ")", "(N1", "U1,B1", ")"})));
}

TEST_F(Ctl, ExtractionThatCannotWriteChangesNothingAndLogsNothing)
{
    s.CurrentProjectFile = path("c7.prj");
    s.Tiers[0].PadRing = "Ring";
    s.Tiers[0].NetName = "VSS";
    s.Pads = {pad("1", "GND", "0")};
    prompter.files.push_back(path("no/such/folder/x.xwrl"));
    nl.ExtractNetListCommand(true);
    EXPECT_EQ(S(s.Pads[0].Net), "GND");
    EXPECT_TRUE(s.CommandHistory.empty());
    EXPECT_EQ(prompter.messages().size(), 1);

    // A cancelled dialog: nothing written, nothing logged, no message.
    nl.ExtractNetListCommand(false);
    EXPECT_TRUE(s.CommandHistory.empty());
    EXPECT_EQ(prompter.messages().size(), 1);
}

// A die picture loaded while a pin list is loaded: pads are made from its rows, which needs a
// die size; a pin list without rows needs none.
TEST_F(Ctl, DiePictureWithAPinListMakesPadsOnlyFromRowsAndAsksASizeOnlyForThem)
{
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(path("die.bmp")));
    struct Case {
        int rows;
        const char *dieWidth;
        std::size_t pads;
        int messages;
        bool logged;
    };
    for (const Case &c : {Case{0, "", 0, 0, true}, Case{2, "", 0, 1, false},
                          Case{2, "1000", 2, 0, true}}) {
        SCOPED_TRACE(c.rows);
        ProgramState fresh;
        s = fresh;
        prompter.shown.clear();
        s.PinList = s.PinListShown = path("chip.PinList");
        s.PinListDieWidth = c.dieWidth;
        s.PinListDieHeight = c.dieWidth;
        for (int i = 1; i <= c.rows; ++i) {
            PinListPin row;
            row.Pin = i;
            s.PinListPins.push_back(row);
        }
        s.DieFileFromCommand = true;
        s.FilnFileName = s.DieFileName = s.DiePicFile = path("die.bmp");
        EXPECT_EQ(nl.LoadDiePictureCommand(), c.logged);
        EXPECT_EQ(s.Pads.size(), c.pads);
        EXPECT_EQ(prompter.messages().size(), c.messages) << S(prompter.messages());
        EXPECT_EQ(history().contains("FLDP>FileLoadDiePicture=" + path("die.bmp")), c.logged);
    }
}

// A stacked-die pad stitched to a base pad whose name is in lower case reaches it by the
// stitched net. With the update the base pad, handled first, already carries its ring net.
TEST_F(Ctl, StitchedPadJoinsTheBasePadsNetAsTheUpdateLeavesIt)
{
    s.CurrentProjectFile = path("c7.prj");
    s.SD_FileName = "sd.kld";
    s.Tiers[0].PadRing = "Ring";
    s.Tiers[0].NetName = "VSS";
    struct Case {
        bool update;
        QStringList nodes;
    };
    for (const Case &c : {Case{false, {"(VSS", "U1,a1", "U2,a1", ")", "(GND", "U3,SD1", ")"}},
                          Case{true, {"(VSS", "U1,a1", "U2,a1", "U3,SD1", ")"}}}) {
        SCOPED_TRACE(c.update);
        s.Pads = {pad("a1", "GND", "0"), pad("SD1", "CLK", "")};
        s.Pads[1].SDPad = true;
        s.Stitches = {{"SD1", "a1", false}};
        s.FilnFileName = path("s.xwrl");
        ASSERT_TRUE(nl.ExtractNetList(c.update, true));
        const QStringList lines = read("s.xwrl");
        EXPECT_EQ(S(lines.mid(12, lines.size() - 14)), S(c.nodes));
    }
}

// The questions of a pin list load into an empty design, by the answers given: their titles
// and texts, and what the net list becomes.
TEST_F(Ctl, PinListQuestionFlow)
{
    const QString makeNet = "Net List Generator|No Net List loaded. Do you want to make a Net "
                            "List from the Pin List?";
    const QString replace = "File Exists|File " + path("chip.wrl") + " exists.  Do you want to replace it?";
    const QString loadNet = "Load Net List|Do you want to Load a Net List?";
    const QString openNet = "open Load Net List|*.wrl";
    const QString loadDie = "Load Die|No Die loaded. Do you want to load the die now?\r\nYes to Load "
                            "an existing Die\r\nNo to Load a Blank Die\r\nCancel to Abort Die "
                            "Loading";
    const QString saveProject = "save Save Project As";
    struct Case {
        const char *name;
        bool netListExists;
        std::vector<Answer> answers;
        QStringList files;
        QStringList asked;
        QString netList; // file name of NetListPath afterwards
        bool generated;  // chip.wrl holds the net list made from the pins
    };
    const std::vector<Case> cases = {
        {"make", false, {Answer::Yes, Answer::Cancel}, {}, {makeNet, loadDie}, "chip.wrl", true},
        {"replace", true, {Answer::Yes, Answer::Yes, Answer::Cancel}, {},
         {makeNet, replace, loadDie}, "chip.wrl", true},
        {"keep", true, {Answer::Yes, Answer::No, Answer::Cancel}, {},
         {makeNet, replace, loadDie}, "chip.wrl", false},
        {"none", false, {Answer::No, Answer::No, Answer::Cancel}, {}, {makeNet, loadNet, loadDie},
         "", false},
        {"other", false, {Answer::No, Answer::Yes, Answer::Cancel}, {"other.wrl"},
         {makeNet, loadNet, openNet, loadDie}, "other.wrl", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState fresh;
        s = fresh;
        prompter.shown.clear();
        QFile::remove(path("chip.wrl"));
        write("chip.PinList", pinList("LLC"));
        write("other.wrl", {"(COMPONENTS", "U1,ABC", ")", "(NODES", "(VDD", "U1,1", ")", ")"});
        if (c.netListExists)
            write("chip.wrl", {"(COMPONENTS", "U9,OLD", ")", "(NODES", ")", ")"});
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        for (const QString &f : c.files)
            prompter.files.push_back(path(f));
        s.PinListFromCommand = true;
        s.FilnFileName = path("chip.PinList");
        nl.LoadPinListCommand();
        QStringList asked;
        for (const auto &q : prompter.shown) {
            if (q.kind == "question")
                asked << q.title + "|" + q.text;
            else if (q.kind == "open")
                asked << "open " + q.title + "|" + q.text;
            EXPECT_NE(q.kind, "message") << S(q.text);
        }
        EXPECT_EQ(S(asked), S(c.asked));
        EXPECT_EQ(S(QFileInfo(s.NetListPath).fileName()), S(c.netList));
        EXPECT_EQ(read("chip.wrl").contains("U1,3"), c.generated);
        EXPECT_TRUE(prompter.answers.empty());
    }
}

// Save Pin List redraws the die view over itself, without clearing it, whether the dialog
// was cancelled or the file written.
TEST_F(Ctl, SavePinListRedrawsWithoutClearing)
{
    struct NoClearHooks : ViewHooks {
        ProgramState *state = nullptr;
        QList<bool> draws;
        void drawDieData() override { draws << state->NoClear[0]; }
    } hooks;
    hooks.state = &s;
    Services local{s, prompter, hooks};
    NetListController writer{local};
    s.CurrentProjectFile = path("chip.prj");
    for (const QString &chosen : {QString(), path("chip.PinList")}) {
        SCOPED_TRACE(S(chosen));
        hooks.draws.clear();
        s.CommandHistory.clear();
        if (!chosen.isEmpty())
            prompter.files.push_back(chosen);
        EXPECT_EQ(writer.SavePinListCommand(), !chosen.isEmpty());
        EXPECT_EQ(hooks.draws, QList<bool>{true});
        EXPECT_FALSE(s.NoClear[0]);
        EXPECT_EQ(history().size(), chosen.isEmpty() ? 0 : 1);
    }
}

// A pin list loaded into a design with a die picture: a pad that the pin list does not name
// stays whole (its net list pin keeps it), as the pads it names do.
TEST_F(Ctl, PinListIntoADesignWithADieKeepsPadsItDoesNotName)
{
    QStringList rows = pinList("Center");
    rows.removeAt(rows.indexOf("2  50  40  900  400  A2  SIG  ''  Rect"));
    write("chip.PinList", rows);
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(path("die.bmp")));
    s.DiePicFile = s.DieFileName = path("die.bmp");
    s.DieOutlineEX = s.DiePicWidth = 3000;
    s.DieOutlineEY = s.DiePicHeight = 1500;
    write("chip.wrl", {"(COMPONENTS", "U1,ABC", ")", "(NODES", "(VDD", "U1,1", ")", "(N2", "U1,2",
                       ")", "(N3", "U1,3", ")", ")"});
    s.NetListPath = s.NLFiln = path("chip.wrl");
    s.WorkFolder = dir.path() + "/";
    ASSERT_TRUE(nl.DoDoLoadNetlist());
    s.Pads.clear();
    for (const char *name : {"1", "2"}) {
        DiePad p;
        p.PadName = name;
        p.Net = name == QString("1") ? "VDD" : "N2";
        p.X1 = 33;
        p.X2 = 44;
        s.Pads.push_back(p);
    }

    s.ScriptRunning = true;
    s.PinListFromCommand = true;
    s.FilnFileName = path("chip.PinList");
    nl.LoadPinListCommand();
    EXPECT_TRUE(prompter.shown.empty()) << S(prompter.messages());
    ASSERT_EQ(S(pads()), S(QStringList({"1|VDD", "2|N2", "3|N3"})));
    EXPECT_EQ(s.Pads[0].X1, 33);
    EXPECT_EQ(s.Pads[1].X1, 33);
    EXPECT_EQ(s.Pads[1].X2, 44);
}
