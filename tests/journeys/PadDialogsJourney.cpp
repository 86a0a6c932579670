#include "support/JourneyDriver.h"

#include <QLineEdit>
#include <QTest>
#include <QPushButton>

#include <cmath>

namespace tess::test {
namespace {

using PadDialogsJourney = Journey;

// Selects the named pads in the die view by a band drawn around their die pads (or their bond
// pads), with Shift (adds them) or Ctrl (toggles them).
void band(JourneyDriver &d, const QStringList &pads, Qt::KeyboardModifier held = Qt::ShiftModifier,
          JourneyDriver::PadEnd end = JourneyDriver::PadEnd::Die)
{
    QRect r;
    for (const QString &p : pads) {
        const QPoint at = d.padPixel(p, end);
        r = r.isNull() ? QRect(at, at) : r.united(QRect(at, at));
    }
    d.drag(d.mainWindow().dieView(), r.topLeft() - QPoint(3, 2), r.bottomRight() + QPoint(3, 2), Qt::LeftButton, held);
}

QStringList selectedPads(JourneyDriver &d)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    return names;
}

int padIndex(JourneyDriver &d, const QString &name)
{
    for (size_t i = 0; i < d.state().Pads.size(); ++i)
        if (d.state().Pads[i].PadName == name)
            return int(i);
    ADD_FAILURE() << "no pad " << name.toStdString();
    return 0;
}

const DiePad &pad(JourneyDriver &d, const QString &name)
{
    return d.state().Pads[size_t(padIndex(d, name))];
}

// A list as the person reads it, for the messages.
std::string S(const QStringList &list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

// The Quick Edit list as it shows once the window, brought forward, took the selection (its
// activation refills it; a busy display reports the activation late).
QStringList listedOnceActive(JourneyDriver &d, QWidget *qe, const QStringList &expected)
{
    d.click(qe, "Pin List");
    (void)JourneyDriver::eventually([&] { return d.items(qe) == expected; });
    return d.items(qe);
}

bool bold(QWidget *w, JourneyDriver &d, const QString &caption)
{
    return d.find(w, caption)->font().bold();
}

// Esc in the main window (after a click into its command box): the common cancel, which
// clears the pad selection.
void escInMainWindow(JourneyDriver &d)
{
    d.click(nullptr, "Tcmd");
    // The key goes where the focus is once the main window is active again.
    (void)JourneyDriver::eventually([&d] { return d.commandBox()->hasFocus(); });
    d.key(d.commandBox(), Qt::Key_Escape);
    EXPECT_TRUE(selectedPads(d).isEmpty()) << "Esc in the main window clears the selection";
}

// Two active tiers, the ground pads on the first and the I/O power pads on the second, their
// bond pads snapped: typed into the command box as a designer with a script at hand would.
void twoTiers(JourneyDriver &d)
{
    for (const char *line : {"FOTA=1 Yes", "FOTST=1 Ring", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOTA=2 Yes",
                             "FOTST=2 Ring", "FOTD=2 600", "FOPW=2 60", "FOPH=2 120", "AS", "ASN", "ASA=No",
                             "ASM=(0:1) VSS", "ASM=(0:2) V33", "ASAPPLY", "ASCANCEL", "WBPSA"})
        d.command(QString::fromLatin1(line));
}

// Quick Edit goes back to its remembered place after every button and each time it becomes
// active, over the main window on a display without a window manager: the person drags it off
// again before clicking into the main window.
TEST_F(PadDialogsJourney, QuickEditRetypesRetiersAndSwapsPadsAndRefusesASwapAcrossSides)
{
    d.start();
    twoTiers(d);
    d.clickTab(nullptr, "Die");
    band(d, {"5", "7"});
    ASSERT_EQ(S(selectedPads(d)), S({"5", "6", "7"}));
    d.menu({"Tools", "Quick Edit"});
    QWidget *qe = d.window("Quick Edit");
    EXPECT_EQ(S(d.items(qe)), S({"5", "6", "7"}));
    // On the die tab only the types can change.
    EXPECT_FALSE(d.enabled(qe, "T"));
    EXPECT_FALSE(d.enabled(qe, "2"));
    EXPECT_FALSE(d.enabled(qe, "Swap Position"));
    d.click(qe, "PWR");
    for (const char *p : {"5", "6", "7"})
        EXPECT_EQ(pad(d, p).Typ, "Power") << p;
    d.clickItem(qe, "6");
    EXPECT_TRUE(bold(qe, d, "PWR"));
    EXPECT_FALSE(bold(qe, d, "GND"));
    // Esc in this window cancels nothing: the pads stay selected and the window open.
    d.key(qe, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("Quick Edit"));
    EXPECT_EQ(S(selectedPads(d)), S({"5", "6", "7"}));

    // On the wire-bond tab: the ground bond pads of pads 1 to 5 go to the second tier. Coming
    // back to the window (its activation) shows the new selection and the tab's buttons.
    d.clickTab(nullptr, "Wire Bond");
    band(d, {"1", "5"}, Qt::ShiftModifier, JourneyDriver::PadEnd::Bond);
    ASSERT_EQ(S(listedOnceActive(d, qe, {"1", "3", "5"})), S({"1", "3", "5"}));
    const float tier1X = pad(d, "1").WBPX;
    d.click(qe, "2");
    for (const char *p : {"1", "3", "5"})
        EXPECT_EQ(pad(d, p).Tier, "1") << p;
    EXPECT_LT(pad(d, "1").WBPX, tier1X); // further out on the left
    EXPECT_FALSE(d.enabled(qe, "Swap Position")); // three pads listed

    // A left pad and a top pad: the swap is refused with its message and nothing moves.
    escInMainWindow(d);
    EXPECT_TRUE(selectedPads(d).isEmpty());
    QString top;
    for (const DiePad &p : d.state().Pads)
        if (p.Edge == "T" && p.Tier == "0")
            top = p.PadName;
    ASSERT_FALSE(top.isEmpty());
    band(d, {"8"}, Qt::ShiftModifier, JourneyDriver::PadEnd::Bond);
    band(d, {top}, Qt::ControlModifier, JourneyDriver::PadEnd::Bond);
    ASSERT_EQ(S(listedOnceActive(d, qe, {"8", top})), S({"8", top}));
    const std::vector<DiePad> before = d.state().Pads;
    d.answerMessage("Both pins must be on the same edge. Try again.");
    d.click(qe, "Swap Position");
    EXPECT_EQ(d.state().Pads[size_t(padIndex(d, "8"))].WBPY, before[size_t(padIndex(d, "8"))].WBPY);
    EXPECT_EQ(padIndex(d, "8"), 7);

    // Two ground pads of the left side swap their places and bond pads.
    escInMainWindow(d);
    QString next;
    for (size_t i = size_t(padIndex(d, "8")) + 1; i < d.state().Pads.size() && next.isEmpty(); ++i)
        if (d.state().Pads[i].Tier == "0")
            next = d.state().Pads[i].PadName;
    band(d, {"8"}, Qt::ShiftModifier, JourneyDriver::PadEnd::Bond);
    band(d, {next}, Qt::ControlModifier, JourneyDriver::PadEnd::Bond);
    ASSERT_EQ(S(listedOnceActive(d, qe, {"8", next})), S({"8", next}));
    const int at8 = padIndex(d, "8"), atNext = padIndex(d, next);
    const float y8 = pad(d, "8").WBPY, yNext = pad(d, next).WBPY;
    d.click(qe, "Swap Position");
    EXPECT_EQ(d.state().Pads[size_t(at8)].PadName, next);
    EXPECT_EQ(d.state().Pads[size_t(atNext)].PadName, "8");
    EXPECT_EQ(pad(d, "8").WBPY, yNext);
    EXPECT_EQ(pad(d, next).WBPY, y8);
    d.screenshot(qe, "quick-edit");
    d.screenshot(&d.mainWindow(), "swapped");

    d.closeWindow(qe);
    EXPECT_FALSE(d.isShown("Quick Edit"));
    EXPECT_EQ(d.runLog().last(), "QECANCEL>QuickEditCancel");
    d.finishAndReplay();
}

// A gap ticked with Space is chosen as one ticked with the mouse: the die view marks it, the
// choice is logged, and Remove takes it, on replay too.
TEST_F(PadDialogsJourney, SplitRingEditorTakesAGapTickedWithSpace)
{
    d.start();
    twoTiers(d);
    d.menu({"Add-ons", "Advanced Tools", "Split Ring Editor"});
    QWidget *sre = d.window("Split Ring Editor");
    d.click(sre, "Tir1");
    d.click(sre, "Left");
    d.click(sre, "Add");
    d.click(sre, "Top");
    d.click(sre, "Add");
    const auto &rings = d.state().SplitRings;
    ASSERT_EQ(rings.size(), 2u);
    d.key(sre, Qt::Key_Escape); // no gap ticked
    const QStringList lines = d.items(sre, "SplitLst");
    d.clickItem(sre, lines[0], "SplitLst"); // beside its box: the line is current, nothing ticked
    EXPECT_TRUE(d.checkedItems(sre, "SplitLst").isEmpty());
    d.keys(d.find(sre, "SplitLst"), " ");
    EXPECT_EQ(S(d.checkedItems(sre, "SplitLst")), S({lines[0]}));
    EXPECT_TRUE(rings[0].Sel);
    EXPECT_FALSE(rings[1].Sel);
    EXPECT_EQ(d.runLog().last(), "SRELS>SplitRingEditorSelectList=Y 1");
    d.click(sre, "Remove");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].Edge, "T");
    d.finishAndReplay();
}

TEST_F(PadDialogsJourney, SplitRingEditorAddsMovesAndRemovesGapsThatStayOnTheirSide)
{
    d.start();
    twoTiers(d);
    d.menu({"Add-ons", "Advanced Tools", "Split Ring Editor"});
    QWidget *sre = d.window("Split Ring Editor");
    // The two active ring tiers can take a gap, the lower one chosen; the others cannot.
    EXPECT_TRUE(d.checked(sre, "Tir0"));
    EXPECT_TRUE(d.enabled(sre, "Tir1"));
    EXPECT_FALSE(d.enabled(sre, "Tir2"));
    EXPECT_FALSE(d.enabled(sre, "Tir3"));

    d.click(sre, "Tir1");
    d.click(sre, "Left");
    d.type(sre, "SRGap", "25", Qt::Key_Tab);
    d.click(sre, "Add");
    const auto &rings = d.state().SplitRings;
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].Tier, 1);
    EXPECT_EQ(rings[0].Edge, "L");
    EXPECT_EQ(rings[0].Gap, 25.0f);
    ASSERT_EQ(d.items(sre, "SplitLst").size(), 1);
    EXPECT_TRUE(d.items(sre, "SplitLst")[0].startsWith("Tier=2 Edge=L Gap=25.000  Y=")) << S(d.items(sre, "SplitLst"));
    EXPECT_EQ(d.checkedItems(sre, "SplitLst").size(), 1);
    const float middle = rings[0].Pos;

    d.type(sre, "Stp", "400", Qt::Key_Tab);
    d.click(sre, "Cmd2"); // up
    EXPECT_FLOAT_EQ(rings[0].Pos, middle - d.state().ScaleY * 400);
    // A gap never leaves its side: moves up stop where the gap meets the ring's top line.
    const Tier &tier = d.state().Tiers[1];
    const float top = tier.RingY1 + 25.0f / 2 * d.state().ScaleY;
    for (int i = 0; i < 12; ++i)
        d.click(sre, "Cmd2");
    EXPECT_FLOAT_EQ(rings[0].Pos, top);
    d.click(sre, "Cmd1"); // left moves the top and bottom gaps only
    EXPECT_FLOAT_EQ(rings[0].Pos, top);
    d.click(sre, "Cmd5"); // centre
    EXPECT_FLOAT_EQ(rings[0].Pos, middle);

    // A second gap, on the top side: only it is ticked.
    d.click(sre, "Top");
    d.click(sre, "Add");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[1].Edge, "T");
    const QStringList lines = d.items(sre, "SplitLst");
    EXPECT_EQ(S(d.checkedItems(sre, "SplitLst")), S({lines[1]}));
    // Esc unticks and unselects every gap and leaves the window open.
    d.key(sre, Qt::Key_Escape);
    EXPECT_TRUE(d.checkedItems(sre, "SplitLst").isEmpty());
    EXPECT_FALSE(rings[0].Sel || rings[1].Sel);
    EXPECT_TRUE(d.isShown("Split Ring Editor"));

    // The first gap ticked and removed.
    d.checkItem(sre, lines[0], "SplitLst");
    EXPECT_TRUE(rings[0].Sel);
    d.click(sre, "Remove");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].Edge, "T");
    EXPECT_EQ(S(d.items(sre, "SplitLst")), S({lines[1]}));
    d.screenshot(sre, "split-ring-editor");
    d.screenshot(&d.mainWindow(), "gap");

    d.closeWindow(sre);
    EXPECT_FALSE(d.isShown("Split Ring Editor"));
    EXPECT_EQ(d.runLog().last(), "SRECANCEL>SplitRingEditorCancel");
    d.finishAndReplay();
}

// A gap dragged along its side with the mouse in the die view: the release ends the drag and
// logs the editor's own lines (the step, then the move by that step), so the gap is where the
// drag left it in the replay too, with nothing pressed after the drag; the step box gets back
// the step it held.
TEST_F(PadDialogsJourney, SplitRingGapDraggedWithTheMouseReplays)
{
    d.start();
    twoTiers(d);
    d.menu({"Add-ons", "Advanced Tools", "Split Ring Editor"});
    QWidget *sre = d.window("Split Ring Editor");
    d.moveWindow(sre);
    d.type(sre, "SRGap", "150", Qt::Key_Tab);
    d.click(sre, "Add");
    const auto &rings = d.state().SplitRings;
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(rings[0].Edge, "T");
    d.menu({"View", "Zoom All"});
    const QString step = d.text(sre, "Stp");

    const float before = rings[0].Pos;
    const QPoint at = d.picturePixel((rings[0].BoxX1 + rings[0].BoxX2) / 2, (rings[0].BoxY1 + rings[0].BoxY2) / 2);
    d.drag(at, at + QPoint(30, 0));
    EXPECT_GT(rings[0].Pos, before);

    const QStringList log = d.runLog();
    ASSERT_GE(log.size(), 3);
    const QString distance = log[log.size() - 3].section(QLatin1Char('='), 1);
    EXPECT_TRUE(log[log.size() - 3].startsWith("SRES>SplitRingEditorStep=")) << S(log.mid(log.size() - 3));
    EXPECT_EQ(log[log.size() - 2], "SREMR>SplitRingEditorMoveRight=" + distance) << S(log.mid(log.size() - 3));
    EXPECT_EQ(log.last(), "SRES>SplitRingEditorStep=" + step) << S(log.mid(log.size() - 3));
    // The gap moved by what the line says.
    EXPECT_FLOAT_EQ(rings[0].Pos, before + d.state().ScaleX * distance.toFloat());
    EXPECT_EQ(d.text(sre, "Stp"), step);
    d.screenshot(&d.mainWindow(), "gap-dragged");
    d.finishAndReplay();
}

TEST_F(PadDialogsJourney, SplitAndJoinCutsAPadIntoSegmentsAndJoinsThemBack)
{
    d.start();
    twoTiers(d);
    d.menu({"Tools", "Split / Join"});
    QWidget *sj = d.window("CBP Split and Join");
    const size_t padCount = d.state().Pads.size();

    // Pad 3 (ground, on the first tier) in three segments sharing one bond pad.
    d.choose(sj, "PinLst", "3");
    EXPECT_EQ(d.text(sj, "SegmentCount"), "1");
    EXPECT_EQ(S(selectedPads(d)), S({"3"}));
    EXPECT_TRUE(d.enabled(sj, "Merge SBPs"));
    d.type(sj, "SegmentCount", "3", Qt::Key_Tab);
    d.click(sj, "Merge SBPs");
    d.click(sj, "Split");
    ASSERT_EQ(d.state().Pads.size(), padCount + 2);
    const int at = padIndex(d, "3a");
    EXPECT_EQ(d.state().Pads[size_t(at + 1)].PadName, "3b");
    EXPECT_EQ(d.state().Pads[size_t(at + 2)].PadName, "3c");
    for (const char *p : {"3a", "3b", "3c"}) {
        EXPECT_TRUE(pad(d, p).MergeSBP) << p;
        EXPECT_EQ(pad(d, p).WBPY, pad(d, "3b").WBPY) << p; // one shared bond pad
    }
    EXPECT_EQ(S(selectedPads(d)), S({"3a", "3b", "3c"}));
    EXPECT_EQ(d.text(sj, "SegmentCount"), "3");

    // A count of one splits nothing: pad 5 stays whole.
    d.choose(sj, "PinLst", "5");
    d.type(sj, "SegmentCount", "0", Qt::Key_Tab);
    EXPECT_EQ(d.text(sj, "SegmentCount"), "1"); // below one counts as one
    d.click(sj, "Split");
    EXPECT_EQ(d.state().Pads.size(), padCount + 2);
    EXPECT_EQ(padIndex(d, "5"), at + 4);
    // Join on a pad that is no segment changes nothing either.
    d.click(sj, "Join");
    EXPECT_EQ(d.state().Pads.size(), padCount + 2);

    // Esc is not this window's: the choice stays.
    d.key(sj, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("CBP Split and Join"));
    EXPECT_EQ(S(selectedPads(d)), S({"5"}));

    // The segments of pad 3 joined back: one pad 3 over their whole extent.
    const float top = pad(d, "3a").Y1, bottom = pad(d, "3c").Y2;
    d.choose(sj, "PinLst", "3b");
    EXPECT_EQ(d.text(sj, "SegmentCount"), "3");
    d.click(sj, "Join");
    ASSERT_EQ(d.state().Pads.size(), padCount);
    EXPECT_EQ(padIndex(d, "3"), at);
    EXPECT_EQ(pad(d, "3").Y1, top);
    EXPECT_EQ(pad(d, "3").Y2, bottom);
    EXPECT_FALSE(pad(d, "3").MergeSBP);
    d.screenshot(sj, "split-join");

    d.closeWindow(sj);
    EXPECT_FALSE(d.isShown("CBP Split and Join"));
    EXPECT_TRUE(selectedPads(d).isEmpty());
    EXPECT_EQ(d.runLog().last(), "SJCANCEL>SplitJoinCancel");
    d.finishAndReplay();
}

TEST_F(PadDialogsJourney, StepAndRepeatAppendsShiftedCopiesOfAPickedPad)
{
    d.start();
    d.clickTab(nullptr, "Die");
    d.answerMessage("Select Source Die Pad");
    d.menu({"Tools", "Step and Repeat"});
    d.mouseMove(d.padPixel("10"));
    d.mouseClick(d.padPixel("10"));
    QWidget *sr = d.window("Step and Repeat");
    EXPECT_EQ(d.text(sr, "Pad No."), QString::number(padIndex(d, "10") + 1));
    EXPECT_EQ(d.text(sr, "X Offset"), "0.000");
    const size_t padCount = d.state().Pads.size();
    const DiePad source = pad(d, "10");

    // No steps: Apply makes nothing.
    d.click(sr, "Apply");
    EXPECT_EQ(d.state().Pads.size(), padCount);
    // A count below one is refused in the box, so the session's log still replays.
    d.onDialog("the message on a count below one", [&](QWidget *dlg) {
        EXPECT_TRUE(JourneyDriver::dialogText(dlg).contains("The number of steps must be at least 1."));
        d.screenshot(dlg, "steps-below-one");
        d.click(dlg, "OK");
    });
    d.type(sr, "Steps", "-3", Qt::Key_Tab);
    d.expectDialogsAnswered();
    EXPECT_EQ(d.text(sr, "Steps"), "0");
    EXPECT_FALSE(d.runLog().join('\n').contains("SRS>")) << d.runLog().join('\n').toStdString();

    d.type(sr, "X Offset", "150");
    d.type(sr, "Y Offset", "-75");
    d.type(sr, "Steps", "2.4", Qt::Key_Tab);
    EXPECT_EQ(d.text(sr, "Steps"), "2");
    EXPECT_EQ(d.text(sr, "X Offset"), "150.000");
    d.click(sr, "Apply");
    ASSERT_EQ(d.state().Pads.size(), padCount + 2);
    for (int k = 1; k <= 2; ++k) {
        const DiePad &copy = d.state().Pads[padCount + size_t(k) - 1];
        EXPECT_EQ(copy.PadName, QString::number(padCount + size_t(k)));
        EXPECT_FLOAT_EQ(copy.X, source.X + 150 * k * d.state().ScaleX);
        EXPECT_FLOAT_EQ(copy.Y, source.Y + 75 * k * d.state().ScaleY); // down the screen
    }
    // Esc cancels the die view's tool; the window stays with its values.
    d.key(sr, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("Step and Repeat"));
    EXPECT_EQ(d.text(sr, "Steps"), "2");
    d.screenshot(sr, "step-and-repeat");
    d.screenshot(&d.mainWindow(), "copies");

    // OK makes the copies once more and closes.
    d.click(sr, "OK");
    EXPECT_FALSE(d.isShown("Step and Repeat"));
    EXPECT_EQ(d.state().Pads.size(), padCount + 4);
    EXPECT_TRUE(selectedPads(d).isEmpty());
    const QStringList log = d.runLog();
    // OK's line comes before the close's, so that a replay makes the copies before it closes.
    EXPECT_EQ(S(log.mid(log.size() - 2)), S({"SROK>StepRepOK", "SRCANCEL>StepRepCancel"}));

    // Picked again and closed by its close box: the tool ends, nothing is copied.
    d.answerMessage("Select Source Die Pad");
    d.menu({"Tools", "Step and Repeat"});
    d.mouseMove(d.padPixel("11"));
    d.mouseClick(d.padPixel("11"));
    sr = d.window("Step and Repeat");
    d.closeWindow(sr);
    EXPECT_FALSE(d.isShown("Step and Repeat"));
    EXPECT_EQ(d.state().Pads.size(), padCount + 4);
    EXPECT_TRUE(d.state().EditMode.isEmpty());
    d.finishAndReplay();
}

// A precision chosen from the Options menu while a Step and Repeat box holds the focus: the
// boxes show their values in it at once, and leaving the focused box is no edit.
TEST_F(PadDialogsJourney, StepAndRepeatBoxesFollowThePrecision)
{
    d.start();
    d.clickTab(nullptr, "Die");
    d.menu({"Options", "Precision", "0.000"});
    d.answerMessage("Select Source Die Pad");
    d.menu({"Tools", "Step and Repeat"});
    d.mouseMove(d.padPixel("10"));
    d.mouseClick(d.padPixel("10"));
    QWidget *sr = d.window("Step and Repeat");
    d.type(sr, "X Offset", "212.06", Qt::Key_Tab);
    EXPECT_EQ(d.text(sr, "X Offset"), "212.060");
    d.type(sr, "Y Offset", "", Qt::Key_unknown); // the focus stays in the box
    const QStringList before = d.runLog();
    d.menu({"Options", "Precision", "0.0"});
    EXPECT_EQ(d.text(sr, "X Offset"), "212.1");
    d.clickWidget(d.find(sr, "Y Offset")); // back to the box, which the menu left the keyboard of
    d.key(d.find(sr, "Y Offset"), Qt::Key_Tab);
    EXPECT_EQ(d.text(sr, "Y Offset"), "0.0");
    EXPECT_EQ(d.runLog().mid(before.size()), QStringList{"OP>OptionPrecision=0.0"});
    d.type(sr, "Steps", "1", Qt::Key_Tab);
    const size_t padCount = d.state().Pads.size();
    d.click(sr, "OK");
    EXPECT_EQ(d.state().Pads.size(), padCount + 1);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
