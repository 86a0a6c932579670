// The die data and Properties commands: each stores what it logs, with no window shown and no
// focus change, and refuses what the window refuses.
#include "commands/CommandFixture.h"

#include "properties/PropController.h"

namespace tess::test {
namespace {

class PropertiesCommands : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        interp.context().provide<PropController>(&prop);
        state.DiePrecision = QStringLiteral("0.000");
    }
    PropController prop{Services{state, prompter, view}};
};

TEST_F(PropertiesCommands, DieDataCommandsStoreWhatTheyLog)
{
    EXPECT_TRUE(run(QStringLiteral("DIW=4500")));
    EXPECT_TRUE(run(QStringLiteral("DIH>DieHeight=3200.5")));
    EXPECT_TRUE(run(QStringLiteral("DIT=200")));
    EXPECT_TRUE(run(QStringLiteral("DIBB=vss")));
    EXPECT_TRUE(run(QStringLiteral("DIW=4500.0"))); // the same width: nothing to store or log
    EXPECT_EQ(state.DieWidth, QStringLiteral("4500.000"));
    EXPECT_EQ(state.DieHeight, QStringLiteral("3200.500"));
    EXPECT_EQ(state.DieThickness, QStringLiteral("200.000"));
    EXPECT_EQ(state.Bias, QStringLiteral("VSS"));
    EXPECT_EQ(runLog(), (QStringList{QStringLiteral("DIW>DieWidth=4500.000"), QStringLiteral("DIH>DieHeight=3200.500"),
                                     QStringLiteral("DIT>DieThickness=200.000"), QStringLiteral("DIBB>DieBackBias=VSS")}));
    EXPECT_FALSE(prop.loaded); // no window needed
}

TEST_F(PropertiesCommands, DieDataCommandsRefuseWrongValues)
{
    for (const char *line : {"DIW=0", "DIH=-5", "DIT=abc", "DIW=5 6", "DIBB", "DIBB=a b"})
        EXPECT_FALSE(run(QLatin1String(line))) << line;
    EXPECT_TRUE(state.DieWidth.isEmpty());
    EXPECT_TRUE(runLog().isEmpty());
}

TEST_F(PropertiesCommands, FontSizeAndComponent)
{
    EXPECT_FALSE(run(QStringLiteral("PROPFS=0")));
    EXPECT_FALSE(run(QStringLiteral("PROPFS=0.5")));
    EXPECT_FALSE(run(QStringLiteral("PROPFS=8 9")));
    EXPECT_TRUE(run(QStringLiteral("PROPFS=12")));
    EXPECT_EQ(state.DieFontSize, QStringLiteral("12"));
    EXPECT_FALSE(run(QStringLiteral("PROPCOMP=U1"))); // not in the component box
    EXPECT_EQ(runLog(), QStringList{QStringLiteral("PROPFS>PropertiesFontSize=12")});
}

TEST_F(PropertiesCommands, ProgramPathsAreStoredButNeverStartedFromAScript)
{
    const QString tool = writeFile(QStringLiteral("my tool"), "#!/bin/sh\n");
    EXPECT_FALSE(run(QStringLiteral("PROPWP=") + dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(run(QStringLiteral("PROPXP=(1)")));
    EXPECT_TRUE(run(QStringLiteral("PROPWP=") + tool));
    EXPECT_EQ(state.WordPath, tool);
    EXPECT_EQ(runLog().last(), QStringLiteral("PROPWP>PropertiesWordPath=") + tool);

    // The dialog's way: the chosen file is stored and must exist.
    prompter.files.push_back(tool);
    EXPECT_TRUE(run(QStringLiteral("PROPADOBE")));
    EXPECT_EQ(state.AdobePath, tool);
    EXPECT_EQ(runLog().last(), QStringLiteral("PROPADOBE>PropertiesAdobePath=") + tool);

    EXPECT_TRUE(prop.confirmStart(tool)); // the person's own action
    state.ScriptRunning = true;
    EXPECT_FALSE(prop.confirmStart(tool));
    EXPECT_TRUE(prop.confirmStart(QStringLiteral("/usr/bin/other")));
}

} // namespace
} // namespace tess::test
