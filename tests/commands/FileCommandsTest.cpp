#include "CommandFixture.h"

#include "core/TextHelpers.h"

#include <QDir>

using namespace tess;
using tess::test::CommandFixture;

using FileCommandsTest = CommandFixture;

TEST_F(FileCommandsTest, SaveAsByNameThenLoadByName)
{
    state.WorkFolder = dir.path() + "/";
    DiePad p;
    p.PadName = "1";
    p.Net = "VDD";
    state.Pads.push_back(p);
    state.DieWidth = "1000";

    ASSERT_TRUE(run(QStringLiteral("FSPA>FileSaveProjectAs=My Chip")));
    const QString file = dir.path() + "/My Chip.prj";
    EXPECT_TRUE(FileExists(file));
    // One line: the project read back after saving is part of it (a load line before it would
    // not replay, its file not yet written).
    EXPECT_EQ(history(), QStringList{"FSPA>FileSaveProjectAs=" + file});
    EXPECT_EQ(state.CurrentProjectFile, file);
    EXPECT_FALSE(state.FileFromCommand);

    // A save that fails (no such folder) fails the command: no line, the project file stays.
    const int lines = int(history().size());
    EXPECT_FALSE(run("FSPA=" + dir.path() + "/missing/folder/x"));
    EXPECT_EQ(int(history().size()), lines);
    EXPECT_EQ(state.CurrentProjectFile, file);
    EXPECT_FALSE(state.FileFromCommand);

    ASSERT_TRUE(run(QStringLiteral("FN")));
    EXPECT_EQ(history().last(), "FN>FileNew");
    EXPECT_TRUE(state.Pads.empty());

    ASSERT_TRUE(run(QStringLiteral("FLP=") + file));
    ASSERT_EQ(state.Pads.size(), 1u);
    EXPECT_EQ(state.Pads[0].Net, "VDD");
    EXPECT_EQ(history().last(), "FLP>FileLoadProject=" + file);
}

TEST_F(FileCommandsTest, LoadFailsWithoutTheFileOrWithABadRecentNumber)
{
    state.WorkFolder = dir.path() + "/";
    const int before = int(history().size());
    for (const char *bad : {"FLP=nothere", "FLP=2.5", "FLP=7.prj", "FLP=0"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(int(history().size()), before);
    // A name keeps its case: "chip.prj" is not "CHIP.prj".
    writeFile("CHIP.prj", "");
    EXPECT_FALSE(run(QStringLiteral("FLP=chip")));
}

TEST_F(FileCommandsTest, LoadOfAFileThatCannotBeOpenedFails)
{
    state.WorkFolder = dir.path() + "/";
    const QString file = writeFile("Locked.prj", "DieWidth=1000\r\n");
    QFile::setPermissions(file, QFileDevice::Permissions());
    if (QFile f(file); f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the file stays readable for this user";
    EXPECT_FALSE(run(QStringLiteral("FLP=Locked")));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(view.beeps(), 1);
}

// Run from the test's folder, with relative names: every file line logs the whole path it used,
// and so does a key bound to one, so that the log replays from any current folder.
TEST_F(FileCommandsTest, RelativeNamesAreLoggedAndBoundByTheirWholePath)
{
    ASSERT_TRUE(enterTestFolder());
    const QString here = QDir::currentPath(); // the folder as the system names it
    ASSERT_TRUE(QDir(here).mkpath("d"));
    writeFile("d/One.prj", "DieWidth=1000\r\n");

    ASSERT_TRUE(run(QStringLiteral("FLP=./d/One")));
    // A bare name after it lands in the project's folder, whole.
    ASSERT_TRUE(run(QStringLiteral("FSPA=Two")));
    ASSERT_TRUE(run(QStringLiteral("FSPA=\"d/Three.v2\" Exact")));
    ASSERT_TRUE(run(QStringLiteral("FKEY5=FLP=d/Two")));
    ASSERT_TRUE(run(QStringLiteral("FKEY6=FLP=Two")));
    EXPECT_EQ(history(), (QStringList{"FLP>FileLoadProject=" + here + "/d/One.prj",
                                      "FSPA>FileSaveProjectAs=" + here + "/d/Two.prj",
                                      "FSPA>FileSaveProjectAs=\"" + here + "/d/Three.v2\" Exact",
                                      "FKey5>FunctionKeyBound=FLP=" + here + "/d/Two",
                                      "FLP>FileLoadProject=" + here + "/d/Two.prj",
                                      "FKey6>FunctionKeyBound=FLP=Two",
                                      "FLP>FileLoadProject=" + here + "/d/Two.prj"}));
    EXPECT_EQ(state.WorkFolder, here + "/d/");
    EXPECT_EQ(state.FKeys[3], "FLP=" + here + "/d/Two");
    // A bare name in a binding stays bare: the key loads it from the work folder of its time.
    EXPECT_EQ(state.FKeys[4], "FLP=Two");

    // Keys bound to keys: every binding of the line names the file whole, and so does a key
    // bound inside a script that a key runs.
    ASSERT_TRUE(run(QStringLiteral("FKEY7= FKEY9=FLP=d/Two")));
    EXPECT_EQ(state.FKeys[5], "FKEY9=FLP=" + here + "/d/Two");
    EXPECT_EQ(state.FKeys[7], "FLP=" + here + "/d/Two");
    writeFile("k.vud", "FKEY8=FLP=d/One\r\n");
    ASSERT_TRUE(run(QStringLiteral("FKEY10=RUN=k")));
    EXPECT_EQ(state.FKeys[6], "FLP=" + here + "/d/One");
}

// A script's FLP logs its line like any other command, so the run log replays onto the same
// design; the reload that saving makes inside the script stays silent.
TEST_F(FileCommandsTest, ScriptedLoadIsLoggedOnce)
{
    state.WorkFolder = dir.path() + "/";
    state.DieWidth = "1000";
    ASSERT_TRUE(run(QStringLiteral("FSPA=One")));
    const QString one = dir.path() + "/One.prj";
    state.CommandHistory.clear();
    writeFile("s.vud", "FLP=One\r\nFSPA=Two\r\n");
    ASSERT_TRUE(run(QStringLiteral("RUN=s")));
    EXPECT_EQ(history(), (QStringList{"*Run .vud File s.vud", "FLP>FileLoadProject=" + one,
                                      "FSPA>FileSaveProjectAs=" + dir.path() + "/Two.prj",
                                      "*End Run .vud File"}));
}

// Executors return what their handler did: a load that ends with an empty design, or a save
// that cannot write, fails the command (a script then stops short of saving an empty design).
TEST_F(FileCommandsTest, FailedLoadAndFailedSaveFailTheCommand)
{
    state.WorkFolder = dir.path() + "/";
    writeFile("NoPicture.prj", "DieFileName=gone.bmp\r\nDieWidth=1000\r\n");
    EXPECT_FALSE(run(QStringLiteral("FLP=NoPicture")));
    EXPECT_TRUE(state.Pads.empty());
    // Logged as the file opened, before the missing picture showed: the line fails alike on replay.
    EXPECT_EQ(history(), QStringList{"FLP>FileLoadProject=" + dir.path() + "/NoPicture.prj"});

    state.DieWidth = "1000";
    ASSERT_TRUE(run(QStringLiteral("FSPA=Kept")));
    EXPECT_TRUE(run(QStringLiteral("FSP")));
    state.CurrentProjectFile = dir.path() + "/missing/folder/Kept.prj";
    EXPECT_FALSE(run(QStringLiteral("FSP")));
}
