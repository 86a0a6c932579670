/*
 * These tests type command lines through the fixture's interpreter and compare three results: the
 * program state, what the dialog or main window shows, and the command history. A line that
 * succeeds is logged in its long form with its value spelled out, whatever short form was typed,
 * while the refused lines tried here leave the history as long as it was. The first fixture offers
 * only a dialog controller to the interpreter's context. The second adds a main window controller
 * that works on the same state and whose action slots the tests fill, replace or empty to steer
 * the commands.
 */
#include "CommandFixture.h"

#include "core/Services.h"
#include "core/ProjectOpen.h"
#include "mainwin/MainController.h"
#include "paddialogs/InputDatController.h"

#include <functional>

using namespace tess;
using tess::test::CommandFixture;

using OptionCommandsTest = CommandFixture;

// A change of origin logs two lines, the command's own and then the dialog's, and a choice that is
// already set logs only the first. Whether the second line appears therefore tells if the dialog
// was really switched.
TEST_F(OptionCommandsTest, DieOriginChoosesTheDialogOptionOnly)
{
    Services sv{state, prompter, view};
    InputDatController dialog(sv);
    // The context is given a pointer to this local dialog, so commands that reach it may run only
    // while the test body does.
    interp.context().provide(&dialog);

    ASSERT_TRUE(run(QStringLiteral("IDO=L")));
    EXPECT_EQ(dialog.Org, 0);
    EXPECT_EQ(history(), (QStringList{"IDO>DieOrigin=LLC", "IDO>InputDataOrigin=LLC"}));
    // Already LLC: only the command's own line.
    ASSERT_TRUE(run(QStringLiteral("IDO>DieOrigin=Lower")));
    // Two lines came from IDO=L and one from this repeat, which makes three.
    EXPECT_EQ(history().size(), 3);
    EXPECT_EQ(history().last(), "IDO>DieOrigin=LLC");
    ASSERT_TRUE(run(QStringLiteral("ido=c")));
    EXPECT_EQ(dialog.Org, 1);
    EXPECT_EQ(history().last(), "IDO>InputDataOrigin=Center");

    const int lines = history().size();
    // Refused are a missing argument, an unknown letter, two arguments and a value in parentheses.
    for (const char *bad : {"IDO", "IDO=X", "IDO=C L", "IDO=(C)"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history().size(), lines);
}

namespace {

// The options with the main window's controller behind them.
class MainOptionsTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // As the program wires it: the project subsystem's toggle flips the state's value.
        mc.actions.toggleLoadLast = [this] {
            Services sv{state, prompter, view};
            ToggleLoadLastProjectCommand(sv);
            mc.ShowOptions();
        };
        // Lines the main window issues go through the same run as typed ones, so they land in the
        // same history.
        mc.actions.executeCommand = [this](const QString &l) { return run(l); };
        interp.context().provide(&mc);
    }
    // Built on the fixture's own state, so a flag read from state and a check read from mc
    // describe the same program. It exists before SetUp runs, which then fills its action slots.
    MainController mc{state, prompter};
};

// One option: the code to type, the menu item that shows it, the start of its logged line up to
// the equals sign, and a reader for the flag it must set.
struct OnOffCase {
    const char *code;
    const char *item;
    const char *longName;
    std::function<bool(const ProgramState &)> value;
};

} // namespace

TEST_F(MainOptionsTest, OnOffOptionsSetTheStateTheCheckAndLogTheHandlersLine)
{
    const OnOffCase cases[] = {
        {"OPCC", "DoPadColorCode", "OPCC>OptionPadColorCode=", [](const ProgramState &s) { return s.ColorCode; }},
        {"OTT", "DoEnableToolTips", "OTT>EnableToolTips=", [](const ProgramState &s) { return s.ToolTip; }},
        {"OLL", "DoLoadLastProjectOnStart", "OLL>LoadLastOnStart=", [](const ProgramState &s) { return s.LoadLast; }},
        {"OCND", "DoClickAndDrag", "OCND>OptionClickAndDrag=", [](const ProgramState &s) { return s.ClickDrag; }},
        {"ODS", "DoDynamicSnapToTier", "ODS>DynamicSnapToTier=", [](const ProgramState &s) { return s.DynamicSnap; }},
        {"OTAT", "DoToolsAlwaysOnTop", "OTAT>OptionToolsAlwaysOnTop=",
         [](const ProgramState &s) { return s.ToolsAlwaysOnTop; }},
        {"VPN", "DoViewPinNumbers", "VPN>ViewPinNumbers=", [](const ProgramState &s) { return s.ViewCBPNumbers; }},
        {"VSN", "DoViewSBPNumbers", "VSN>ViewSBPNumbers=", [](const ProgramState &s) { return s.ViewSBPNumbers; }},
    };
    for (const OnOffCase &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        const QString yes = QString::fromLatin1(c.longName) + "Yes", no = QString::fromLatin1(c.longName) + "No";
        // Alone means Yes; Yes when already on logs again; only the first letter counts.
        for (const auto &[args, on] : std::vector<std::pair<QString, bool>>{
                 {"", true}, {"=Yes", true}, {"=nope", false}, {"=N", false}, {"=y", true}}) {
            // The order of the forms matters. The second asks for Yes while the option is on,
            // which must not flip it off even where the action behind it is a toggle, as for OLL.
            // The last leaves the option on for the check after the refused lines.
            ASSERT_TRUE(run(code + args)) << c.code << args.toStdString();
            EXPECT_EQ(c.value(state), on) << c.code << args.toStdString();
            EXPECT_EQ(mc.isChecked(c.item), on) << c.code;
            EXPECT_EQ(history().last(), on ? yes : no) << c.code;
        }
        const int lines = history().size();
        for (const char *bad : {"=maybe", "=Y N", "=(1)", "=1"})
            EXPECT_FALSE(run(code + QString::fromLatin1(bad))) << c.code << bad;
        EXPECT_EQ(history().size(), lines);
        EXPECT_TRUE(c.value(state));
    }
}

TEST_F(MainOptionsTest, PrecisionAndOrigin)
{
    struct Case {
        const char *line;
        const char *precision;
        const char *item;
    };
    // A single digit gives the number of decimals, so 2 means 0.00; otherwise the zeros are the
    // pattern, with a comma, or with no separator as in 000. Each row differs in precision from
    // the one before it, so each has to change the state.
    const Case cases[] = {{"OP=2", "0.00", "Do0_00"},    {"OP=0,0", "0.0", "Do0_0"}, {"OP=000", "0.000", "Do0_000"},
                          {"OP=0,00", "0.00", "Do0_00"}, {"OP=1", "0.0", "Do0_0"},   {"OP=3", "0.000", "Do0_000"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(run(QString::fromLatin1(c.line))) << c.line;
        EXPECT_EQ(state.DiePrecision, c.precision);
        EXPECT_TRUE(mc.isChecked(c.item));
        EXPECT_EQ(history().last(), QStringLiteral("OP>OptionPrecision=") + c.precision);
        // The three precision items act as one group: choosing one must clear the other two.
        for (const char *other : {"Do0_0", "Do0_00", "Do0_000"})
            if (QByteArray(other) != c.item)
                EXPECT_FALSE(mc.isChecked(other)) << c.line << other;
    }

    // Corner is accepted as the centre origin, and the log spells it Center.
    ASSERT_TRUE(run("OO=Corner"));
    EXPECT_TRUE(state.Center);
    EXPECT_TRUE(mc.isChecked("DoOriginDieCenter"));
    EXPECT_EQ(history().last(), "OO>OptionOrigin=Center");
    ASSERT_TRUE(run("OO>OptionOrigin=LLC"));
    EXPECT_FALSE(state.Center);
    EXPECT_EQ(history().last(), "OO>OptionOrigin=LLC");

    const int lines = history().size();
    for (const char *bad : {"OP=0.0000", "OP=4", "OP", "OP=2 3", "OO", "OO=X", "OO=(C)"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history().size(), lines);
    // Still the precision of the last row above, OP=3, since none of the refused lines may touch
    // it.
    EXPECT_EQ(state.DiePrecision, "0.000");
}

TEST_F(MainOptionsTest, DynamicSnapIsSwitchedByTheMainWindow)
{
    // The main window switches dynamic snapping itself while the tier subsystem gives no toggle.
    mc.actions.toggleDynamicSnap = nullptr;
    EXPECT_TRUE(run("ODS=Y"));
    EXPECT_TRUE(mc.isChecked("DoDynamicSnapToTier"));
    EXPECT_TRUE(state.DynamicSnap);
    EXPECT_EQ(history().last(), "ODS>DynamicSnapToTier=Yes");
}

TEST_F(MainOptionsTest, FunctionKeyShowsItsBindingOnTheRunSelectButton)
{
    ASSERT_TRUE(run("FKEY5=OPCC=N"));
    const ToolButton &b = mc.bars.TB.button(14);
    // The image follows the key shown: 100 for F5 here, 99 for F4 in the next test. Entries start
    // at F2, so F5 is entry 3.
    EXPECT_EQ(b.image, 100);
    EXPECT_EQ(b.items[3].text, "F5 OPCC=N");
    EXPECT_EQ(b.items[3].key, "F5");
    EXPECT_EQ(history().mid(history().size() - 2),
              (QStringList{"FKey5>FunctionKeyBound=OPCC=N", "OPCC>OptionPadColorCode=No"}));
    // F5 pressed runs it again.
    mc.KeyDown(116, 0);
    EXPECT_EQ(history().last(), "OPCC>OptionPadColorCode=No");
}

// Keys bound to keys: the button shows the deepest key of the line, each entry its key's line;
// a line that fails puts the button back as it was.
TEST_F(MainOptionsTest, KeysBoundToKeysShowTheDeepestOnTheRunSelectButton)
{
    const ToolButton &b = mc.bars.TB.button(14);
    // F5 is named twice and keeps the deeper binding, FKEY4=OPCC=N. F3 gets all that follows it,
    // and F4, the deepest key, gets OPCC=N and decides the image.
    ASSERT_TRUE(run("FKEY5=FKEY3=FKEY5=FKEY4=OPCC=N"));
    EXPECT_EQ(b.image, 99);
    EXPECT_EQ(b.items[1].text, "F3 FKEY5=FKEY4=OPCC=N");
    EXPECT_EQ(b.items[2].text, "F4 OPCC=N");
    EXPECT_EQ(b.items[3].text, "F5 FKEY4=OPCC=N");
    // ZZ is no known code, so the innermost line fails and neither F6 nor F7, at indexes 4 and 5,
    // is bound.
    EXPECT_FALSE(run("FKEY6=FKEY7=ZZ"));
    EXPECT_EQ(b.image, 99);
    EXPECT_EQ(state.FKeys[4], "");
    EXPECT_EQ(state.FKeys[5], "");
}

TEST_F(MainOptionsTest, InterpreterCommandsOfTheMainWindow)
{
    ASSERT_TRUE(run("T1"));
    EXPECT_EQ(mc.sst1(), 0);
    ASSERT_TRUE(run("T3>WBTab"));
    EXPECT_EQ(mc.sst1(), 1);
    EXPECT_EQ(mc.sst0(), 1);
    ASSERT_TRUE(run("T2"));
    EXPECT_EQ(mc.sst0(), 0);
    EXPECT_EQ(history(), (QStringList{"T1>NetlistTab", "T3>WBTab", "T2>DieTab"}));

    // The add-ons need a saved project: their menu item is disabled until then. Only the
    // item's own state counts, not the Add-ons menu's, which the net list tab switches off.
    mc.actions.startVantrel = [this] {
        LogCommand(Services{state, prompter, view}, "3D>Vantrel");
        return true;
    };
    mc.actions.startRimshaper = [this] {
        LogCommand(Services{state, prompter, view}, "RSH>Rimshaper");
        return true;
    };
    for (const char *item : {"DoVantrel", "DoRimshaper"})
        mc.menus.item(item).enabled = false;
    EXPECT_FALSE(run("3D"));
    EXPECT_FALSE(run("RSH"));
    EXPECT_FALSE(history().contains("3D>Vantrel"));
    for (const char *item : {"DoVantrel", "DoRimshaper"})
        mc.menus.item(item).enabled = true;
    mc.menus.item("DoAddOns").enabled = false;
    ASSERT_TRUE(run("3D"));
    ASSERT_TRUE(run("RSH"));
    EXPECT_EQ(history().mid(history().size() - 2), (QStringList{"3D>Vantrel", "RSH>Rimshaper"}));

    // The commands that run a File or Options menu handler run it whatever the menus show,
    // and fail while the handler is not built or when it fails.
    const struct {
        const char *code;
        // A pointer to member names the action slot, which lets one loop empty, fill and call each
        // handler in turn.
        MainActions::Cmd MainActions::*handler;
        const char *item;
    } handlers[] = {
        {"FSPL", &MainActions::savePinList, "DoSavePinList"},
        {"FECSV", &MainActions::exportDieCSV, "DoExportDieCSV"},
        {"FEKLD", &MainActions::exportKLD, "DoKLD"},
        {"FEDXF", &MainActions::exportDXF, "DoExportDXF"},
        {"FEDS", &MainActions::exportDataSheet, "DoExportDataSheet"},
        {"OCHNR", &MainActions::clearHistory, "DoClearHistory"},
    };
    for (const char *menu : {"DoFile", "DoExport", "DoOptions"})
        mc.menus.item(menu).enabled = false;
    for (const auto &h : handlers) {
        mc.menus.item(h.item).enabled = false;
        mc.actions.*h.handler = nullptr;
        EXPECT_FALSE(run(h.code)) << h.code;
        int calls = 0;
        bool result = true;
        // The handler captures calls and result by reference, so setting result to false below
        // changes what the installed handler returns. The slot is emptied at the end of each round
        // because those locals end with it.
        mc.actions.*h.handler = [&] {
            ++calls;
            return result;
        };
        EXPECT_TRUE(run(h.code)) << h.code;
        EXPECT_EQ(calls, 1) << h.code;
        result = false;
        EXPECT_FALSE(run(h.code)) << h.code;
        // The failing run must also have reached the handler, which sets it apart from the failure
        // with an empty slot.
        EXPECT_EQ(calls, 2) << h.code;
        mc.actions.*h.handler = nullptr;
    }

    ASSERT_TRUE(run("RMCANCEL"));
    EXPECT_EQ(history().last(), "RMCANCEL>RenumberManualCance");

    // EXIT comes last because it unloads the main window the other commands work on.
    ASSERT_TRUE(run("EXIT"));
    EXPECT_TRUE(mc.unloaded());
    EXPECT_TRUE(history().contains("EXIT>Exit"));
}
