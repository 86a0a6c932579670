#include "CommandFixture.h"

#include "dieattach/AttachFixture.h"
#include "dxf/DXFselectController.h"

namespace tess::test {

namespace {

class DxfCommands : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        dlg.programFolder = QStringLiteral(SOURCE_DIR "/resources");
        interp.context().provide<DXFselectController>(&dlg);
        state.DieThickness = QStringLiteral("250");
        state.WorkFolder = dir.path() + QLatin1Char('/');
    }
    DXFselectController dlg{Services{state, prompter, view}};
};

const QString kDefaults = QStringLiteral("DXFDV>DXFDV>DXFDefaultValues");

} // namespace

TEST_F(DxfCommands, ACommandLoadsTheWindowHiddenWithItsDefaults)
{
    EXPECT_TRUE(run(QStringLiteral("DXFDO=N")));
    EXPECT_EQ(history(), (QStringList{kDefaults, "DXFDO>DXFDieOutline=No"}));
    EXPECT_TRUE(dlg.loaded);
    EXPECT_FALSE(dlg.visible);
    EXPECT_EQ(dlg.TH, "0.576");
    EXPECT_EQ(dlg.WBsu, (std::array<QString, 5>{"250", "250", "", "", ""}));
    EXPECT_EQ(dlg.WBsuEnabled, (std::array<bool, 5>{true, true, false, false, false}));

    for (const char *bad : {"DXFDO", "DXFDO=Y N", "DXF2D=X", "DXFOK=1", "DXFTH", "DXFSU"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;

    EXPECT_TRUE(run(QStringLiteral("DXF2D")));
    EXPECT_FALSE(dlg.frame3DVisible);
    EXPECT_TRUE(run(QStringLiteral("DXFBDLH=1,5")));
    EXPECT_EQ(dlg.WBsu[0], "1.500");
    EXPECT_TRUE(run(QStringLiteral("DXFSE=7")));
    EXPECT_EQ(dlg.WBsu[4], "7.000"); // a disabled box takes the value too
    EXPECT_TRUE(run(QStringLiteral("DXFOK")));
    EXPECT_EQ(history().mid(2), (QStringList{"DXF2D>DXFExport2DView", "DXFBDLH>DXFBaseDieLoopHeight=1.500",
                                             "DXFSE>DXFStitchExtension=7.000", "DXFOK>DXFOK"}));
    EXPECT_FALSE(dlg.loaded);
    EXPECT_FALSE(state.DXF3DView);
    EXPECT_FALSE(state.DXFOutDieOutline);
    EXPECT_TRUE(state.DXFOutText);
    EXPECT_EQ(state.DXFVersion, "R12");
    EXPECT_FLOAT_EQ(state.DXFBaseDieLoopHeight, 1.5f);
    EXPECT_FLOAT_EQ(state.DXFStitchExtension, 7);
    EXPECT_FALSE(state.DialogCancelled);

    // Cancel keeps the options of the last OK; the next load starts from the defaults.
    EXPECT_TRUE(run(QStringLiteral("DXF3D")));
    EXPECT_TRUE(run(QStringLiteral("DXFCANCEL")));
    EXPECT_TRUE(state.DialogCancelled);
    EXPECT_FALSE(state.DXF3DView);
}

TEST_F(DxfCommands, SetupFilesSavedAndReadBack)
{
    state.CurrentProjectFile = dir.filePath(QStringLiteral("chip.prj"));
    EXPECT_TRUE(run(QStringLiteral("DXFSDLH=33")));
    ASSERT_TRUE(run(QStringLiteral("DXFSSF=wires")));
    EXPECT_EQ(history().last(), "DXFSSF>DXFSaveSetupFile=wires.DXFsu");
    QFile saved(dir.filePath(QStringLiteral("wires.DXFsu")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "BaseLoopHeight=250\r\nBaseExtension=250\r\nStackLoopHeight=33.000\r\n"
                               "StackExtension=\r\nStichExtension=\r\n");

    // Keys in any case with blanks and a decimal comma; other lines and a missing key.
    writeFile(QStringLiteral("other.zeph"), "KLDFile=chip.kld\r\n  baseloopheight = 1,5 \r\nSTACKEXTENSION=abc\r\n");
    EXPECT_TRUE(run(QStringLiteral("DXFBSF=other.zeph")));
    EXPECT_EQ(dlg.WBsu, (std::array<QString, 5>{"1.500", "250", "33.000", "0.000", ""}));
    EXPECT_EQ(dlg.FileTitle, "other.zeph");
    EXPECT_EQ(history().last(), "DXFBSF>DXFBrowseSetupFile=other.zeph");
    EXPECT_TRUE(run(QStringLiteral("DXFBSF=wires")));
    EXPECT_EQ(dlg.WBsu[0], "250.000");

    // A key line without "=", a file that is not there, a file that cannot be written: the
    // command fails, changes nothing and logs nothing.
    const int before = int(history().size());
    writeFile(QStringLiteral("broken.DXFsu"), "BaseLoopHeight=9\r\nBaseExtension\r\n");
    EXPECT_FALSE(run(QStringLiteral("DXFBSF=broken")));
    EXPECT_EQ(dlg.WBsu[0], "250.000");
    // The line that stopped the reading is named.
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.messages().last(), "The setup file " + dir.filePath(QStringLiteral("broken.DXFsu"))
                                              + " cannot be read: line 2 holds a key without \"=\".\nBaseExtension");
    EXPECT_FALSE(run(QStringLiteral("DXFBSF=missing")));
    // A file that holds none of the keys is no setup file: refused by name, where it used to
    // read as nothing and log its line.
    writeFile(QStringLiteral("nokeys.DXFsu"), "KLDFile=chip.kld\r\nMaterial=Au\r\n");
    EXPECT_FALSE(run(QStringLiteral("DXFBSF=nokeys")));
    EXPECT_TRUE(prompter.messages().last().contains("holds none of the keys")) << prompter.messages().last().toStdString();
    EXPECT_FALSE(run(QStringLiteral("DXFSSF=") + dir.path() + QStringLiteral("/no/such/folder/x.DXFsu")));
    EXPECT_EQ(int(history().size()), before);
}

// A setup file outside the work folder is logged with its folder, so that the line names the
// same file on replay; one in the work folder keeps the bare name however it was given. A line
// that fails leaves an empty work folder empty.
TEST_F(DxfCommands, SetupFileLinesNameTheFileTheReplayFinds)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString elsewhere = other.filePath(QStringLiteral("far.DXFsu"));
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BaseLoopHeight=4\r\n");
    f.close();
    writeFile(QStringLiteral("near.DXFsu"), "BaseLoopHeight=5\r\n");

    const struct {
        QString line, logged;
    } cases[] = {
        {"DXFBSF=" + elsewhere, "DXFBSF>DXFBrowseSetupFile=" + elsewhere},
        {"DXFBSF=" + dir.filePath(QStringLiteral("near")), "DXFBSF>DXFBrowseSetupFile=near.DXFsu"},
        {"DXFBSF=" + dir.path() + "//near.DXFsu", "DXFBSF>DXFBrowseSetupFile=near.DXFsu"},
        {"DXFSSF=" + other.filePath(QStringLiteral("out")), "DXFSSF>DXFSaveSetupFile=" + other.filePath("out.DXFsu")},
        {"DXFSSF=" + dir.filePath(QStringLiteral("out")), "DXFSSF>DXFSaveSetupFile=out.DXFsu"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(run(c.line)) << c.line.toStdString();
        EXPECT_EQ(history().last(), c.logged);
    }
    EXPECT_TRUE(QFile::exists(other.filePath(QStringLiteral("out.DXFsu"))));

    state.WorkFolder.clear();
    EXPECT_FALSE(run(QStringLiteral("DXFBSF=absent")));
    EXPECT_TRUE(state.WorkFolder.isEmpty());
    ASSERT_TRUE(run("DXFBSF=" + dir.filePath(QStringLiteral("near.DXFsu"))));
    EXPECT_EQ(history().last(), "DXFBSF>DXFBrowseSetupFile=" + dir.filePath(QStringLiteral("near.DXFsu")));
}

// The Browse button reads what the command of its line reads, and refuses what the command
// refuses (a file that is not there, a key line without "="), saying so: its line would not
// replay.
TEST_F(DxfCommands, BrowseRefusesTheSetupFilesItsCommandRefuses)
{
    dlg.load();
    writeFile(QStringLiteral("broken.DXFsu"), "BaseLoopHeight=9\r\nBaseExtension\r\n");
    writeFile(QStringLiteral("good.DXFsu"), "BaseLoopHeight=9\r\n");
    const std::array<QString, 5> wires = dlg.WBsu;
    const int before = int(history().size());
    for (const char *name : {"missing.DXFsu", "broken.DXFsu"}) {
        prompter.files.push_back(dir.filePath(QLatin1String(name)));
        dlg.HandleDXFOptionsButton(2);
        EXPECT_EQ(dlg.WBsu, wires) << name;
        EXPECT_TRUE(dlg.FileTitle.isEmpty()) << name;
        EXPECT_EQ(int(history().size()), before) << name;
        ASSERT_FALSE(prompter.messages().isEmpty());
        EXPECT_TRUE(prompter.messages().last().contains(QLatin1String(name))) << name;
    }
    prompter.files.push_back(dir.filePath(QStringLiteral("good.DXFsu")));
    dlg.HandleDXFOptionsButton(2);
    EXPECT_EQ(dlg.WBsu[0], "9.000");
    EXPECT_EQ(dlg.FileTitle, "good.DXFsu");
    EXPECT_EQ(history().last(), "DXFBSF>DXFBrowseSetupFile=" + dir.filePath(QStringLiteral("good.DXFsu")));
    EXPECT_TRUE(run(history().last().section(QLatin1Char('>'), 0, 0) + QLatin1Char('=')
                    + dir.filePath(QStringLiteral("good.DXFsu")))); // the line replays
}

TEST_F(DxfCommands, SetupNeedsAProject)
{
    EXPECT_FALSE(run(QStringLiteral("DXFSU")));
    state.CurrentProjectFile = dir.filePath(QStringLiteral("chip.prj"));
    ASSERT_TRUE(run(QStringLiteral("DXFSU")));
    EXPECT_TRUE(dlg.visible);
    EXPECT_EQ(history().last(), "DXFSU>DXFSetUp");
}

// The defaults line is written by every load of the window and by its Default button, also
// without a project (a New empties it): replayed, it does what they did.
TEST_F(DxfCommands, TheDefaultsLineReplaysWhatALoadOrDefaultDid)
{
    ASSERT_TRUE(run(QStringLiteral("DXFDV")));
    EXPECT_EQ(history(), QStringList{kDefaults});
    EXPECT_TRUE(dlg.loaded);
    EXPECT_FALSE(dlg.visible);

    // The window changed behind the defaults: the line puts back all of them, the check boxes,
    // the view and the label height too, and copies the thickness as it stands.
    state.DieThickness = QStringLiteral("412.055");
    ASSERT_TRUE(run(QStringLiteral("DXFT=N")));
    ASSERT_TRUE(run(QStringLiteral("DXF2D")));
    ASSERT_TRUE(run(QStringLiteral("DXFTH=3")));
    ASSERT_TRUE(run(QStringLiteral("DXFDV")));
    EXPECT_EQ(history().last(), kDefaults);
    EXPECT_TRUE(dlg.Chk[7]);
    EXPECT_TRUE(dlg.View3D);
    EXPECT_EQ(dlg.TH, "0.576");
    EXPECT_EQ(dlg.WBsu[0], "412.055");

    // A session that loaded the window after a New replays line for line to the same window.
    const QStringList session = history();
    DXFselectController again{Services{state, prompter, view}};
    again.programFolder = dlg.programFolder;
    interp.context().provide<DXFselectController>(&again);
    state.CommandHistory.clear();
    for (const QString &line : session)
        ASSERT_TRUE(run(line)) << line.toStdString();
    EXPECT_EQ(again.Chk, dlg.Chk);
    EXPECT_EQ(again.View3D, dlg.View3D);
    EXPECT_EQ(again.TH, dlg.TH);
    EXPECT_EQ(again.WBsu, dlg.WBsu);
}

TEST_F(DxfCommands, ExportByCommandWritesTheFileOrNothing)
{
    testattach::makeAttachDesign(state);
    state.CurrentProjectFile = dir.filePath(QStringLiteral("chip.prj"));
    state.ProjectPath = state.CurrentProjectFile;
    state.DieThickness = QStringLiteral("250");
    state.DieAttachStyle = QStringLiteral("Solid");
    ASSERT_TRUE(run(QStringLiteral("FEDXFA=out")));
    const QString out = dir.filePath(QStringLiteral("out.dxf"));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(history(), (QStringList{kDefaults, "DXFOK>DXFOK", "FEDXFA>FileExportDXFAs=" + out}));
    EXPECT_TRUE(state.DXF3DView);

    // The visible window keeps its choices: DXFSU, 2D, then the export.
    ASSERT_TRUE(run(QStringLiteral("DXFSU")));
    ASSERT_TRUE(run(QStringLiteral("DXF2D")));
    ASSERT_TRUE(run(QStringLiteral("FEDXFA")));
    EXPECT_FALSE(state.DXF3DView);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("chip.dxf"))));

    // A name that cannot be written fails before the window's buttons log anything.
    QDir(dir.path()).mkdir(QStringLiteral("sub.dxf"));
    for (const QString &name : {dir.filePath(QStringLiteral("no/such/folder/x")), dir.filePath(QStringLiteral("sub")),
                                QString(300, QLatin1Char('n'))}) {
        const qsizetype logged = history().size();
        EXPECT_FALSE(run(QStringLiteral("FEDXFA=") + name)) << name.toStdString();
        EXPECT_EQ(history().size(), logged) << name.toStdString();
    }

    // No template: a message, no file, nothing logged, the command fails.
    dlg.programFolder = dir.path();
    const int before = int(history().size());
    EXPECT_FALSE(run(QStringLiteral("FEDXFA=none")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.dxf"))));
    EXPECT_EQ(prompter.count(QStringLiteral("message")), 1);
    EXPECT_TRUE(prompter.messages().last().contains(QLatin1String("R12.dxf")));
    EXPECT_FALSE(history().mid(before).contains("FEDXFA>FileExportDXFAs=" + dir.filePath(QStringLiteral("none.dxf"))));
}

} // namespace tess::test

namespace tess::test {

TEST_F(DxfCommands, InteractiveExportLogsItsStepsAndTheCloseBoxCancels)
{
    testattach::makeAttachDesign(state);
    state.CurrentProjectFile = dir.filePath(QStringLiteral("chip.prj"));
    state.DieThickness = QStringLiteral("250");
    const QString out = dir.filePath(QStringLiteral("chip.dxf"));
    Services svc{state, prompter, view};

    dlg.showModal = [&] { dlg.close(true); };
    prompter.files.push_back(out);
    EXPECT_FALSE(ExportDXF(svc, dlg));
    EXPECT_EQ(history(), (QStringList{kDefaults, "DXFSU>DXFSetUp", "DXFCANCEL>DXFCancel"}));
    EXPECT_FALSE(QFile::exists(out));

    dlg.showModal = [&] { dlg.HandleDXFOptionsButton(0); };
    EXPECT_TRUE(ExportDXF(svc, dlg));
    EXPECT_EQ(history().mid(3), (QStringList{kDefaults, "DXFSU>DXFSetUp", "DXFOK>DXFOK", "FEDXFA>FileExportDXFAs=" + out}));
    EXPECT_TRUE(QFile::exists(out));
}

// The lines an interactive 2D export logs replay to a 2D drawing.
TEST_F(DxfCommands, AnInteractiveExportReplaysToTheSameDrawing)
{
    testattach::makeAttachDesign(state);
    state.CurrentProjectFile = dir.filePath(QStringLiteral("chip.prj"));
    state.ProjectPath = state.CurrentProjectFile;
    state.DieThickness = QStringLiteral("250");
    const QString out = dir.filePath(QStringLiteral("chip.dxf"));
    Services svc{state, prompter, view};
    dlg.showModal = [&] {
        dlg.ChooseView(false);
        dlg.ViewMouseUp(false);
        dlg.HandleDXFOptionsButton(0);
    };
    prompter.files.push_back(out);
    ASSERT_TRUE(ExportDXF(svc, dlg));
    ASSERT_FALSE(state.DXF3DView);
    const QStringList session = history();
    ASSERT_EQ(session.last(), "FEDXFA>FileExportDXFAs=" + out);
    const QByteArray drawing = [&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A fresh start: the options back at the program's own, the window not loaded.
    dlg.showModal = nullptr;
    state.DXF3DView = true;
    state.CommandHistory.clear();
    QFile::remove(out);
    for (const QString &line : session)
        ASSERT_TRUE(run(line)) << line.toStdString();
    EXPECT_FALSE(state.DXF3DView);
    // The replayed DXFDV is the load it recorded: the replay writes the session's own lines,
    // with no second OK or defaults line before the export.
    EXPECT_EQ(history(), session);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray again = f.readAll();
    // The header's date aside, the drawings agree.
    EXPECT_EQ(again.size(), drawing.size());
    EXPECT_EQ(again.count("LINE"), drawing.count("LINE"));
}

} // namespace tess::test
