// The stacked device editor's commands replay the editor: the lines they log run again to the
// same design.
#include "commands/CommandFixture.h"
#include "editors/StackedController.h"

#include <array>
#include <vector>

using namespace tess;

namespace {

// Adds a StackedController to the shared command fixture, so a test types command lines through
// run() and reads the result from state, editor and history(). Each test starts with three base
// pads named 1, 2 and 3 and a KLD file on disk, but with no stacked die: a test has to run SDL
// before a line that needs one.
class StackedCommands : public test::CommandFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below build on what the base fixture
        // provides.
        CommandFixture::SetUp();
        // The context gets a pointer to the member itself, so the commands and the test's own
        // checks work on the same editor.
        interp.context().provide<StackedController>(&editor);
        // Ten drawing units to one typed unit: the outline of 10000 below matches the die size of
        // 1000, and a typed move of 5 shifts a pad by 50.
        state.ScaleX = state.ScaleY = 10;
        state.DieOutlineSX = 0;
        state.DieOutlineSY = 0;
        state.DieOutlineEX = 10000;
        state.DieOutlineEY = 10000;
        state.DieWidth = state.DieHeight = "1000";
        // The tests type bare names such as "second" and "joins" and expect them to resolve to
        // files in this folder.
        state.WorkFolder = dir.path() + "/";
        for (const char *name : {"1", "2", "3"}) {
            DiePad p;
            p.PadName = name;
            p.Edge = "T";
            p.Tier = "0";
            state.Pads.push_back(p);
        }
        // The two CBP records become the pads that the tests address as SD1 and SD2. After a load
        // they follow the three base pads, at indices 3 and 4.
        writeFile("second.kld", "KLD_PART_NAME B2\r\nCompL 200\r\nCompW 300\r\n"
                                "CBP 1 500 500 M1 20 20 N1 T R\r\nCBP 2 520 500 M1 20 20 N2 T R\r\n");
    }

    // Gives the place of the first pad with this name in state.Pads, or -1 if there is none, so a
    // test can check the order of the pads after a move.
    int padIndex(const QString &name) const
    {
        for (size_t i = 0; i < state.Pads.size(); ++i)
            if (state.Pads[i].PadName == name)
                return int(i);
        return -1;
    }

    // Base class members are constructed before this one, so state, prompter and view already
    // exist when the editor is built from them.
    StackedController editor{Services{state, prompter, view}};
};

} // namespace

// Checks both forms of a command: one that carries its step, and a bare one that takes the step
// set last. The bare SDML therefore undoes the move of 5, and SDCW turns by the 90 set with SDS.
TEST_F(StackedCommands, LoadMoveTurnAndStepReplay)
{
    ASSERT_TRUE(run("SDL>StackDeviceLoadKLDFile=second"));
    EXPECT_EQ(state.SD_FileName, dir.filePath("second.kld"));
    // The editor keeps the name as typed, while the logged line holds the full path.
    EXPECT_EQ(editor.FilePath0, "second");
    ASSERT_EQ(state.Pads.size(), 5u);
    const float x0 = state.Pads[3].X;

    ASSERT_TRUE(run("SDMR>StackDeviceMoveRight=5"));
    EXPECT_FLOAT_EQ(state.Pads[3].X, x0 + 50);
    EXPECT_EQ(editor.Stp, "5.000");
    ASSERT_TRUE(run("SDML"));
    EXPECT_FLOAT_EQ(state.Pads[3].X, x0);
    ASSERT_TRUE(run("SDS>StackDeviceStep=90"));
    ASSERT_TRUE(run("SDCW"));
    EXPECT_FLOAT_EQ(state.SD_Rotation, 90);
    ASSERT_TRUE(run("SDMC"));
    EXPECT_FALSE(run("SDS>StackDeviceStep=abc"));
    EXPECT_FALSE(run("SDL>StackDeviceLoadKLDFile=missing"));

    // The two refused lines leave no trace here. SDMC adds four lines: the turn back, the move
    // down, the move left and its own.
    EXPECT_EQ(history(), (QStringList{
                             "SDL>StackDeviceLoadKLDFile=" + dir.filePath("second.kld"),
                             "SDMR>StackDeviceMoveRight=5.000",
                             "SDML>StackDeviceMoveLeft=5.000",
                             "SDS>StackDeviceStep=90.000",
                             "SDCW>StackDeviceRotateCW=90.000",
                             "SDCCW>StackDeviceRotateCCW=0",
                             "SDMD>StackDeviceMoveDown=0",
                             "SDML>StackDeviceMoveLeft=0",
                             "SDMC>StackDeviceMoveCenter",
                         }));
}

// A centre logs the turn and the moves it presses, rounded as a typed step is; replayed, those
// lines put the die where the centre did, and the centre's own line after them moves nothing.
TEST_F(StackedCommands, ACentreReplaysToTheDieItCentred)
{
    // An outline whose middle is no round number of microns from the die's.
    state.DieOutlineEX = 10003.37f;
    // Half of 9996.71 is 4998.355, which at scale 10 is 499.8355: one decimal more than a step of
    // three decimals can hold, so rounding comes into play.
    state.DieOutlineEY = 9996.71f;
    struct Case {
        const char *name;
        QStringList before; // what moves the die off the centre
    };
    // In the far case, 10000822 times 10 is about 100 million, where neighbouring float values lie
    // 8 apart, so coordinates lose their low digits on the way out and back.
    const Case cases[] = {
        {"near", {"SDS=9.5", "SDML"}},
        {"far", {"SDS=10000822", "SDMR", "SDMU"}},
        {"centred twice", {"SDMC"}},
    };
    // Collects the corners and box origin of the stacked pads in the order of state.Pads. The
    // comparison below is exact, without a tolerance, and also fails if the number of pads
    // differs.
    const auto stackedPads = [&] {
        std::vector<std::array<float, 6>> out;
        for (const DiePad &p : state.Pads)
            if (p.SDPad)
                out.push_back({p.X1, p.Y1, p.X2, p.Y2, p.SDBoxX1, p.SDBoxY1});
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run("SDL=second.kld"));
        // Drops the load line, so that the log holds just the lines to replay on a freshly loaded
        // die.
        state.CommandHistory.clear();
        for (const QString &line : c.before)
            ASSERT_TRUE(run(line));
        ASSERT_TRUE(run("SDMC"));
        const QStringList logged = history();
        // Guards the index size() - 4 below, which is where the four lines of the last centre
        // begin.
        ASSERT_GE(logged.size(), 4);
        EXPECT_EQ(logged.last(), "SDMC>StackDeviceMoveCenter");
        EXPECT_EQ(logged[logged.size() - 4], "SDCCW>StackDeviceRotateCCW=0");
        const auto centred = stackedPads();
        const std::array<float, 4> outline{state.SD_DDSX, state.SD_DDSY, state.SD_DDEX, state.SD_DDEY};

        ASSERT_TRUE(run("SDL=second.kld"));
        for (const QString &line : logged)
            ASSERT_TRUE(run(line)) << line.toStdString();
        EXPECT_EQ(stackedPads(), centred);
        EXPECT_EQ((std::array<float, 4>{state.SD_DDSX, state.SD_DDSY, state.SD_DDEX, state.SD_DDEY}), outline);
    }
}

// A step typed under one precision and pressed under another moves by the text the press logs,
// in the precision of the press, which is what that line does when it is replayed.
TEST_F(StackedCommands, AStepFromAnEarlierPrecisionMovesAsItsLineReplays)
{
    struct Case {
        const char *name;
        const char *set;   // run under the precision 0.000
        const char *press; // run under the precision 0.0
        const char *logged;
    };
    // In the last case the step 0.06 becomes 0.1 when pressed under one decimal. Moving by 0.06
    // but logging 0.1 would make the replay land elsewhere.
    const Case cases[] = {
        {"turn after a move", "SDMDL=193.751", "SDCW", "SDCW>StackDeviceRotateCW=193.8"},
        {"move after a step", "SDS=46.809800", "SDML", "SDML>StackDeviceMoveLeft=46.8"},
        {"move after a move", "SDMU=0.06", "SDMUR", "SDMUR>StackDeviceMoveUpRight=0.1"},
    };
    // Takes the rotation, the outline's start and the pad positions together, so a turn and a move
    // are both caught by one comparison.
    const auto geometry = [&] {
        std::vector<float> out{state.SD_Rotation, state.SD_DDSX, state.SD_DDSY};
        for (const DiePad &p : state.Pads)
            if (p.SDPad)
                out.insert(out.end(), {p.X, p.Y, p.SDX, p.SDY, p.SDCornerX1, p.SDCornerY1});
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state.DiePrecision = "0.000";
        ASSERT_TRUE(run("SDL=second.kld"));
        state.CommandHistory.clear();
        ASSERT_TRUE(run(c.set));
        state.DiePrecision = "0.0";
        ASSERT_TRUE(run(c.press));
        const QStringList logged = history();
        ASSERT_EQ(logged.size(), 2);
        EXPECT_EQ(logged[1], c.logged);
        const auto made = geometry();

        // Each logged line is replayed under the precision it was first run in; the log must then
        // come out the same as well as the geometry.
        state.DiePrecision = "0.000";
        ASSERT_TRUE(run("SDL=second.kld"));
        state.CommandHistory.clear();
        ASSERT_TRUE(run(logged[0]));
        state.DiePrecision = "0.0";
        ASSERT_TRUE(run(logged[1]));
        EXPECT_EQ(history(), logged);
        EXPECT_EQ(geometry(), made);
    }
}

// Follows two stitches, SD1 to 2 and SD2 to 3. SDMS moves the base end of the first from 2 to 1,
// and SDDS removes the second, which leaves SD1 to 1 for the file round trip.
TEST_F(StackedCommands, StitchesByNameMoveAndDelete)
{
    ASSERT_TRUE(run("SDL=second.kld"));
    state.CommandHistory.clear();
    ASSERT_TRUE(run("SDSTCH>StackDeviceStitch=2:SD1")); // base pad first: stored stacked first
    ASSERT_TRUE(run("SDSTCH=SD2 3"));
    EXPECT_FALSE(run("SDSTCH=SD1 SD2")); // one die
    EXPECT_FALSE(run("SDSTCH=SD1 99"));  // no such pad
    ASSERT_EQ(state.Stitches.size(), 2u);
    EXPECT_EQ(state.Stitches[0].Name1, "SD1");
    EXPECT_EQ(state.Stitches[0].Name2, "2");

    EXPECT_FALSE(run("SDMS=SD1 1")); // a stacked-die end onto a base pad
    ASSERT_TRUE(run("SDMS=2 1"));
    EXPECT_EQ(state.Stitches[0].Name2, "1");
    // Pad 1 is by now the base end of a stitch, yet that does not select it for deletion.
    EXPECT_FALSE(run("SDDS=1")); // names no stitch by its stacked-die end
    ASSERT_TRUE(run("SDDS=SD2"));
    ASSERT_EQ(state.Stitches.size(), 1u);

    // Saved and read back by name; SDLSF needs the file to exist.
    ASSERT_TRUE(run("SDSSF=joins"));
    // Emptied so that the stitch found after SDLSF can only have come from the file.
    state.Stitches.clear();
    EXPECT_FALSE(run("SDLSF=nothing"));
    ASSERT_TRUE(run("SDLSF=joins"));
    ASSERT_EQ(state.Stitches.size(), 1u);
    EXPECT_EQ(state.Stitches[0].Name1, "SD1");
    EXPECT_EQ(state.Stitches[0].Name2, "1");
    const QString file = dir.filePath("joins.stch");
    EXPECT_EQ(history(), (QStringList{"SDSTCH>StackDeviceStitch=SD1:2", "SDSTCH>StackDeviceStitch=SD2:3",
                                      "SDMS>StackDeviceMoveStitch=2:1", "SDDS>StackDeviceDeleteStitch=SD2",
                                      "SDSSF>StackDeviceSaveStitchFile=" + file,
                                      "SDLSF>StackDeviceLoadStitchFile=" + file}));
}

TEST_F(StackedCommands, AStitchFileLoadsOnlyTheStitchesTheStitchCommandTakes)
{
    ASSERT_TRUE(run("SDL=second.kld"));
    state.CommandHistory.clear();
    QByteArray text = "* Stitch File odd.stch\r\nPad SD1 to 2\r\nPad 1 to 3\r\nPad SD1 to 42\r\n";
    for (int k = 0; k < 1000; ++k)
        text += "Pad 2 to SD1\r\n";
    const QString file = writeFile("odd.stch", text);
    ASSERT_TRUE(run("SDLSF=odd"));
    ASSERT_EQ(state.Stitches.size(), 1u);
    EXPECT_EQ(state.Stitches[0].Name1, "SD1");
    EXPECT_EQ(state.Stitches[0].Name2, "2");
    EXPECT_EQ(history(), QStringList{"SDLSF>StackDeviceLoadStitchFile=" + file});
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("Lines 3, 4 were skipped")) << prompter.messages()[0].toStdString();
    EXPECT_TRUE(prompter.messages()[0].contains("1000 repeated stitches were loaded once"));
}

// Runs SDX in both modes: with pick and place on it moves a pad within the order, and after SDP2P
// it stitches the two ticked pads.
TEST_F(StackedCommands, PickAndPlaceAndStitchFromTheLists)
{
    ASSERT_TRUE(run("SDL=second.kld"));
    for (DiePad &p : state.Pads)
        p.Tier = "0";
    state.CommandHistory.clear();

    ASSERT_TRUE(run("SDPNP>StackDevicePickAndPlace=Yes"));
    EXPECT_EQ(editor.PnPtxt, "Select Soruce Bond Pad");
    EXPECT_EQ(editor.Pins[0].size(), 2u);
    // The second list has as many entries as there are pads, three base and two stacked; in stitch
    // mode below it shrinks to the three base pads.
    EXPECT_EQ(editor.Pins[1].size(), 5u);
    EXPECT_FALSE(run("SDX")); // nothing ticked
    ASSERT_TRUE(run("SDIA"));
    ASSERT_TRUE(run("SDSL1>StackedDevicesSelectList1=SD2"));
    ASSERT_TRUE(run("SDSL2>StackedDevicesSelectList2=1"));
    ASSERT_TRUE(run("SDX"));
    // The order goes from 1, 2, 3, SD1, SD2 to 1, SD2, 2, 3, SD1.
    EXPECT_EQ(padIndex("SD2"), 1); // right after pad 1
    EXPECT_EQ(state.Pads[1].Placed, "Y");
    EXPECT_FALSE(state.Pads[1].PlaceBefore);
    EXPECT_EQ(state.TopPads.size(), 5u);

    ASSERT_TRUE(run("SDP2P"));
    EXPECT_FALSE(editor.PandP);
    EXPECT_EQ(editor.Pins[0].size(), 2u); // stacked
    EXPECT_EQ(editor.Pins[1].size(), 3u); // base
    ASSERT_TRUE(run("SDSL1=SD1"));
    ASSERT_TRUE(run("SDSL2=3"));
    ASSERT_TRUE(run("SDX"));
    ASSERT_EQ(state.Stitches.size(), 1u);
    EXPECT_EQ(state.Stitches[0].Name1, "SD1");
    EXPECT_EQ(state.Stitches[0].Name2, "3");
    EXPECT_FALSE(run("SDX")); // the lists were unticked

    // SDP2P was typed bare but is logged with its value, and the two refused SDX lines are absent.
    EXPECT_EQ(history(), (QStringList{"SDPNP>StackDevicePickAndPlace=Yes", "SDIA>StackDeviceInsertAfter",
                                      "SDSL1>StackedDevicesSelectList1=SD2", "SDSL2>StackedDevicesSelectList2=1",
                                      "SDX>StackDeviceExecute", "SDP2P>StackDeviceStetchPad2Pad=Yes",
                                      "SDSL1>StackedDevicesSelectList1=SD1", "SDSL2>StackedDevicesSelectList2=3",
                                      "SDX>StackDeviceExecute"}));
}
