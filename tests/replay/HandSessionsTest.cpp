// Sessions with work done by hand in the die view and the windows: what the mouse did, its run
// log replays on a fresh start.

#include "support/HandWork.h"
#include "support/ReplayCheck.h"

#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "mainwin/ui/TessalineApp.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace tess;
using namespace tess::test;

namespace {

// A pin list of eight pads, listed out of side order.
ReplayDesign mixedPinList()
{
    return {QStringLiteral(TEST_DATA_DIR "/replay/side-order"), QString(), {}};
}

// A click on a pad's centre, after the hover that picks it (the mouse gives view places:
// picture units times the zoom).
void clickPad(TessalineApp &app, const QString &name)
{
    const int i = padIndex(app.state, name);
    ASSERT_GE(i, 0) << name.toStdString();
    const float x = app.state.Pads[size_t(i)].X * app.state.Zoom, y = app.state.Pads[size_t(i)].Y * app.state.Zoom;
    app.dieTools->MouseMove(kNoButton, 0, x, y);
    app.dieTools->MouseDown(kLeft, 0, x, y);
    app.dieTools->MouseUp(kLeft, 0, x, y);
}

// Auto Renumber by hand: the dialog's direction and "Select Pin #1", the pads put in side order
// as the entry does when the dialog closes, then the click on pin 1.
TEST(HandSessions, AutoRenumberByTheMouseReplays)
{
    for (const int direction : {0, 1}) {
        ReplayOptions o;
        o.byHand = [direction](TessalineApp &app) {
            RenumController &renum = app.controller.renum();
            renum.load();
            renum.OptClick(direction);
            renum.HandleAutoRenumberButton(0);
            ASSERT_EQ(app.state.EditMode, QStringLiteral("AutoRenumber"));
            GetEdges(app.state);
            clickPad(app, QStringLiteral("3"));
        };
        const ReplayResult r = checkReplay({QStringLiteral("FLPLA=%WORK%/Mixed.PinList")}, mixedPinList(), o);
        EXPECT_TRUE(r.passed) << "direction " << direction << "\n" << r.report().toStdString();
        EXPECT_TRUE(r.runLog.contains(QStringLiteral("RASP1>RenumberAutoPin1=3"))) << r.report().toStdString();
    }
}

// The sample's ground pads on tier 1 (round-ended bond pads turned along their wires), with
// Dynamic Snap as given.
QStringList tieredSample(bool dynamicSnap)
{
    QStringList lines;
    for (const char *line : {"FOTA=1 Yes", "FOTT=1 Ground", "FOTD=1 300", "FOPW=1 60", "FOPH=1 120", "FOPO=1 Angle",
                             "FOPE=1 Round", "AS", "ASN", "ASA=No", "ASM=(0:1) VSS", "ASAPPLY", "ASCANCEL", "WBPSA"})
        lines << QString::fromLatin1(line);
    lines << (dynamicSnap ? QStringLiteral("ODS=Yes") : QStringLiteral("ODS=No"));
    return lines;
}

} // namespace

// A bond pad dragged by the Edit Bond Pads tool, with Dynamic Snap off (turned along its new
// wire where it was dropped) and on (pulled onto its tier): its logged place replays to the
// same pad, corners and rounded ends included.
TEST(HandSessions, BondPadDraggedByTheMouseReplays)
{
    for (const bool snap : {false, true}) {
        ReplayOptions o;
        o.byHand = [](TessalineApp &app) {
            ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("T3")));
            app.controller.CommonCancel();
            app.state.EditMode = QStringLiteral("EditBondPads");
            const int i = padIndex(app.state, QStringLiteral("3"));
            ASSERT_GE(i, 0);
            const DiePad &p = app.state.Pads[size_t(i)];
            // Uneven distances: the place falls between the logged decimals.
            dragPicture(app, {p.WBPX, p.WBPY}, {p.WBPX + 137.3, p.WBPY - 41.7});
        };
        const ReplayResult r = checkReplay(tieredSample(snap), ReplayDesign::sample(), o);
        EXPECT_TRUE(r.passed) << "dynamic snap " << snap << "\n" << r.report().toStdString();
        EXPECT_GE(r.runLog.indexOf(QRegularExpression(QStringLiteral(R"(^WBPM>WireBondPadMove=3 \(-?\d+\.\d+:-?\d+\.\d+\)$)"))), 0)
            << r.report().toStdString();
    }
}

// A Shift band round the ground pads' bond pads on the wire-bond tab, then the block dragged,
// with Dynamic Snap off and on: the block move's logged distance replays to the same pads.
TEST(HandSessions, BondPadBlockDraggedByTheMouseReplays)
{
    for (const bool snap : {false, true}) {
        ReplayOptions o;
        o.byHand = [](TessalineApp &app) {
            ASSERT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("T3")));
            app.controller.CommonCancel();
            const ProgramState &s = app.state;
            const int first = padIndex(s, QStringLiteral("1")), third = padIndex(s, QStringLiteral("3"));
            ASSERT_GE(first, 0);
            ASSERT_GE(third, 0);
            const DiePad &a = s.Pads[size_t(first)], &b = s.Pads[size_t(third)];
            const float z = s.Zoom, shift = 1;
            const QPointF from(std::min(a.WBPX, b.WBPX) - 50, std::min(a.WBPY, b.WBPY) - 50);
            const QPointF to(std::max(a.WBPX, b.WBPX) + 50, std::max(a.WBPY, b.WBPY) + 50);
            app.dieTools->MouseDown(kLeft, shift, float(from.x()) * z, float(from.y()) * z);
            app.dieTools->MouseMove(kLeft, shift, float(to.x()) * z, float(to.y()) * z);
            app.dieTools->MouseUp(kLeft, shift, float(to.x()) * z, float(to.y()) * z);
            ASSERT_GE(app.dieTools->BlockPads.size(), 2u);
            const QPointF mid = (from + to) / 2;
            dragPicture(app, mid, mid + QPointF(-93.7, 58.1));
        };
        const ReplayResult r = checkReplay(tieredSample(snap), ReplayDesign::sample(), o);
        EXPECT_TRUE(r.passed) << "dynamic snap " << snap << "\n" << r.report().toStdString();
        EXPECT_GE(r.runLog.indexOf(QRegularExpression(QStringLiteral(R"(^BWBPM>BlockWBPMove=\(.*\) 1:.*3)"))), 0)
            << r.report().toStdString();
    }
}

// The sample's own die stacked on it, two of its pads on tier 1 with the ground pads, and pick
// and place on: a stacked-die bond pad picked with the mouse and placed before a base-die one.
TEST(HandSessions, StackedBondPadPickedAndPlacedByTheMouseReplays)
{
    QStringList session = tieredSample(false);
    session << QStringLiteral("FEKLDA=%WORK%/Second.kld") << QStringLiteral("T3") << QStringLiteral("SDE")
            << QStringLiteral("SDL=%WORK%/Second.kld") << QStringLiteral("WBPMT=1 SD1 SD2")
            << QStringLiteral("SDPNP=Yes");
    ReplayOptions o;
    o.byHand = [](TessalineApp &app) {
        const ProgramState &s = app.state;
        ASSERT_EQ(s.PickPlaceStep, 1);
        const auto click = [&app, &s](const QString &name) {
            const int i = padIndex(s, name);
            ASSERT_GE(i, 0) << name.toStdString();
            const float x = s.Pads[size_t(i)].WBPX * s.Zoom, y = s.Pads[size_t(i)].WBPY * s.Zoom;
            app.dieTools->MouseMove(kNoButton, 0, x, y);
            app.dieTools->MouseDown(kLeft, 0, x, y);
            app.dieTools->MouseUp(kLeft, 0, x, y);
        };
        click(QStringLiteral("SD2"));
        ASSERT_EQ(s.PickPlaceStep, 2);
        click(QStringLiteral("1"));
        EXPECT_EQ(s.PickPlaceStep, 1);
    };
    const ReplayResult r = checkReplay(session, ReplayDesign::sample(), o);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("SDX>StackDeviceExecute"))) << r.report().toStdString();
}

// Split-ring gaps dragged along their ring edges in the die view: the drop logs the editor's
// move lines (and the list selection they need), so the drag replays. The gaps are picked up by
// a press, follow the mouse with the button held, and are dropped by the next press, or by a
// cancel or the editor's closing while still picked up.
TEST(HandSessions, SplitRingGapsDraggedByTheMouseReplay)
{
    enum class Drop { Press, Cancel, CloseEditor };
    struct Case {
        const char *name;
        std::vector<int> picked; // the gaps selected (as the hover does, without the list's ticks)
        float dx, dy;            // the drag, user units
        Drop drop;
        QStringList logged;      // lines the run log holds
    };
    const Case cases[] = {
        {"one gap along the top", {0}, 125.5f, 40, Drop::Press, {"SREMR>SplitRingEditorMoveRight=125.5"}},
        {"one gap along the left", {1}, 10, -60.25f, Drop::Press, {"SREMU>SplitRingEditorMoveUp=60.25"}},
        // The top gap stops at the ring's end, the left one goes the whole way: each moves by
        // its own distance; both picked while only the last added one is ticked.
        {"two gaps, one stopped", {0, 1}, 1.0e6f, 75, Drop::Press,
         {"SRELS>SplitRingEditorSelectList=All", "SREMD>SplitRingEditorMoveDown=75"}},
        {"dropped by a cancel", {0}, -90, 0, Drop::Cancel, {"SREML>SplitRingEditorMoveLeft=90"}},
        {"dropped by closing the editor", {1}, 0, 33, Drop::CloseEditor, {"SREMD>SplitRingEditorMoveDown=33"}},
    };
    for (const Case &k : cases) {
        ReplayOptions o;
        o.byHand = [&k](TessalineApp &app) {
            ProgramState &s = app.state;
            ASSERT_EQ(s.SplitRings.size(), 2u);
            ASSERT_TRUE(app.controller.splitRing().visible);
            for (size_t i = 0; i < s.SplitRings.size(); ++i)
                s.SplitRings[i].Sel = std::find(k.picked.begin(), k.picked.end(), int(i)) != k.picked.end();
            const std::vector<float> before{s.SplitRings[0].Pos, s.SplitRings[1].Pos};
            const float x = 100 * s.Zoom, y = 100 * s.Zoom;
            app.dieTools->MouseDown(kLeft, 0, x, y);
            app.dieTools->MouseMove(kLeft, 0, x + k.dx * s.ScaleX * s.Zoom, y + k.dy * s.ScaleY * s.Zoom);
            app.dieTools->MouseUp(kLeft, 0, x + k.dx * s.ScaleX * s.Zoom, y + k.dy * s.ScaleY * s.Zoom);
            for (int i : k.picked)
                EXPECT_NE(s.SplitRings[size_t(i)].Pos, before[size_t(i)]) << k.name << " gap " << i;
            if (k.drop == Drop::Press) {
                app.dieTools->MouseDown(kLeft, 0, x, y);
                app.dieTools->MouseUp(kLeft, 0, x, y);
            } else if (k.drop == Drop::Cancel) {
                app.controller.CommonCancel();
            } else {
                app.controller.splitRing().close(true);
            }
            EXPECT_EQ(s.SplitRingMove, k.drop == Drop::CloseEditor ? s.SplitRingMove : 0) << k.name;
        };
        const QStringList session{QStringLiteral("FOTA=2 Yes"), QStringLiteral("FOTST=2 Ring"),
                                  QStringLiteral("FOTD=2 300"), QStringLiteral("SRE"),
                                  QStringLiteral("SREA=2:T:50"), QStringLiteral("SREA=2:L:50")};
        const ReplayResult r = checkReplay(session, ReplayDesign::sample(), o);
        EXPECT_TRUE(r.passed) << k.name << "\n" << r.report().toStdString();
        // The distances as the mouse made them, to a few decimals (the view's places are floats).
        for (const QString &line : k.logged) {
            const QString head = line.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
            const double want = line.section(QLatin1Char('='), 1).toDouble();
            bool found = false;
            for (const QString &logged : r.runLog) {
                if (!logged.startsWith(head))
                    continue;
                bool number = false;
                const double got = logged.mid(head.size()).toDouble(&number);
                found = found || (number ? std::abs(got - want) < 0.01 : logged == line);
            }
            EXPECT_TRUE(found) << k.name << ": " << line.toStdString() << "\n" << r.report().toStdString();
        }
    }
}

// The split-ring editor's step box holding the focus while a text is typed into it: the move
// buttons and a drag's drop log the step that text gives, as the replay reads it ("1e2" moves by
// 100, letters or an empty box by 0), and the drop gives the box its text back. Leaving the box
// then logs only a text the lines did not give (12.06 shown as 12.060).
TEST(HandSessions, SplitRingStepBeingTypedReplays)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"1e2", {}}, {"abc", {}}, {"", {}}, {"12.06", {"SRES>SplitRingEditorStep=12.060"}}};
    for (const auto &[typed, leaving] : cases) {
        ReplayOptions o;
        o.byHand = [typed = typed, leaving = leaving](TessalineApp &app) {
            ProgramState &s = app.state;
            SplitRingController &ring = app.controller.splitRing();
            ASSERT_EQ(s.SplitRings.size(), 2u);
            ring.FocusIn(1);
            ring.Stp = QString::fromLatin1(typed); // as the box hands over its edits
            ring.HandleSplitRingButton(4);         // the ticked left gap down
            s.SplitRings[0].Sel = true;
            s.SplitRings[1].Sel = false;
            const float x = 100 * s.Zoom, y = 100 * s.Zoom, dx = 40 * s.ScaleX * s.Zoom;
            app.dieTools->MouseDown(kLeft, 0, x, y);
            app.dieTools->MouseMove(kLeft, 0, x + dx, y);
            app.dieTools->MouseUp(kLeft, 0, x + dx, y);
            app.dieTools->MouseDown(kLeft, 0, x, y);
            app.dieTools->MouseUp(kLeft, 0, x, y);
            EXPECT_EQ(ring.Stp, QString::fromLatin1(typed));
            ring.HandleSplitRingButton(1); // the top gap, ticked by the drop, left
            const size_t lines = s.CommandHistory.size();
            ring.Stp = QString::fromLatin1(typed); // the box's text, handed back as it loses the focus
            ring.FocusOut(1);
            QStringList logged;
            for (size_t i = lines; i < s.CommandHistory.size(); ++i)
                logged << s.CommandHistory[i].Command;
            EXPECT_EQ(logged, leaving) << typed;
        };
        const QStringList session{QStringLiteral("FOTA=2 Yes"), QStringLiteral("FOTST=2 Ring"),
                                  QStringLiteral("FOTD=2 300"), QStringLiteral("SRE"),
                                  QStringLiteral("SREA=2:T:50"), QStringLiteral("SREA=2:L:50")};
        const ReplayResult r = checkReplay(session, ReplayDesign::sample(), o);
        EXPECT_TRUE(r.passed) << typed << "\n" << r.report().toStdString();
    }
}

// Split pressed with a count of one on a split pad joins it back: it logs the join, so the
// replay joins it too, and the pad stays chosen. (The pad move first gives the pads their
// sides, which a split needs.)
TEST(HandSessions, SplitOfOneSegmentJoinsAndReplays)
{
    ReplayOptions o;
    o.byHand = [](TessalineApp &app) {
        SplitJoinController &d = app.controller.splitJoin();
        ASSERT_EQ(padIndex(app.state, QStringLiteral("224")), -1);
        d.SegmentCount = QStringLiteral("1");
        d.HandleSplitJoinButton(0);
        const int i = padIndex(app.state, QStringLiteral("224"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(app.state.Pads[size_t(i)].Selected, QStringLiteral("Y"));
        EXPECT_EQ(padIndex(app.state, QStringLiteral("224b")), -1);
    };
    const ReplayResult r = checkReplay({QStringLiteral("DPX=132 -2466.200"), QStringLiteral("SJCBP=224"),
                                        QStringLiteral("SJS=224 3")},
                                       ReplayDesign::sample(), o);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("SJJ>SplitJoinJoin=\"224a\""))) << r.report().toStdString();
}

// A pad chosen with the mouse in the Split and Join list is marked, and a later line acts on
// the marks: the choice logs its line, so the replay marks the same pad.
TEST(HandSessions, SplitJoinPadChosenByTheMouseReplays)
{
    ReplayOptions o;
    o.byHand = [](TessalineApp &app) {
        SplitJoinController &d = app.controller.splitJoin();
        ASSERT_TRUE(d.visible);
        const int entry = int(d.PinLst.indexOf(QStringLiteral("224")));
        ASSERT_GE(entry, 0);
        d.ListClick(entry);
        EXPECT_EQ(app.state.Pads[size_t(padIndex(app.state, QStringLiteral("224")))].Selected, QStringLiteral("Y"));
        EXPECT_TRUE(app.interpreter.ExecuteCommand(QStringLiteral("BSEBS=BAPPLY")));
    };
    const ReplayResult r = checkReplay({QStringLiteral("SJ")}, ReplayDesign::sample(), o);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.runLog.contains(QStringLiteral("SJCBP>SplitJoinCBP=224"))) << r.report().toStdString();
}

// File > Load > Net List over the sample, the file chosen in the dialog: the window's load
// clears the design first and then shows the Target view, whose first component's pins become
// the pads. Its run log replays both, not only the net list it read; a first component whose
// name holds a blank and a colon is logged whole.
TEST(HandSessions, NetListLoadedFromTheMenuReplays)
{
    struct Case {
        const char *file, *component;
    };
    for (const Case &c : {Case{"Chip328.wrl", "U1"}, Case{"Odd.wrl", "\"U 1:A\""}}) {
        SCOPED_TRACE(c.file);
        ReplayDesign design = ReplayDesign::sample();
        design.alsoCopied << QStringLiteral(TEST_DATA_DIR "/replay/odd-net-list");
        ReplayOptions o;
        o.shrink = false;
        o.byHand = [&c](TessalineApp &app) {
            // The check runs the program in the folder that holds the work folder.
            const QString net = QDir::current().filePath(QStringLiteral("work/") + QLatin1String(c.file));
            ASSERT_FALSE(app.state.Pads.empty());
            const size_t before = app.state.CommandHistory.size();
            app.prompter.scripted().files = {net};
            ASSERT_TRUE(app.controller.MenuClick(QStringLiteral("DoLoadNetList")));
            EXPECT_EQ(app.state.NetListTab.View, 4);
            QStringList logged;
            for (size_t i = before; i < app.state.CommandHistory.size(); ++i)
                logged << app.state.CommandHistory[i].Command;
            const QStringList lines{QStringLiteral("FN>FileNew"), QStringLiteral("FLNL>FileLoadNetList=") + net,
                                    QStringLiteral("PROPCOMP>PropertiesComponent=") + QLatin1String(c.component)};
            EXPECT_EQ(logged.join(QLatin1Char('\n')).toStdString(), lines.join(QLatin1Char('\n')).toStdString());
        };
        const ReplayResult r =
            checkReplay({QStringLiteral("FOTA=1 Yes"), QStringLiteral("FOTD=1 300")}, design, o);
        EXPECT_TRUE(r.passed) << r.report().toStdString();
        // The die went with the New: only the KLD export has nothing to write, in both runs.
        EXPECT_EQ(r.sessionFailures, QStringList{QStringLiteral("FEKLDA=%WORK%/Replay.kld")}) << r.report().toStdString();
    }
}
