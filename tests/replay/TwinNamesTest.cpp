// Names with small letters beside their twins spelt in capitals (pads a1 and A1, nets vdd_a and
// VDD_A, components r7 and R7, stacked-die pads SDa1 and SDA1): what a window does to one of
// them is logged so that its replay finds that very name, not its twin.

#include "support/HandWork.h"
#include "support/ReplayCheck.h"

#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "editors/StackedController.h"
#include "mainwin/ui/TessalineApp.h"
#include "paddialogs/QedController.h"
#include "properties/PropController.h"
#include "tiers/AssignController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointF>

#include <algorithm>
#include <functional>

using namespace tess;
using namespace tess::test;

namespace {

// A project of eight pads on a die picture, with the net list of components r7 and R7 beside it.
ReplayDesign twinDesign()
{
    return {QStringLiteral(TEST_DATA_DIR "/replay/twin-names"), QStringLiteral("Twins.prj"),
            {QStringLiteral(TEST_DATA_DIR "/replay/picture")}};
}

// Marks exactly the pads of these names, spelt as given.
void selectPads(TessalineApp &app, const QStringList &names)
{
    for (DiePad &p : app.state.Pads)
        p.Selected = names.contains(p.PadName) ? QStringLiteral("Y") : QString();
}

void run(TessalineApp &app, const char *line)
{
    ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
}

// The Tier Assignment window on the key option, with the entries of these names selected in
// the unassigned list and moved to tier 1 as its arrow button does, then applied.
void assignByWindow(TessalineApp &app, int option, const QStringList &names)
{
    AssignController &a = app.controller.assign();
    a.load();
    a.Opt = option;
    a.HandleTierKeyOption(option);
    a.OptMouseUp(option);
    int selected = 0;
    for (AssignEntry &e : a.Lst[0]) {
        e.selected = names.contains(e.text);
        selected += e.selected ? 1 : 0;
    }
    ASSERT_GT(selected, 0);
    ASSERT_GT(a.CleanLst(0, 1), 0);
    run(app, "ASAPPLY");
    run(app, "ASCANCEL");
}

const QStringList kProject{};
// The net list of components r7 and R7 (pins of their own), R7 the current one.
const QStringList kTwinParts{QStringLiteral("FLNL=%WORK%/TwinParts.wrl"), QStringLiteral("PROPCOMP=R7")};
// Tier 1 on, the window open, Auto off.
const QStringList kTiers{QStringLiteral("FOTA=1 Yes"), QStringLiteral("FOTD=1 200"), QStringLiteral("FOPW=1 40"),
                         QStringLiteral("FOPH=1 80"), QStringLiteral("AS"), QStringLiteral("ASA=No")};
// The design's own KLD file loaded as its stacked die: stacked-die pads SDa1 and SDA1.
const QStringList kStacked{QStringLiteral("FEKLDA=%WORK%/Twins.kld"), QStringLiteral("SDE"),
                           QStringLiteral("SDL=%WORK%/Twins.kld"), QStringLiteral("SDP2P=Yes")};

// Tier 1 given to a1 and its twin A1 (by the commands), bond pads snapped.
const QStringList kBondPads{QStringLiteral("FOTA=1 Yes"), QStringLiteral("FOTD=1 200"), QStringLiteral("FOPW=1 40"),
                            QStringLiteral("FOPH=1 80"), QStringLiteral("AS"), QStringLiteral("ASP"), QStringLiteral("ASA=No"),
                            QStringLiteral("ASM=(0:1) \"a1\":A1"), QStringLiteral("ASAPPLY"),
                            QStringLiteral("ASCANCEL"), QStringLiteral("WBPSA")};

struct Row {
    const char *family, *window;
    QStringList session;
    std::function<void(TessalineApp &)> byHand;
    QStringList logged; // lines the window action logs, in order
    bool dieGone = false; // a File > New on the way: the KLD export has no die to write
};

std::vector<Row> rows()
{
    return {
        {"component", "main window's component box", kTwinParts,
         [](TessalineApp &app) {
             app.state.NetListTab.PartsText = QStringLiteral("r7");
             ASSERT_TRUE(bool(app.controller.actions.selectComponent));
             app.controller.actions.selectComponent();
         },
         {QStringLiteral("PROPCOMP>PropertiesComponent=\"r7\"")}},
        {"component", "Properties window's component box", kTwinParts,
         [](TessalineApp &app) {
             PropController &p = app.controller.prop();
             p.load();
             p.Combo1_Click(QStringLiteral("r7"));
         },
         {QStringLiteral("PROPCOMP>PropertiesComponent=\"r7\"")}},
        {"component", "File > Load > Net List (its first component)", kProject,
         [](TessalineApp &app) {
             app.prompter.scripted().files = {QDir::current().filePath(QStringLiteral("work/TwinParts.wrl"))};
             ASSERT_TRUE(app.controller.MenuClick(QStringLiteral("DoLoadNetList")));
         },
         {QStringLiteral("FN>FileNew"), QStringLiteral("PROPCOMP>PropertiesComponent=\"r7\"")},
         true},
        {"component", "Tier Assignment's component box", kTwinParts,
         [](TessalineApp &app) {
             AssignController &a = app.controller.assign();
             a.load();
             a.PartsText = QStringLiteral("r7");
             a.SelectTierComponent();
         },
         {QStringLiteral("ASPN>AssignPartName=\"r7\"")}},
        {"pad", "Delete of the selected pad", kProject,
         [](TessalineApp &app) {
             selectPads(app, {QStringLiteral("a1")});
             app.dieTools->DeleteSelectedPads();
         },
         {QStringLiteral("DPD>DiePadDelete=\"a1\"")}},
        {"pad", "Delete of two selected pads", kProject,
         [](TessalineApp &app) {
             selectPads(app, {QStringLiteral("a1"), QStringLiteral("b2")});
             app.dieTools->DeleteSelectedPads();
         },
         {QStringLiteral("BDPD>BlockDiePadDelete=\"a1\":\"b2\"")}},
        {"pad", "a selected block dragged on the die tab", kProject,
         [](TessalineApp &app) {
             run(app, "T2");
             app.controller.CommonCancel();
             selectPads(app, {QStringLiteral("a1")});
             app.dieTools->TakeSelectionAsBlock();
             ASSERT_EQ(app.dieTools->BlockPads.size(), 1u);
             const DiePad &a = app.state.Pads[size_t(padIndex(app.state, QStringLiteral("a1")))];
             const QPointF at(a.X, a.Y);
             dragPicture(app, at, at + QPointF(93.7, -58.1));
         },
         {QStringLiteral("BDPM>BlockDiePadMove=("), QStringLiteral(") \"a1\"")}},
        {"pad", "a bond pad dragged by Edit Bond Pads", kBondPads,
         [](TessalineApp &app) {
             run(app, "T3");
             app.controller.CommonCancel();
             app.state.EditMode = QStringLiteral("EditBondPads");
             const int i = padIndex(app.state, QStringLiteral("a1"));
             ASSERT_GE(i, 0);
             const DiePad &p = app.state.Pads[size_t(i)];
             dragPicture(app, {p.WBPX, p.WBPY}, {p.WBPX + 37.3, p.WBPY - 41.7});
         },
         {QStringLiteral("WBPM>WireBondPadMove=\"a1\" (")}},
        {"pad", "Properties window's net box", kProject,
         [](TessalineApp &app) {
             PropController &p = app.controller.prop();
             p.load();
             const int pad = padIndex(app.state, QStringLiteral("a1"));
             ASSERT_GE(pad, 0);
             ASSERT_TRUE(p.commitPadBox(pad, 2, QStringLiteral("sig")));
         },
         {QStringLiteral("DPN>DiePadNet=a1:sig")}},
        {"pad", "Quick Edit's Swap Pins", kProject,
         [](TessalineApp &app) {
             selectPads(app, {QStringLiteral("a1"), QStringLiteral("b2")});
             QedController &q = app.controller.qed();
             q.load();
             q.show(true);
             ASSERT_EQ(q.PL.size(), 2);
             q.ClickButton(12);
         },
         {QStringLiteral("QESP>QuickEditSwapPins=\"a1\":\"b2\"")}},
        {"tier assignment entry", "Tier Assignment by pad", kTiers,
         [](TessalineApp &app) { assignByWindow(app, 0, {QStringLiteral("a1"), QStringLiteral("b2")}); },
         {QStringLiteral("ASM>AssignMove=(0:1) \"a1\":\"b2\"")}},
        {"net", "Tier Assignment by net", kTiers,
         [](TessalineApp &app) { assignByWindow(app, 2, {QStringLiteral("vdd_a")}); },
         {QStringLiteral("ASM>AssignMove=(0:1) \"vdd_a\"")}},
        {"stacked-die pad", "Stacked Device Editor's lists", kStacked,
         [](TessalineApp &app) {
             StackedController &c = app.controller.stacked();
             ASSERT_TRUE(c.TickPin(0, QStringLiteral("SDa1")));
             ASSERT_TRUE(c.TickPin(1, QStringLiteral("b2")));
             c.PlacePickedPads();
             run(app, "SDCANCEL");
         },
         {QStringLiteral("SDSL1>StackedDevicesSelectList1=\"SDa1\""),
          QStringLiteral("SDSL2>StackedDevicesSelectList2=\"b2\"")}},
    };
}

// One table: window action, logged line, replay, same project.
TEST(TwinNames, WindowActionsLogTheVeryNameAndReplay)
{
    for (const Row &row : rows()) {
        SCOPED_TRACE(std::string(row.family) + ", " + row.window);
        ReplayOptions o;
        o.shrink = false;
        o.byHand = row.byHand;
        const ReplayResult r = checkReplay(row.session, twinDesign(), o);
        EXPECT_TRUE(r.passed) << r.report().toStdString();
        EXPECT_EQ(r.sessionFailures,
                  row.dieGone ? QStringList{QStringLiteral("FEKLDA=%WORK%/Replay.kld")} : QStringList())
            << r.report().toStdString();
        // The lines in order, each whole or, for a mouse's line, its parts around the distance.
        qsizetype at = 0;
        for (const QString &line : row.logged) {
            while (at < r.runLog.size() && !r.runLog[at].contains(line))
                ++at;
            EXPECT_LT(at, r.runLog.size()) << line.toStdString() << "\n" << r.report().toStdString();
        }
    }
}

} // namespace
