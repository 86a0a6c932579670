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
    EXPECT_EQ(history().last(), "FSPA>FileSaveProjectAs=" + file);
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
