#include "commands/CommandFiles.h"
#include "commands/CommandInterpreter.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "exchange/ExchangeController.h"
#include "netlist/NetListController.h"
#include "netlist/QtPrint.h"
#include "paddialogs/InputDatController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Notes the project file each refresh of the caption names.
struct NamingViewHooks : RecordingViewHooks {
    const ProgramState *state = nullptr;
    QStringList named;
    void updateMenus() override
    {
        RecordingViewHooks::updateMenus();
        named << state->CurrentProjectFile;
    }
};

struct Cmds : ::testing::Test {
    QTemporaryDir dir;
    ProgramState s;
    ScriptedPrompter prompter;
    NamingViewHooks view;
    Services sv{s, prompter, view};
    NetListController nl{sv};
    InputDatController dlg{sv};
    CommandInterpreter interp{s, prompter, view};
    QByteArray home = qgetenv("TESSALINE_HOME");

    void SetUp() override
    {
        view.state = &s;
        qputenv("TESSALINE_HOME", BIN_DIR);
        nl.inputDat = &dlg;
        nl.InstallProjectHooks();
        registerAllExecutors(interp.registry());
        interp.context().provide<NetListController>(&nl);
        interp.context().provide<InputDatController>(&dlg);
        s.WorkFolder = dir.path() + "/";
    }
    void TearDown() override { qputenv("TESSALINE_HOME", home); }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
};

} // namespace

TEST_F(Cmds, FlplaBuildsAProjectWithoutAQuestion)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("chip.PinList"),
        {"Component  U1", "Part  ABC", "Die Width  2000", "Die Height  1000", "Origin  Center",
         "Pin", "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS",
         "3 60 60 0 450 A3 SIG D0", "4 60 60 0 -450 A4 SIG D1"}));
    ASSERT_TRUE(interp.ExecuteCommand("FLPLA>FileLoadPinListAuto=chip"));
    EXPECT_TRUE(prompter.shown.empty()) << S(prompter.messages());
    EXPECT_TRUE(QFileInfo::exists(path("chip.prj")));
    EXPECT_TRUE(QFileInfo::exists(path("chip.wrl")));
    EXPECT_EQ(S(history()), S(QStringList{"FLPLA>FileLoadPinListAuto=" + path("chip.PinList")}));
    ASSERT_EQ(s.Pads.size(), 4u);
    EXPECT_TRUE(s.Center);
    EXPECT_FALSE(s.ScriptRunning);
    EXPECT_FALSE(s.DieFileFromCommand);
    // The first pad 900 microns left of the centre, on the left side.
    EXPECT_NEAR(s.Pads[0].X, s.DieOutlineEX / 2 - 900 * s.ScaleX, 0.01);

    // The pin list written back and loaded again gives the same rows.
    ASSERT_TRUE(interp.ExecuteCommand("FSPLA>FileSavePinListAs=again"));
    EXPECT_TRUE(QFileInfo::exists(path("again.pinlist")));
    EXPECT_EQ(S(history().last()), S("FSPLA>FileSavePinListAs=" + path("again.pinlist")));
    // Without a die scale the pads cannot be written: the line fails and logs nothing.
    {
        const float scale = s.ScaleX;
        const int before = int(s.CommandHistory.size());
        s.ScaleX = 0;
        EXPECT_FALSE(interp.ExecuteCommand("FSPLA>FileSavePinListAs=noscale"));
        EXPECT_EQ(int(s.CommandHistory.size()), before);
        s.ScaleX = scale;
    }

    // Extraction by name, then with the update.
    ASSERT_TRUE(interp.ExecuteCommand("NLXU>NetListExtractUpdate=net2"));
    EXPECT_EQ(S(history().last()), S("NLXU>NetListExtractUpdate=" + path("net2.xwrl")));
    EXPECT_EQ(S(s.NetListPath), S(path("net2.xwrl")));
    // The name is read as every file command reads it: parentheses are the name's own, a name in
    // quotes is the text inside them; a quote left open or an empty name names no file.
    ASSERT_TRUE(interp.ExecuteCommand("NLX>NetListExtract=(1)"));
    EXPECT_EQ(S(history().last()), S("NLX>NetListExtract=" + path("(1).xwrl")));
    ASSERT_TRUE(interp.ExecuteCommand("NLX=\"net \"\"2\"\" (v4)\""));
    EXPECT_TRUE(QFileInfo::exists(path("net \"2\" (v4).xwrl")));
    EXPECT_EQ(S(history().last()), S("NLX>NetListExtract=" + path("net \"2\" (v4).xwrl")));
    for (const char *refused : {"NLX=\"\"", "NLX=\"open", "NLX=\"net\" x"})
        EXPECT_FALSE(interp.ExecuteCommand(QString::fromLatin1(refused))) << refused;

    // With its dialog: a cancel still succeeds and logs nothing.
    const int lines = int(s.CommandHistory.size());
    EXPECT_TRUE(interp.ExecuteCommand("NLX"));
    EXPECT_EQ(int(s.CommandHistory.size()), lines);

    // FCNP writes the net list of the pin rows over an existing file, loads it and logs itself.
    ASSERT_TRUE(NetListController::WriteTextLines(path("other.wrl"), {"old"}));
    ASSERT_TRUE(interp.ExecuteCommand("FCNP=" + path("other.wrl")));
    QStringList text;
    ASSERT_TRUE(NetListController::ReadTextLines(path("other.wrl"), text));
    EXPECT_EQ(S(text.first()), "PATH,ABC(MAINHIER)");
    ASSERT_EQ(int(s.CommandHistory.size()), lines + 1);
    EXPECT_EQ(S(history().last()), S("FCNP=" + path("other.wrl")));
    EXPECT_EQ(S(s.NetListPath), S(path("other.wrl")));
}

// A blank die is named by the second it is made in; a name another file holds gets a suffix, as
// a run log does, so two pin lists made into projects in one folder within a second (a script
// converting several, or two programs) keep a picture each.
TEST_F(Cmds, BlankDieTakesANameNoFileHolds)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("chip.PinList"), {"Component  U1", "Die Width  2000", "Die Height  1000", "Origin  Center", "Pin",
                               "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS"}));
    // Another design's picture under each name of the coming minute.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int second = 0; second < 60; ++second) {
        taken << path("Die_" + QLocale::c().toString(now.addSecs(second), "yyMMdd_HHmmss") + ".bmp");
        ASSERT_TRUE(NetListController::WriteTextLines(taken.last(), {"another design's picture"}));
    }
    ASSERT_TRUE(interp.ExecuteCommand("FLPLA=chip")) << S(prompter.messages());
    ASSERT_FALSE(taken.contains(s.DieFileName)) << S(s.DieFileName);
    EXPECT_TRUE(QFileInfo(s.DieFileName).fileName().endsWith("_2.bmp")) << S(s.DieFileName);
    EXPECT_FALSE(QImage(s.DieFileName).isNull());
    for (const QString &other : taken) {
        QStringList lines;
        ASSERT_TRUE(NetListController::ReadTextLines(other, lines));
        EXPECT_EQ(lines, QStringList{"another design's picture"}) << S(other);
    }
}

TEST_F(Cmds, FileCommandsFailOnMissingFiles)
{
    for (const char *line : {"FLPLA>FileLoadPinListAuto=nothere", "FLPL>FileLoadPinList=nothere",
                             "FLNL>FileLoadNetList=nothere", "FLDP>FileLoadDiePicture=nothere.bmp",
                             "FCNP=nothere.wrl", "FLPLA>FileLoadPinListAuto"})
        EXPECT_FALSE(interp.ExecuteCommand(line)) << line;
    EXPECT_TRUE(s.CommandHistory.empty());
    // No pads: no extraction.
    EXPECT_FALSE(interp.ExecuteCommand("NLX>NetListExtract=x"));
}

// A pin list load whose blank die cannot be made fails before it changes or logs anything;
// one that is logged succeeds, whatever its questions are answered after (a cancelled Save As).
TEST_F(Cmds, PinListLoadsFailBeforeTheirLineOrSucceed)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("chip.PinList"), {"Component  U1", "Die Width  2000", "Die Height  1000", "Pin",
                               "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS"}));
    QTemporaryDir noBlankDie;
    qputenv("TESSALINE_HOME", noBlankDie.path().toLocal8Bit());
    s.ScriptRunning = true;
    for (const char *line : {"FLPL=chip", "FLPLA=chip"}) {
        EXPECT_FALSE(interp.ExecuteCommand(line)) << line;
        EXPECT_TRUE(prompter.messages().last().contains("BlankDie.bmp")) << line;
    }
    EXPECT_TRUE(history().isEmpty()) << S(history());
    EXPECT_TRUE(s.Pads.empty());
    EXPECT_TRUE(s.PinList.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("chip.wrl")));

    qputenv("TESSALINE_HOME", BIN_DIR);
    s.ScriptRunning = false;
    prompter.answers = {Answer::Yes, Answer::No}; // make a net list; blank die; no project name
    EXPECT_TRUE(interp.ExecuteCommand("FLPL=chip"));
    EXPECT_EQ(s.Pads.size(), 2u);
    // The line says what was answered, and saves nothing itself: the dialog was cancelled.
    EXPECT_TRUE(history().contains("FLPL>FileLoadPinList=\"" + path("chip.PinList")
                                   + "\" NetList=Make Die=Blank Save=No"))
        << S(history());
    EXPECT_FALSE(QFileInfo::exists(path("chip.prj")));
}

// A die the pin list load could not put in place leaves no trace: a line whose words give it
// fails and changes nothing; the same answered in the window goes on without a die and logs
// None. A picture that does not read is named nowhere, by FLDP either.
TEST_F(Cmds, ADieNotPutInPlaceLeavesNoTrace)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("chip.PinList"), {"Component  U1", "Die Width  2000", "Die Height  1000", "Origin  Center", "Pin",
                               "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS"}));
    const QString noPicture = path("notes.bmp");
    ASSERT_TRUE(NetListController::WriteTextLines(noPicture, {"no picture"}));
    QTemporaryDir noBlankDie;
    const QString pinList = "FLPL=\"" + path("chip.PinList") + "\" NetList=None ";
    const struct {
        QString words;
        QByteArray home;
    } given[] = {{"Die=\"" + noPicture + "\" DieSize=1000:2000:Center Save=No", BIN_DIR},
                 {"Die=Blank DieSize=1000:2000:Center Save=No", noBlankDie.path().toLocal8Bit()}};
    for (const auto &g : given) {
        qputenv("TESSALINE_HOME", g.home);
        EXPECT_FALSE(interp.ExecuteCommand(pinList + g.words)) << S(g.words);
        EXPECT_TRUE(history().isEmpty()) << S(history());
        EXPECT_TRUE(s.PinList.isEmpty());
        EXPECT_TRUE(s.DiePicFile.isEmpty()) << S(s.DiePicFile);
        EXPECT_TRUE(s.DieFileName.isEmpty()) << S(s.DieFileName);
        EXPECT_TRUE(s.Pads.empty());
    }

    const struct {
        Answer die;
        QByteArray home;
    } asked[] = {{Answer::Yes, BIN_DIR}, {Answer::No, noBlankDie.path().toLocal8Bit()}};
    for (const auto &a : asked) {
        qputenv("TESSALINE_HOME", a.home);
        s.CommandHistory.clear();
        prompter.answers = {Answer::No, Answer::No, a.die}; // no net list made or loaded
        prompter.files.clear();
        if (a.die == Answer::Yes)
            prompter.files = {noPicture}; // the picture chosen
        EXPECT_TRUE(interp.ExecuteCommand("FLPL=chip"));
        EXPECT_EQ(S(history()), S(QStringList{"FLPL>FileLoadPinList=\"" + path("chip.PinList")
                                              + "\" NetList=None Die=None Save=No"}));
        EXPECT_EQ(s.PinList, path("chip.PinList"));
        EXPECT_TRUE(s.DiePicFile.isEmpty()) << S(s.DiePicFile);
        EXPECT_TRUE(s.DieFileName.isEmpty()) << S(s.DieFileName);
        EXPECT_EQ(s.ScaleX, 0);
    }

    qputenv("TESSALINE_HOME", BIN_DIR);
    s.CommandHistory.clear();
    EXPECT_FALSE(interp.ExecuteCommand("FLDP=\"" + noPicture + "\" DieSize=1000:2000:Center"));
    EXPECT_TRUE(history().isEmpty()) << S(history());
    EXPECT_TRUE(s.DiePicFile.isEmpty()) << S(s.DiePicFile);
    EXPECT_TRUE(s.DieFileName.isEmpty()) << S(s.DieFileName);
}

TEST_F(Cmds, DieSizeCommandsDriveTheDialog)
{
    s.DiePrecision = "0.000";
    EXPECT_FALSE(interp.ExecuteCommand("IDW=-1"));
    EXPECT_FALSE(interp.ExecuteCommand("IDW=abc"));
    EXPECT_FALSE(interp.ExecuteCommand("IDW=5 6"));
    ASSERT_TRUE(interp.ExecuteCommand("IDW>InputDataWidth=5000"));
    ASSERT_TRUE(interp.ExecuteCommand("IDH=4000"));
    EXPECT_EQ(S(dlg.T[0]), "5000.000");
    EXPECT_EQ(S(dlg.T[1]), "4000.000");
    ASSERT_TRUE(interp.ExecuteCommand("IDOK"));
    EXPECT_EQ(S(s.DieHeight), "5000.000");
    EXPECT_EQ(S(s.DieWidth), "4000.000");
    EXPECT_EQ(S(history()), S(QStringList({"IDW=5000.000", "IDH=4000.000", "IDOK>InputDataOK",
                                           "IDCANCEL>InputDataCancel"})));
    // ID fills the boxes from the die size; Cancel stores nothing.
    s.Center = false;
    ASSERT_TRUE(interp.ExecuteCommand("ID"));
    EXPECT_EQ(S(dlg.T[0]), "5000.000");
    EXPECT_EQ(dlg.Org, 0);
    ASSERT_TRUE(interp.ExecuteCommand("IDW=1"));
    ASSERT_TRUE(interp.ExecuteCommand("IDCANCEL"));
    EXPECT_EQ(S(s.DieHeight), "5000.000");
    EXPECT_TRUE(s.DialogCancelled);
}

// OK with a size box at 0 stores nothing: the line fails, logs nothing, and leaves neither a
// dialog it loaded (whose Cancel would then undo an origin set meanwhile) nor a fitted view.
TEST_F(Cmds, DieSizeOkThatStoresNothingFailsAndLeavesNoDialog)
{
    s.DiePrecision = "0.000";
    s.Center = true;
    int fits = 0;
    s.Hooks.fitView = [&](Services &) { ++fits; };
    EXPECT_FALSE(interp.ExecuteCommand("IDOK"));
    EXPECT_FALSE(dlg.Loaded);
    ASSERT_TRUE(interp.ExecuteCommand("IDW=5000"));
    EXPECT_FALSE(interp.ExecuteCommand("IDOK=")); // the width box is still empty
    EXPECT_TRUE(dlg.Loaded);                      // loaded by IDW: it stays, with its box
    EXPECT_EQ(S(dlg.T[0]), "5000.000");
    EXPECT_EQ(fits, 0);
    EXPECT_TRUE(s.DieHeight.isEmpty());
    EXPECT_EQ(S(history()), S(QStringList({"IDW=5000.000"})));
    // The origin changed outside the dialog survives its Cancel.
    s.Center = false;
    ASSERT_TRUE(interp.ExecuteCommand("IDCANCEL"));
    EXPECT_FALSE(s.Center);
    EXPECT_FALSE(dlg.Loaded);
}

// A die far longer than wide once made a blank picture gigabytes wide (or converted an
// out-of-range value to int): the picture's longest side is bounded while the die size stays
// exact in microns.
TEST(BlankDie, PictureSizeIsBoundedWhateverTheAspect)
{
    const struct {
        float width, height;
        QSize size;
    } cases[] = {
        {5000, 5000, {800, 800}},
        {2000, 1000, {1600, 800}},
        {5000, 20, {kMaxBlankDieSide, 64}},
        {5000, 1e-30f, {kMaxBlankDieSide, 1}},
        {3e38f, 1e-38f, {kMaxBlankDieSide, 1}},
        {1e-30f, 5000, {1, 800}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BlankDieSize(800, c.width, c.height), c.size) << c.width << " x " << c.height;
}

TEST_F(Cmds, FlplaOfAnExtremeDieMakesABoundedPicture)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("long.PinList"),
        {"Component  U1", "Part  ABC", "Die Width  5000", "Die Height  20", "Origin  Center", "Pin",
         "1 10 10 -2000 0 A1 POWER VDD", "2 10 10 2000 0 A2 GROUND VSS"}));
    ASSERT_TRUE(interp.ExecuteCommand("FLPLA=long")) << S(prompter.messages());
    const QImage picture(s.DieFileName);
    EXPECT_EQ(picture.size(), QSize(kMaxBlankDieSide, 64));
    EXPECT_EQ(S(s.DieWidth), S("5000"));
    EXPECT_EQ(S(s.DieHeight), S("20"));
    ASSERT_EQ(s.Pads.size(), 2u);
    EXPECT_NEAR(s.Pads[1].X - s.Pads[0].X, 4000 * s.ScaleX, 0.5);

    // A die size that is not a number above 0 makes no picture at all.
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("flat.PinList"), {"Component  U1", "Die Width  5000", "Die Height  -1", "Pin",
                               "1 10 10 0 0 A1 POWER VDD"}));
    const QStringList before = QDir(dir.path()).entryList({"Die_*.bmp"});
    EXPECT_FALSE(interp.ExecuteCommand("FLPLA=flat"));
    EXPECT_EQ(QDir(dir.path()).entryList({"Die_*.bmp"}), before);
}

// The steps of a command that writes several files read what it wrote before, while nothing of
// it is in place yet, and what the design keeps of those files (their times) is what they are in
// place: a pin list loaded from the menu whose project is saved over a recent one and opened
// again, as every save under a chosen name opens it; a project made from a pin list beside files of its names edited by hand long ago;
// a KLD file imported beside a pin list of another design.
TEST_F(Cmds, StepsReadTheFilesTheirCommandWrote)
{
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    auto editedLongAgo = [&](const QString &name, const QStringList &lines) {
        ASSERT_TRUE(NetListController::WriteTextLines(path(name), lines));
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    };
    const QStringList pins{"Component  U1", "Part  ABC", "Die Width  2000", "Die Height  1000", "Origin  Center",
                           "Pin", "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS",
                           "3 60 60 0 450 A3 SIG D0", "4 60 60 0 -450 A4 SIG D1"};
    editedLongAgo("chip.PinList", pins);
    editedLongAgo("chip.wrl", {"edited by hand"});
    editedLongAgo("chip.prj", {"edited by hand"});
    auto timesAreThoseInPlace = [&](const char *when) {
        SCOPED_TRACE(when);
        // To the second: a project saved and opened again keeps its times so.
        EXPECT_EQ(s.NLDateTime.toSecsSinceEpoch(), QFileInfo(s.NetListPath).lastModified().toSecsSinceEpoch());
        EXPECT_EQ(s.DieDateTime.toSecsSinceEpoch(), QFileInfo(s.DieFileName).lastModified().toSecsSinceEpoch());
        EXPECT_EQ(s.PinListDateTime.toSecsSinceEpoch(), QFileInfo(s.PinList).lastModified().toSecsSinceEpoch());
        EXPECT_NE(s.NLDateTime, longAgo);
        EXPECT_EQ(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    };

    s.recentProjects[0] = path("chip.prj");
    prompter.files = {path("chip.PinList"), path("chip.prj")};
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::No}; // make a net list; replace it; blank die
    nl.LoadPinListCommand();
    EXPECT_EQ(prompter.count("message"), 0) << S(prompter.messages());
    ASSERT_EQ(s.Pads.size(), 4u);
    EXPECT_EQ(S(s.Pads[0].Net), S("VDD")); // from the net list made of the pins, read back
    EXPECT_EQ(S(s.CurrentProjectFile), S(path("chip.prj")));
    EXPECT_TRUE(QFileInfo::exists(s.DieFileName)) << S(s.DieFileName);
    timesAreThoseInPlace("loaded from the menu");

    editedLongAgo("chip.wrl", {"edited by hand"});
    ASSERT_TRUE(interp.ExecuteCommand("FLPLA=chip")) << S(prompter.messages());
    ASSERT_EQ(s.Pads.size(), 4u);
    EXPECT_EQ(S(s.Pads[0].Net), S("VDD"));
    timesAreThoseInPlace("FLPLA");

    // The pin list a KLD file is converted into is the one its load reads.
    ExchangeController exchange{sv, dir.path()};
    exchange.netList = &nl;
    interp.context().provide<ExchangeController>(&exchange);
    ASSERT_TRUE(QFile::copy(TEST_DATA_DIR "/replay/imports/Small.kld", path("mem.kld")));
    editedLongAgo("mem.PinList", {"Component  U9", "Die Width  2000", "Die Height  1000", "Pin",
                                  "1 60 60 0 0 Z9 POWER ZZ"});
    ASSERT_TRUE(interp.ExecuteCommand("FIKLDAPLA=" + path("mem.kld"))) << S(prompter.messages());
    ASSERT_EQ(s.Pads.size(), 4u);
    for (const DiePad &p : s.Pads)
        EXPECT_NE(S(p.PadName), S("Z9"));
    timesAreThoseInPlace("FIKLDAPLA");
}

// Every command that changes the file Save writes shows its name at once (the caption is
// refreshed with it), and Save writes that file: over one the design did not come from only
// when a person typing the line says so, never asked in a script.
TEST_F(Cmds, TheFileSaveWritesIsNamedAtOnceAfterEveryCommandThatChangesIt)
{
    ASSERT_TRUE(NetListController::WriteTextLines(
        path("chip.PinList"), {"Component  U1", "Part  ABC", "Die Width  2000", "Die Height  1000", "Origin  Center",
                               "Pin", "1 60 60 -900 0 A1 POWER VDD", "2 60 60 900 0 A2 GROUND VSS"}));
    ExchangeController exchange{sv, dir.path()};
    exchange.netList = &nl;
    interp.context().provide<ExchangeController>(&exchange);
    ASSERT_TRUE(QFile::copy(TEST_DATA_DIR "/replay/imports/Small.kld", path("mem.kld")));
    struct Step {
        QString line;
        const char *named;             // the file name Save then writes ("" none)
        std::vector<Answer> answers;   // to the questions on the way
        bool ok = true;
        bool script = false;
    };
    const QString pinList = "FLPL=\"" + path("chip.PinList") + "\" ";
    const std::vector<Step> steps = {
        {pinList + "NetList=Make Die=None Save=No", "chip.prj"},
        {"FSPA=mine", "mine.prj"},
        {pinList + "Die=None Save=No", "chip.prj"},
        {"FSP", "chip.prj"}, // no file there yet: written without a question
        {"FLP=mine", "mine.prj"},
        {pinList + "Die=None Save=No", "chip.prj"},
        {"FSP", "chip.prj", {Answer::No}, false}, // chip.prj holds another design now
        {"FSP", "chip.prj", {}, true, true},
        {"FN", ""},
        {"FLPLA=" + path("chip"), "chip.prj"},
        {"FIKLDAPL=\"" + path("mem.kld") + "\" NetList=None Die=None Save=No", "mem.prj"},
        {"FSP", "mem.prj"},
    };
    for (const Step &k : steps) {
        SCOPED_TRACE(k.line.toStdString());
        prompter.shown.clear();
        prompter.answers.assign(k.answers.begin(), k.answers.end());
        view.named.clear();
        s.ScriptRunning = k.script;
        QFile project(s.CurrentProjectFile);
        const QByteArray before =
            !s.CurrentProjectFile.isEmpty() && project.open(QIODevice::ReadOnly) ? project.readAll() : QByteArray();
        const qsizetype logged = s.CommandHistory.size();
        EXPECT_EQ(interp.ExecuteCommand(k.line), k.ok) << S(prompter.messages());
        s.ScriptRunning = false;
        EXPECT_TRUE(prompter.answers.empty());
        const QString named = *k.named ? path(QString::fromLatin1(k.named)) : QString();
        EXPECT_EQ(S(s.CurrentProjectFile), S(named));
        ASSERT_FALSE(view.named.isEmpty());
        EXPECT_EQ(S(view.named.last()), S(named));
        if (k.line == QLatin1String("FSP")) {
            QFile f(named);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            if (k.ok)
                EXPECT_EQ(S(s.ProjectPath), S(named)); // saved: the file is the design's
            else
                EXPECT_EQ(f.readAll(), before);
            if (!k.script)
                EXPECT_EQ(s.CommandHistory.size() > size_t(logged), k.ok);
            if (!k.answers.empty())
                EXPECT_EQ(S(prompter.shown.back().text),
                          S("File " + named + " exists.  Do you want to replace it?"));
        }
        // What the export commands and the pin list writer offer follows the name.
        if (!named.isEmpty()) {
            EXPECT_EQ(S(CommandExportName(s, QString(), QStringLiteral("kld"))), S(named.chopped(3) + "kld"));
        }
    }
}
