#include "support/JourneyDriver.h"

#include <QFile>
#include <QLineEdit>

namespace tess::test {
namespace {

using EditorsJourney = Journey;

const QString kData = QStringLiteral(TEST_DATA_DIR "/editors/");

std::string S(const QStringList &list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

QStringList stackedPads(JourneyDriver &d)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (p.SDPad)
            names << p.PadName;
    return names;
}

// A second die from another design's KLD file: loaded, moved, turned and centred with the
// buttons and the arrow keys, one of its pads stitched to a base-die pad from the two lists; a
// file with a short pad row is refused and leaves the loaded die as it was.
TEST_F(EditorsJourney, StackedDeviceEditorLoadsMovesTurnsAndStitchesASecondDie)
{
    d.start();
    d.menu({"Add-ons", "Advanced Tools", "Stacked Device Editor"});
    QWidget *sde = d.window("Stacked Device Editor");
    EXPECT_TRUE(d.text(sde, "FilePath0").isEmpty());
    EXPECT_FALSE(d.enabled(sde, "Save Stitch File ..."));

    d.answerFile(kData + "stack.kld");
    d.click(sde, "Browse ...");
    EXPECT_EQ(d.text(sde, "FilePath0"), "stack.kld");
    EXPECT_EQ(S(stackedPads(d)), S({"SD1", "SD2", "SD3"}));
    const ProgramState &s = d.state();
    const float left = s.SD_DDSX;

    // The step in microns for the moves, in degrees for the turns.
    d.type(sde, "Stp", "50");
    EXPECT_EQ(d.text(sde, "Stp"), "50.000");
    d.click(sde, "Cmd3"); // right
    EXPECT_FLOAT_EQ(s.SD_DDSX, left + 50 * s.ScaleX);
    d.key(d.find(sde, "T"), Qt::Key_Right); // the key box takes the arrows after a button
    EXPECT_FLOAT_EQ(s.SD_DDSX, left + 100 * s.ScaleX);
    d.type(sde, "Stp", "90");
    d.click(sde, "Cmd13"); // turn clockwise
    EXPECT_EQ(std::abs(s.SD_Rotation), 90.0f);
    d.click(sde, "Cmd5"); // centre
    EXPECT_FLOAT_EQ(s.SD_DDSX, left);

    // A file whose pad row is short is refused; the loaded die stays.
    d.answerFile(kData + "short-row.kld");
    d.answerMessage("is a pad row with too few words; the stacked die was not loaded.");
    d.click(sde, "Browse ...");
    EXPECT_EQ(S(stackedPads(d)), S({"SD1", "SD2", "SD3"}));
    EXPECT_TRUE(s.SD_FileName.endsWith("stack.kld"));

    // Stitching: a stacked pad and a base-die pad picked in the lists, then Stitch.
    d.click(sde, "Stitch Pad to Pad");
    EXPECT_TRUE(d.checked(sde, "Stitch Pad to Pad"));
    EXPECT_EQ(S(d.items(sde, "Pins0")), S({"SD1", "SD2", "SD3"}));
    EXPECT_EQ(d.items(sde, "Pins1").size(), 328);
    d.clickItem(sde, "SD2", "Pins0");
    d.clickItem(sde, "7", "Pins1");
    d.click(sde, "Stitch");
    ASSERT_EQ(s.Stitches.size(), 1u);
    EXPECT_EQ(s.Stitches[0].Name1, "SD2");
    EXPECT_EQ(s.Stitches[0].Name2, "7");
    EXPECT_TRUE(d.enabled(sde, "Save Stitch File ..."));
    d.screenshot(sde, "stacked-device-editor");
    d.screenshot(&d.mainWindow(), "stacked-die");

    // Esc ends the stitching and leaves the window open.
    d.key(sde, Qt::Key_Escape);
    EXPECT_FALSE(d.checked(sde, "Stitch Pad to Pad"));
    EXPECT_FALSE(d.enabled(sde, "Save Stitch File ..."));
    EXPECT_TRUE(d.isShown("Stacked Device Editor"));

    d.closeWindow(sde);
    EXPECT_FALSE(d.isShown("Stacked Device Editor"));
    EXPECT_EQ(d.runLog().last(), "SDCANCEL>StackdeviceCancel");
    d.finishAndReplay();
}

// A line of the pin lists reached by the arrow keys is picked as a click picks it: it is the
// line ticked and the one stitched, and its pick is logged so that the replay stitches it too.
// Space ticks nothing the editor does not hold.
TEST_F(EditorsJourney, StackedDeviceEditorStitchesThePinsTheKeysGoTo)
{
    d.start();
    d.menu({"Add-ons", "Advanced Tools", "Stacked Device Editor"});
    QWidget *sde = d.window("Stacked Device Editor");
    d.answerFile(kData + "stack.kld");
    d.click(sde, "Browse ...");
    d.click(sde, "Stitch Pad to Pad");
    d.clickItem(sde, "SD2", "Pins0");
    d.key(d.find(sde, "Pins0"), Qt::Key_Down);
    EXPECT_EQ(S(d.selectedItems(sde, "Pins0")), "SD3");
    EXPECT_EQ(S(d.checkedItems(sde, "Pins0")), "SD3");
    d.keys(d.find(sde, "Pins0"), " ");
    EXPECT_EQ(S(d.checkedItems(sde, "Pins0")), "SD3");
    d.clickItem(sde, "7", "Pins1");
    d.key(d.find(sde, "Pins1"), Qt::Key_Down);
    const QStringList base = d.selectedItems(sde, "Pins1");
    ASSERT_EQ(base.size(), 1);
    EXPECT_NE(base.first(), "7");
    EXPECT_EQ(S(d.checkedItems(sde, "Pins1")), S(base));
    d.click(sde, "Stitch");
    ASSERT_EQ(d.state().Stitches.size(), 1u);
    EXPECT_EQ(d.state().Stitches[0].Name1, "SD3");
    EXPECT_EQ(d.state().Stitches[0].Name2, base.first());
    EXPECT_TRUE(d.runLog().contains("SDSL1>StackedDevicesSelectList1=SD3")) << S(d.runLog());
    d.finishAndReplay();
}

// The Stacked Device Editor with the stacked die loaded and one pad stitched to the base die.
QWidget *oneStitch(JourneyDriver &d)
{
    d.start();
    d.menu({"Add-ons", "Advanced Tools", "Stacked Device Editor"});
    QWidget *sde = d.window("Stacked Device Editor");
    d.answerFile(kData + "stack.kld");
    d.click(sde, "Browse ...");
    d.click(sde, "Stitch Pad to Pad");
    d.clickItem(sde, "SD2", "Pins0");
    d.clickItem(sde, "7", "Pins1");
    d.click(sde, "Stitch");
    return sde;
}

// A stitch file saved by a name typed without its extension gets the one of the dialog's
// filter, as the command's name does: the window and its replay write the same file, which Load
// Stitch File lists.
TEST_F(EditorsJourney, StitchFileSavedByANameWithoutItsExtensionGetsIt)
{
    QWidget *sde = oneStitch(d);
    ASSERT_EQ(d.state().Stitches.size(), 1u);

    d.answerFile(d.work("board"));
    d.click(sde, "Save Stitch File ...");
    EXPECT_TRUE(QFile::exists(d.work("board.stch")));
    EXPECT_FALSE(QFile::exists(d.work("board")));
    EXPECT_EQ(d.runLog().last(), "SDSSF>StackDeviceSaveStitchFile=" + d.work("board.stch"));
    d.finishAndReplay();
}

// A stitch file saved under a name with another extension keeps it, and the line logged names
// that very file: its replay writes the same file.
TEST_F(EditorsJourney, StitchFileSavedByANameWithAnotherExtensionReplaysToThatFile)
{
    QWidget *sde = oneStitch(d);
    ASSERT_EQ(d.state().Stitches.size(), 1u);

    d.answerFile(d.work("board.v2"));
    d.click(sde, "Save Stitch File ...");
    EXPECT_TRUE(QFile::exists(d.work("board.v2")));
    EXPECT_FALSE(QFile::exists(d.work("board.v2.stch")));
    EXPECT_EQ(d.runLog().last(), "SDSSF>StackDeviceSaveStitchFile=\"" + d.work("board.v2") + "\" Exact");
    d.compareAfterReplay({QStringLiteral("board.v2")});
    d.finishAndReplay();
}

// Two active tiers, the ground pads on the first and the I/O power pads on the second, their
// bond pads snapped: typed into the command box.
void twoTiers(JourneyDriver &d)
{
    for (const char *line : {"FOTA=1 Yes", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOTA=2 Yes", "FOTD=2 600",
                             "FOPW=2 60", "FOPH=2 120", "AS", "ASN", "ASA=No", "ASM=(0:1) VSS", "ASM=(0:2) V33",
                             "ASAPPLY", "ASCANCEL", "WBPSA"})
        d.command(QString::fromLatin1(line));
}

QStringList tierPads(JourneyDriver &d, const QString &tier)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (p.Tier == tier)
            names << p.PadName;
    return names;
}

QStringList selectedPads(JourneyDriver &d)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    return names;
}

// The substrate bond pads of the first tier get a wire-end offset: the tier's pads chosen by
// the tier box and Select All, the offset typed and applied, then put to use; an offset larger
// than the pad is held so that the wire stays on it; Esc empties the boxes and the choice.
TEST_F(EditorsJourney, BondSiteEditorMovesTheWireEndsOfATiersBondPads)
{
    d.start();
    twoTiers(d);
    d.menu({"Add-ons", "Advanced Tools", "Bond Site Editor"});
    QWidget *bse = d.window("Bond Site Editor");
    const QStringList ground = tierPads(d, "0");
    ASSERT_FALSE(ground.isEmpty());

    d.click(bse, "Chk2"); // tier 1
    d.click(bse, "Cmd0"); // Select All of the checked tiers
    EXPECT_EQ(selectedPads(d), ground);
    EXPECT_EQ(d.checkedItems(bse, "PL").size(), ground.size());

    d.type(bse, "Dat0", "10", Qt::Key_Tab);
    d.type(bse, "Dat1", "-15", Qt::Key_Tab);
    d.click(bse, "Apply SBP");
    const DiePad &first = d.state().Pads[size_t(d.items(bse, "PL").indexOf(d.checkedItems(bse, "PL").first()))];
    EXPECT_EQ(first.SBPOffsetX, 10.0f);
    EXPECT_EQ(first.SBPOffsetY, -15.0f);
    // Pressing Apply with the mouse puts the offsets to use.
    EXPECT_TRUE(d.checked(bse, "Chk0"));
    EXPECT_TRUE(first.SBPUseOffset);
    d.click(bse, "Chk0"); // Use Offset off, applied at once: the wires end on the centres again
    EXPECT_FALSE(first.SBPUseOffset);
    d.click(bse, "Chk0");
    EXPECT_TRUE(first.SBPUseOffset);
    d.screenshot(bse, "bond-site-editor");

    // An offset beyond the bond pad's half length is held within the pad.
    d.type(bse, "Dat1", "500", Qt::Key_Tab);
    d.click(bse, "Apply SBP");
    EXPECT_GT(first.SBPOffsetY, 0.0f);
    EXPECT_LT(first.SBPOffsetY, 60.0f);
    EXPECT_EQ(first.SBPOffsetX, 10.0f);

    // Esc: no pad chosen, the boxes and the use box emptied, the window open.
    d.key(bse, Qt::Key_Escape);
    EXPECT_TRUE(selectedPads(d).isEmpty());
    EXPECT_TRUE(d.text(bse, "Dat0").isEmpty());
    EXPECT_FALSE(d.checked(bse, "Chk0"));
    EXPECT_TRUE(d.isShown("Bond Site Editor"));
    EXPECT_TRUE(first.SBPUseOffset); // the pads keep what was applied

    d.closeWindow(bse);
    EXPECT_FALSE(d.isShown("Bond Site Editor"));
    EXPECT_EQ(d.runLog().last(), "BSECANCEL>BondSiteEditorCancel");
    d.finishAndReplay();
}

// A precision chosen from the Options menu while a box of the editor holds the focus: every box
// shows its value in it, and leaving the box afterwards is no edit and logs nothing.
TEST_F(EditorsJourney, BondSiteEditorBoxesFollowThePrecision)
{
    d.start();
    d.menu({"Options", "Precision", "0.000"});
    d.menu({"Add-ons", "Advanced Tools", "Bond Site Editor"});
    QWidget *bse = d.window("Bond Site Editor");
    d.type(bse, "Dat0", "12.34", Qt::Key_Tab);
    EXPECT_EQ(d.text(bse, "Dat0"), "12.340");
    d.type(bse, "Dat2", "", Qt::Key_unknown); // the focus stays in the box
    const QStringList before = d.runLog();
    d.menu({"Options", "Precision", "0.0"});
    EXPECT_EQ(d.text(bse, "Dat0"), "12.3");
    d.clickWidget(d.find(bse, "Dat2")); // back to the box, which the menu left the keyboard of
    d.key(d.find(bse, "Dat2"), Qt::Key_Tab);
    EXPECT_EQ(d.text(bse, "Dat2"), "0.0");
    EXPECT_EQ(d.runLog().mid(before.size()), QStringList{"OP>OptionPrecision=0.0"});
    d.screenshot(bse, "precision");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
