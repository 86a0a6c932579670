/*
 * Drives the die size dialog's controller without a window: the tests write its boxes, click its
 * origin options and buttons, then read back its labels, the shared ProgramState and the logged
 * command lines. The controller works on the fixture's ProgramState through Services, so a click
 * on an origin shows in Center at once, while the sizes reach the state when OK is accepted. Each
 * test starts from a dialog that has just been loaded with both boxes empty. Command lines are
 * compared as whole lists, so an extra or missing line fails a test as surely as a wrong one.
 */
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "paddialogs/InputDatController.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tess;

namespace {

struct DieSizeDialog : ::testing::Test {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    // Services is built from the three members above it and the controller from Services. C++
    // initialises members in declaration order, so this order must stay.
    Services sv{s, prompter, view};
    InputDatController d{sv};
    int closed = 0;

    void SetUp() override
    {
        // Stands in for the window: a test can tell one close from none or from two by the count.
        d.closeWindow = [this] { ++closed; };
        d.Load();
    }
    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
};

} // namespace

TEST_F(DieSizeDialog, DesignStateMarksBothSizesMissing)
{
    EXPECT_TRUE(d.LabelRed[0]);
    EXPECT_TRUE(d.LabelRed[1]);
    EXPECT_FALSE(d.LabelRed[2]);
    EXPECT_EQ(d.Org, 1);
    EXPECT_FALSE(d.OkEnabled);
}

TEST_F(DieSizeDialog, FocusNormalisesAndCommitsOnlyAChange)
{
    d.FocusIn(0);
    EXPECT_EQ(d.T[0].toStdString(), "0.000"); // an empty box shows 0 and stays red
    EXPECT_TRUE(d.LabelRed[0]);
    // SetText only changes the text and the red labels. The three decimals and the log line come
    // with FocusOut, when the text differs from what FocusIn left.
    d.SetText(0, "5");
    d.FocusOut(0);
    EXPECT_EQ(d.T[0].toStdString(), "5.000");
    d.FocusIn(0);
    d.FocusOut(0); // unchanged: nothing more logged
    // The height box logs under IDW.
    EXPECT_EQ(history(), QStringList({"IDW>InputDataWidth=5.000"}));
    EXPECT_FALSE(d.LabelRed[0]);
    EXPECT_FALSE(d.OkEnabled);
    d.SetText(1, "-5");
    EXPECT_FALSE(d.LabelRed[1]); // negative counts as present
    EXPECT_TRUE(d.OkEnabled);
    EXPECT_EQ(d.EnterReleased(0), 1);
    EXPECT_EQ(d.EnterReleased(1), 2);
}

TEST_F(DieSizeDialog, OkStoresSizeAndOriginAndAlwaysLogsTheCloseLine)
{
    d.SetText(0, "400");
    d.SetText(1, "600");
    d.ChooseOrigin(0);
    EXPECT_FALSE(s.Center);
    d.HandleDieSizeButton(0);
    // The state gets the box text as typed, "400" and not "400.000", because no focus change has
    // normalised it here.
    EXPECT_EQ(s.DieHeight.toStdString(), "400");
    EXPECT_EQ(s.DieWidth.toStdString(), "600");
    EXPECT_EQ(s.PinListDieHeight.toStdString(), "400");
    EXPECT_EQ(s.PinListDieWidth.toStdString(), "600");
    EXPECT_FALSE(s.Center);
    EXPECT_EQ(closed, 1);
    // OK leaves through the same close as Cancel, hence the last line. The sizes have no lines of
    // their own because these boxes never lost the focus.
    EXPECT_EQ(history(), QStringList({"IDO>InputDataOrigin=LLC", "IDOK>InputDataOK",
                                      "IDCANCEL>InputDataCancel"}));
    EXPECT_TRUE(view.calls.contains("DrawDieData"));
}

TEST_F(DieSizeDialog, OkWithAZeroSizeDoesNothing)
{
    d.SetText(0, "400");
    // The button handler is called directly, past the disabled OK button, so it has to refuse the
    // empty width itself.
    d.HandleDieSizeButton(0);
    EXPECT_TRUE(s.DieHeight.isEmpty());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(s.CommandHistory.empty());
}

TEST_F(DieSizeDialog, CancelRestoresTheOriginTheDialogOpenedWith)
{
    // The option shown at the start is Center (Org is 1) while the state still says false. Cancel
    // must go back to the state's value, not to the option shown.
    ASSERT_FALSE(s.Center);
    d.ChooseOrigin(0); // from Center to LLC
    d.ChooseOrigin(1);
    EXPECT_TRUE(s.Center); // a click applies the origin at once
    d.ChooseOrigin(1); // no change: no line
    d.HandleDieSizeButton(1);
    EXPECT_FALSE(s.Center);
    EXPECT_TRUE(view.calls.contains("UpdateMenus"));
    EXPECT_TRUE(s.DialogCancelled);
    EXPECT_EQ(history(), QStringList({"IDO>InputDataOrigin=LLC", "IDO>InputDataOrigin=Center",
                                      "IDCANCEL>InputDataCancel"}));
}

// Cancel takes back only what the dialog's own clicks did: an origin set elsewhere while it
// was open (the Options menu, the pin list's origin before the loader shows it) stays.
TEST_F(DieSizeDialog, CancelKeepsAnOriginTheDialogDidNotChoose)
{
    // Each row gives the state at load, an optional click, a later outside change and the value
    // expected after Cancel. In the last row Center is false at load, the click on LLC keeps it
    // false, then it is set to true outside: Cancel must leave true, although the dialog opened
    // with false.
    const struct {
        const char *name;
        bool atLoad;
        int click;     // -1: none
        bool elsewhere; // Center set outside the dialog after the click
        bool after;
    } cases[] = {
        {"no click, set to Center elsewhere", false, -1, true, true},
        {"no click, set to LLC elsewhere", true, -1, false, false},
        {"click LLC, then Center elsewhere", true, 0, true, true},
        {"click Center (no change), then LLC elsewhere", true, 1, false, false},
        {"click LLC from LLC, then Center elsewhere", false, 0, true, true},
    };
    for (const auto &c : cases) {
        // Center has to be set before Load, which takes it as the origin to return to. The same
        // controller serves all rows, so Load also has to drop what the row before left behind.
        s.Center = c.atLoad;
        d.Load();
        if (c.click >= 0)
            d.ChooseOrigin(c.click);
        s.Center = c.elsewhere;
        d.HandleDieSizeButton(1);
        EXPECT_EQ(s.Center, c.after) << c.name;
    }
}

TEST_F(DieSizeDialog, NoOriginKeepsOkDisabledUntilOneIsChosen)
{
    d.SetText(0, "1");
    d.SetText(1, "2");
    d.ClearOrigin();
    d.LabelRed[2] = true;
    // ClearOrigin and the label are set from outside, so the check is run by hand. ChooseOrigin
    // below needs no such call: it enables OK by itself.
    d.CheckDieSizeEntries();
    EXPECT_FALSE(d.OkEnabled);
    d.ChooseOrigin(1);
    EXPECT_TRUE(d.OkEnabled);
    d.HandleDieSizeButton(0);
    EXPECT_TRUE(s.Center);
}

TEST_F(DieSizeDialog, CaptionsAndToolTipsFromTheLanguageTables)
{
    // In each row the sixth field is the text to show, and the last is the key, made of the filled
    // fields before the text joined by dots.
    s.LabelTable = {{"INPUTDAT", "L", "0", "", "HEIGHT", "Die Height", "INPUTDAT.L.0.HEIGHT"},
                    {"INPUTDAT", "FORM", "CAPTION", "", "DIEDATA", "Die Data", "INPUTDAT.FORM.CAPTION.DIEDATA"},
                    {"INPUTDAT", "ORG", "1", "", "CENTER", "Die Center", "INPUTDAT.ORG.1.CENTER"}};
    s.ToolTipTable = {{"INPUTDAT", "L", "1", "", "WIDTH", "Die width", "INPUTDAT.L.1.WIDTH"},
                      {"INPUTDAT", "CMD", "0", "", "OK", "Apply", "INPUTDAT.CMD.0.OK"}};
    s.ToolTip = true;
    // SetUp loaded the dialog with empty tables, so the new texts arrive through Activate.
    d.Activate();
    EXPECT_EQ(d.LabelCaption[0].toStdString(), "Die Height");
    EXPECT_EQ(d.LabelCaption[1].toStdString(), "Width"); // no entry: the design caption stays
    EXPECT_EQ(d.OrgCaption[1].toStdString(), "Die Center");
    EXPECT_EQ(d.LabelTip[1].toStdString(), "Die width");
    EXPECT_EQ(d.BoxTip[1].toStdString(), "Die width");
    EXPECT_EQ(d.CmdTip[0].toStdString(), "Apply");
    s.ToolTip = false;
    d.Activate();
    EXPECT_TRUE(d.LabelTip[1].isEmpty());
    EXPECT_TRUE(d.CmdTip[0].isEmpty());
    EXPECT_EQ(d.BoxTip[1].toStdString(), "Die width"); // the value boxes keep theirs
}
