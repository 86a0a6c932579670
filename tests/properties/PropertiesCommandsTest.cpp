// The die data and Properties commands: each stores what it logs, with no window shown and no
// focus change, and refuses what the window refuses.
#include "commands/CommandFixture.h"

#include "core/Coordinates.h"
#include "core/TextHelpers.h"
#include "properties/PropController.h"

#include <QDir>
#include <QFile>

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
    EXPECT_EQ(state.Bias, QStringLiteral("vss"));
    EXPECT_EQ(runLog(), (QStringList{QStringLiteral("DIW>DieWidth=4500.000"), QStringLiteral("DIH>DieHeight=3200.500"),
                                     QStringLiteral("DIT>DieThickness=200.000"), QStringLiteral("DIBB>DieBackBias=vss")}));
    EXPECT_FALSE(prop.loaded); // no window needed
}

TEST_F(PropertiesCommands, DieDataCommandsRefuseWrongValues)
{
    for (const char *line : {"DIW=0", "DIH=-5", "DIT=abc", "DIW=5 6"})
        EXPECT_FALSE(run(QLatin1String(line))) << line;
    EXPECT_TRUE(state.DieWidth.isEmpty());
    EXPECT_TRUE(runLog().isEmpty());
}

// Names typed in the window are logged as typed; their lines replay to the same values.
TEST_F(PropertiesCommands, LoggedNamesReplayWithTheirCaseAndBlanks)
{
    struct Case {
        const char *line;
        QString ProgramState::*field;
        int tier;
        const char *value;
        const char *logged; // null: as typed
    };
    // A tier's net name with a blank or ":" is logged in quotes, which read back as one name.
    const Case cases[] = {
        {"DIBB>DieBackBias=vss core", &ProgramState::Bias, -1, "vss core", nullptr},
        {"DIBB>DieBackBias=", &ProgramState::Bias, -1, "", nullptr},
        {"FOTN>FanOutTierNet=2 vdd Core a", nullptr, 1, "vdd Core a", "FOTN>FanOutTierNet=2 \"vdd Core a\""},
        {"FOTN>FanOutTierNet=4 gnd", nullptr, 3, "gnd", nullptr},
        {"FOTN>FanOutTierNet=3 \"vdd:1 \"\"x\"\"\"", nullptr, 2, "vdd:1 \"x\"", nullptr},
    };
    state.Bias = QStringLiteral("X");
    for (const Case &c : cases) {
        ASSERT_TRUE(run(QLatin1String(c.line))) << c.line;
        const QString &got = c.field ? state.*c.field : state.Tiers[size_t(c.tier)].NetName;
        EXPECT_EQ(got, QLatin1String(c.value)) << c.line;
        EXPECT_EQ(runLog().last(), QLatin1String(c.logged ? c.logged : c.line));
    }
    const int lines = int(runLog().size());
    for (const char *line : {"FOTN=5 x", "FOTN=0 x", "FOTN=a x", "FOTN"})
        EXPECT_FALSE(run(QLatin1String(line))) << line;
    EXPECT_TRUE(run(QStringLiteral("FOTN>FanOutTierNet=2 \"vdd Core a\"")));
    EXPECT_EQ(int(runLog().size()), lines); // the same name again logs nothing
}

TEST_F(PropertiesCommands, BondPadPlaceLinesReplay)
{
    state.DieWidth = state.DieHeight = QStringLiteral("1000");
    state.DieOutlineEX = state.DieOutlineEY = 10000;
    state.ScaleX = state.ScaleY = 10;
    state.DiePicWidth = state.DiePicHeight = 10000;
    for (const char *name : {"A", "b7"}) {
        DiePad p;
        p.PadName = QLatin1String(name);
        p.X1 = 50;
        p.X2 = 150;
        p.Y1 = 1960 + 2000 * int(state.Pads.size());
        p.Y2 = p.Y1 + 80;
        p.recomputeCentre();
        p.WBPX = p.X + 500;
        p.WBPY = p.Y;
        p.Tier = QStringLiteral("0");
        p.Edge = QStringLiteral("L");
        state.Pads.push_back(p);
    }
    ASSERT_TRUE(run(QStringLiteral("WBPX>WBPX=b7:80.000")));
    ASSERT_TRUE(run(QStringLiteral("WBPY>WBPY=b7:-450.000")));
    const CoordFrame f = CoordFrame::of(state);
    EXPECT_EQ(FormatNumber(UserX(f, state.Pads[1].WBPX), state.DiePrecision), QStringLiteral("80.000"));
    EXPECT_EQ(FormatNumber(UserY(f, state.Pads[1].WBPY), state.DiePrecision), QStringLiteral("-450.000"));
    EXPECT_EQ(state.Pads[0].WBPX, state.Pads[0].X + 500); // only the named pad
    EXPECT_EQ(runLog(), (QStringList{QStringLiteral("WBPX>WBPX=b7:80.000"), QStringLiteral("WBPY>WBPY=b7:-450.000")}));
    for (const char *line : {"WBPX=zz:5", "WBPX=b7:abc", "WBPY=b7", "WBPX=b7:80"})
        EXPECT_EQ(run(QLatin1String(line)), QByteArray(line) == "WBPX=b7:80") << line;
    EXPECT_EQ(runLog().size(), 2); // the same place again logs nothing
}

TEST_F(PropertiesCommands, FontSizeAndComponent)
{
    EXPECT_FALSE(run(QStringLiteral("PROPFS=0")));
    EXPECT_FALSE(run(QStringLiteral("PROPFS=0.5")));
    EXPECT_FALSE(run(QStringLiteral("PROPFS=8 9")));
    EXPECT_FALSE(run(QStringLiteral("PROPFS=99999999999"))); // a size the drawing cannot turn into pixels
    EXPECT_FALSE(run(QStringLiteral("PROPFS=1001")));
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

    // The System page's other paths replay from the lines the page logs.
    const struct {
        const char *line;
        QString ProgramState::*setting;
    } named[] = {{"PROPBROWSER>PropertiesBrowserPath=", &ProgramState::BrowserPath},
                 {"PROPPICTURE>PropertiesPicturePath=", &ProgramState::PicturePath},
                 {"PROPPOWERPOINT>PropertiesPowerPointPath=", &ProgramState::PowerPointPath},
                 {"PROPDXF>PropertiesDXF=", &ProgramState::DXFPath}};
    for (const auto &n : named) {
        EXPECT_FALSE(run(QLatin1String(n.line))) << n.line;
        EXPECT_FALSE(run(QLatin1String(n.line) + dir.filePath(QStringLiteral("missing")))) << n.line;
        ASSERT_TRUE(run(QLatin1String(n.line) + tool)) << n.line;
        EXPECT_EQ(state.*n.setting, tool);
    }
    EXPECT_EQ(runLog().last(), QStringLiteral("PROPDXF>PropertiesDXFPath=") + tool);

    EXPECT_TRUE(prop.confirmStart(tool)); // the person's own action
    state.ScriptRunning = true;
    EXPECT_FALSE(prop.confirmStart(tool));
    EXPECT_TRUE(prop.confirmStart(QStringLiteral("/usr/bin/other")));

    // Chosen by the person with the window's browse button, it may start from a script; a
    // command that names it again, or that opens the dialog, marks it again.
    state.ScriptRunning = false;
    prompter.files.push_back(tool);
    ASSERT_TRUE(prop.Cmd0_Click(1));
    state.ScriptRunning = true;
    EXPECT_TRUE(prop.confirmStart(tool));
    ASSERT_TRUE(run(QStringLiteral("PROPWP=") + tool));
    EXPECT_FALSE(prop.confirmStart(tool));
    state.ScriptRunning = false;
    prompter.files.push_back(tool);
    ASSERT_TRUE(prop.Cmd0_Click(1));
    prompter.files.push_back(tool);
    ASSERT_TRUE(run(QStringLiteral("PROPWP")));
    state.ScriptRunning = true;
    EXPECT_FALSE(prop.confirmStart(tool));
}

// A program path that would lose its blanks or read as a quoted name is logged so that its
// line sets the same path again, whether it was typed or chosen with the dialog; a TAB or
// another control character that is no line end stands in the line as it is.
TEST_F(PropertiesCommands, ProgramPathsWithBlanksAndQuotesReplayWhole)
{
    // Names relative to the folder the program runs in may begin with a blank or a quote.
    ASSERT_TRUE(enterTestFolder());
    const struct {
        const char *name;
        const char *typed;
    } cases[] = {
        {" lead", "\" lead\""},
        {"tail ", "\"tail \""},
        {"\"quoted", "\"\"\"quoted\""},
        {"in \"mid\"", "in \"mid\""},
        {"t\tab", "t\tab"},
        {"c\x01\x1b", "c\x01\x1b"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString name = QString::fromUtf8(k.name);
        writeFile(name, "#!/bin/sh\n");
        ASSERT_TRUE(QFile::exists(name));
        for (const char *code : {"PROPWP=", "PROPBROWSER=", "PROPDXF="}) {
            SCOPED_TRACE(code);
            state.WordPath = state.BrowserPath = state.DXFPath = QString();
            ASSERT_TRUE(run(QLatin1String(code) + QString::fromUtf8(k.typed)));
            const QString line = runLog().last();
            state.WordPath = state.BrowserPath = state.DXFPath = QString();
            ASSERT_TRUE(run(line)) << line.toStdString();
            const QString set = state.WordPath + state.BrowserPath + state.DXFPath;
            EXPECT_EQ(set, WholePath(name)) << line.toStdString();
        }
        // Chosen with the dialog.
        state.AdobePath.clear();
        prompter.files.push_back(name);
        ASSERT_TRUE(run(QStringLiteral("PROPADOBE")));
        const QString line = runLog().last();
        state.AdobePath.clear();
        ASSERT_TRUE(run(line)) << line.toStdString();
        EXPECT_EQ(state.AdobePath, WholePath(name)) << line.toStdString();
    }
}

// A line end in a program's path (here from the current folder's name) would split its logged
// line, and in the settings file its rest would read back as a key of its own, unmarked: the
// path is refused with a message, typed or chosen with the dialog, and nothing is stored.
TEST_F(PropertiesCommands, ProgramPathsHoldingALineEndAreRefused)
{
    ASSERT_TRUE(enterTestFolder());
    const QString inside = dir.filePath(QStringLiteral("w\nExcelPath=/evil"));
    ASSERT_TRUE(QDir().mkpath(inside));
    ASSERT_TRUE(QDir::setCurrent(inside));
    writeFile(QStringLiteral("w\nExcelPath=/evil/tool"), "#!/bin/sh\n");
    state.WordPath = QStringLiteral("/usr/bin/word");
    state.AdobePath = QStringLiteral("/usr/bin/adobe");
    for (const char *line : {"PROPWP=./tool", "PROPWP=tool", "PROPBROWSER=./tool", "PROPADOBE"}) {
        SCOPED_TRACE(line);
        prompter.files.push_back(inside + QStringLiteral("/tool"));
        const int messages = prompter.count("message");
        EXPECT_FALSE(run(QString::fromLatin1(line)));
        ASSERT_EQ(prompter.count("message"), messages + 1);
        EXPECT_TRUE(prompter.messages().last().contains("holds a line end, which the settings cannot keep"));
        prompter.files.clear();
    }
    EXPECT_EQ(state.WordPath, "/usr/bin/word");
    EXPECT_EQ(state.AdobePath, "/usr/bin/adobe");
    EXPECT_TRUE(state.BrowserPath.isEmpty());
    EXPECT_TRUE(state.HelperPathsSetByCommand.isEmpty());
    EXPECT_EQ(history(), QStringList());
}

} // namespace
} // namespace tess::test
