/*
 * Drives zooming, panning and the readouts of the die view on the small die built in code, then
 * checks the zoom, the picture rectangle, the logged command lines and the redraw calls. Input
 * takes two paths: handlers called directly with the services of an Env, and command lines run
 * through a CommandInterpreter on the same kind of state. The replay tests join the two by feeding
 * the lines logged in one Env to a second one and comparing the views. Positions are view units,
 * 15 to a pixel, so the view measures 15000 x 12000 with its centre at (7500, 6000).
 */
#include "DieFixture.h"

#include "commands/CommandInterpreter.h"
#include "core/Coordinates.h"
#include "dieview/Navigation.h"

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testdie;

namespace {

// The references alias the state inside env, so env must stay declared before them. SetUp places
// the die only: no pads and no tiers are set up, and a test that needs them adds its own.
struct Nav : ::testing::Test {
    Env env;
    ProgramState &s = env.state;
    DieViewState &v = env.state.DieView;
    void SetUp() override { makeDie(s); }

    // Each call builds a new interpreter on the shared state, so the history and the view carry
    // over from one line to the next.
    bool run(const QString &line)
    {
        CommandInterpreter ci(s, env.prompter, env.view);
        registerAllExecutors(ci.registry());
        return ci.ExecuteCommand(line);
    }
};

// Copied by value, so a place taken before an action stays as it was while the state changes.
struct ViewPlace {
    float zoom, left, top, width, height;
};
ViewPlace placeOf(const ProgramState &s)
{
    return {s.Zoom, s.DieView.PicLeft, s.DieView.PicTop, s.DieView.PicWidth, s.DieView.PicHeight};
}
void expectSamePlace(const ViewPlace &a, const ViewPlace &b)
{
    EXPECT_FLOAT_EQ(a.zoom, b.zoom);
    EXPECT_FLOAT_EQ(a.left, b.left);
    EXPECT_FLOAT_EQ(a.top, b.top);
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_FLOAT_EQ(a.height, b.height);
}

} // namespace

TEST_F(Nav, ZoomInAndOutKeepTheViewCentreAndLog)
{
    NavTBclk(env.sv, "ZIn");
    EXPECT_FLOAT_EQ(s.Zoom, 2);
    // Zooming holds the view centre still: 7500 - 2 * (7500 - 1500) = -4500, the same as 2 * 1500
    // - 7500. For the top it is 6000 - 2 * (6000 - 1500) = -3000.
    EXPECT_FLOAT_EQ(v.PicLeft, 2 * kPicLeft - 7500);
    EXPECT_FLOAT_EQ(v.PicTop, 2 * kPicTop - 6000);
    EXPECT_FLOAT_EQ(v.PicWidth, 24000);
    // The first recorded call is skipped; the two after it must be the background and then the die
    // data, in that order.
    EXPECT_EQ(env.view.calls.mid(1, 2), (QStringList{"DrawBackgroundLayer", "DrawDieData"}));
    NavTBclk(env.sv, "ZOut");
    EXPECT_FLOAT_EQ(s.Zoom, 1);
    EXPECT_FLOAT_EQ(v.PicLeft, kPicLeft);
    EXPECT_FLOAT_EQ(v.PicTop, kPicTop);
    EXPECT_EQ(env.logged(), (QStringList{"ZI>ZoomIn", "ZO>ZoomOut"}));
}

TEST_F(Nav, ZoomInPastTheLimitIsRefusedAndNotLogged)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Zdn_Click(env.sv));
    // Four doublings take the width from 12000 to 192000; the fifth, to 384000, is past the limit.
    EXPECT_FLOAT_EQ(v.PicWidth, 192000);
    const ViewPlace before = placeOf(s);
    env.view.calls.clear();
    EXPECT_FALSE(Zdn_Click(env.sv));
    expectSamePlace(placeOf(s), before);
    EXPECT_EQ(env.logged().size(), 4);
    EXPECT_TRUE(env.view.calls.isEmpty());
    // Exactly at the limit the zoom is done.
    v.PicWidth = kMaxPictureSize / 2;
    // A small height leaves the width alone to decide whether the doubled picture still fits the
    // limit.
    v.PicHeight = 1000;
    EXPECT_TRUE(Zdn_Click(env.sv));
}

TEST_F(Nav, ZoomAllFitsThePictureAndOnTheBondTabTheTiers)
{
    NavTBclk(env.sv, "ZoomAll");
    // Width ratio 12000 * 1.05 / 15000 beats the height ratio 9000 * 1.05 / 12000.
    EXPECT_NEAR(s.Zoom, 1 / 0.84, 1e-5);
    // The larger ratio, 0.84 against 0.7875, sets the zoom so that both sides fit, and the picture
    // is centred: (15000 - 14285.7) / 2 = 357.1 on the left.
    EXPECT_NEAR(v.PicLeft, (15000 - 12000 / 0.84) / 2, 0.01);
    EXPECT_NEAR(v.PicTop, (12000 - 9000 / 0.84) / 2, 0.01);
    EXPECT_EQ(env.logged(), QStringList{"ZA>ZoomAll"});
    EXPECT_FLOAT_EQ(v.RefPicWidth, v.PicWidth);

    // One margin of (BPH + Dist) * 2.5 microns on the bond pad tab, without the 1.05.
    s.Tiers[0].Active = "Y";
    // These values give (40 + 60) * 2.5 = 250 microns, or 2500 picture units. The width ratio
    // 14500 / 15000 = 0.967 again beats the height ratio 11500 / 12000 = 0.958.
    s.Tiers[0].BPH = 40;
    s.Tiers[0].Dist = 60;
    v.Tab = 1;
    s.CalledByCode = true;
    NavTBclk(env.sv, "ZoomAll");
    EXPECT_NEAR(s.Zoom, 1 / ((2500.0 + 12000) / 15000), 1e-5);
    EXPECT_EQ(env.logged().size(), 1); // nothing logged while called by code
}

TEST_F(Nav, QuarterPansMoveWithoutRebuildingTheBackground)
{
    // A step is a quarter of the view: 15000 / 4 = 3750 across and 12000 / 4 = 3000 down. The
    // signs are those of the picture, which moves against the named direction: PanUp pushes it
    // down.
    const struct {
        const char *key, *line;
        float dl, dt;
    } cases[] = {{"PanUp", "PU>PanUp", 0, 3000},
                 {"PanRight", "PR>PanRight", -3750, 0},
                 {"PanDown", "PD>PanDown", 0, -3000},
                 {"PanLeft", "PL>PanLeft", 3750, 0}};
    for (const auto &c : cases) {
        env.view.calls.clear();
        const float l = v.PicLeft, t = v.PicTop;
        NavTBclk(env.sv, c.key);
        EXPECT_FLOAT_EQ(v.PicLeft - l, c.dl) << c.key;
        EXPECT_FLOAT_EQ(v.PicTop - t, c.dt) << c.key;
        EXPECT_EQ(env.logged().last(), c.line);
        EXPECT_EQ(env.view.calls.filter("DrawBackgroundLayer").size(), 0) << c.key;
    }
    // Without a picture the pans log nothing.
    s.Zoom = 0;
    // Zoom 0 is the state without a picture, so the history stays at the four lines of the loop.
    NavTBclk(env.sv, "PanUp");
    EXPECT_EQ(env.logged().size(), 4);
}

TEST_F(Nav, ZoomWindowZoomsToTheRectangleAndLogsUpperLeftFirst)
{
    // NavMode "0" arms the zoom window; "00" arms the pan drag.
    s.NavMode = "0";
    // Dragged from lower right to upper left: the same line and zoom as the other way.
    ZoomPanStart(env.sv, 7500, 6000);
    ZoomPanDrag(env.sv, 1500, 1500);
    ZoomPanFinish(env.sv, 1500, 1500);
    // The rectangle is 6000 x 4500, and the smaller of 15000 / 6000 = 2.5 and 12000 / 4500 = 2.67
    // wins, so all of it stays visible.
    EXPECT_FLOAT_EQ(s.Zoom, 2.5f);
    EXPECT_FLOAT_EQ(v.PicLeft, -3750);
    // At zoom 2.5 the rectangle is 11250 high, which leaves 750 of the view; half of that, 375,
    // goes above it.
    EXPECT_FLOAT_EQ(v.PicTop, 375 - 3750);
    // Logged in microns from the outline's lower left corner: x is (1500 - 150) / 10 = 135, and y
    // counts upwards, (8850 - 1500) / 10 = 735.
    EXPECT_EQ(env.logged(), QStringList{"ZW>ZoomWindow=(135.000:735.000) (735.000:285.000)"});
    EXPECT_EQ(s.NavMode, "0"); // armed for the next rectangle
}

TEST_F(Nav, ZoomWindowPastTheLimitIsRefusedAndNotLogged)
{
    s.NavMode = "0";
    // A rectangle of 200 x 50 asks for zoom 15000 / 200 = 75, a picture 900000 wide.
    ZoomPanStart(env.sv, 100, 200);
    ZoomPanDrag(env.sv, 300, 250);
    const ViewPlace before = placeOf(s);
    ZoomPanFinish(env.sv, 300, 250);
    expectSamePlace(placeOf(s), before);
    EXPECT_TRUE(env.logged().isEmpty());
    EXPECT_EQ(s.NavMode, "0");
    // A click without a move logs nothing either.
    ZoomPanStart(env.sv, 100, 200);
    ZoomPanFinish(env.sv, 100, 200);
    EXPECT_TRUE(env.logged().isEmpty());
}

TEST_F(Nav, ClickAndDragOptionTakesTwoClicks)
{
    s.ClickDrag = true;
    s.NavMode = "0";
    ZoomPanStart(env.sv, 1500, 1500);
    // The mode steps from "0" to "1" on the press and to "2" on the first release. Only then does
    // the band follow the mouse, and the second release does the zoom without another
    // ZoomPanStart.
    EXPECT_EQ(s.NavMode, "1");
    ZoomPanDrag(env.sv, 4000, 4000); // the band does not follow before the first release
    EXPECT_FLOAT_EQ(v.ZoomBoxX2, 1500);
    ZoomPanFinish(env.sv, 1500, 1500);
    EXPECT_EQ(s.NavMode, "2");
    ZoomPanDrag(env.sv, 7500, 6000);
    ZoomPanFinish(env.sv, 7500, 6000);
    EXPECT_FLOAT_EQ(s.Zoom, 2.5f);
}

// A replayed zoom window lands on the view of the logged one, in both origin modes and for
// corners that do not fall on the precision's steps.
TEST_F(Nav, ReplayedZoomWindowGivesTheLoggedView)
{
    for (bool center : {false, true}) {
        for (const char *precision : {"0.000", "0.0"}) {
            // The drag runs in a and its logged line in b, so both must start from the same die,
            // origin mode and precision.
            Env a, b;
            for (Env *e : {&a, &b}) {
                makeDie(e->state);
                e->state.Center = center;
                e->state.DiePrecision = precision;
            }
            a.state.NavMode = "0";
            ZoomPanStart(a.sv, 1234.567f, 2345.678f);
            ZoomPanDrag(a.sv, 7654.321f, 5432.109f);
            ZoomPanFinish(a.sv, 7654.321f, 5432.109f);
            ASSERT_EQ(a.logged().size(), 1);
            CommandInterpreter ci(b.state, b.prompter, b.view);
            registerAllExecutors(ci.registry());
            ASSERT_TRUE(ci.ExecuteCommand(a.logged().first()));
            // The corner x of 1234.567 lies 108.4567 microns from the left outline edge, finer
            // than the 0.1 step of the coarse precision. The views can agree only if the drag
            // itself zooms by the corners as logged.
            expectSamePlace(placeOf(b.state), placeOf(a.state));
            EXPECT_EQ(b.logged(), a.logged());
        }
    }
}

TEST_F(Nav, ReplayedPanDragAndWheelLandWhereTheLoggedOnesWere)
{
    for (bool center : {false, true}) {
        Env a, b;
        for (Env *e : {&a, &b}) {
            makeDie(e->state);
            e->state.Center = center;
            e->state.DiePrecision = "0.0";
        }
        // Pan drag, its line without the closing parenthesis.
        a.state.NavMode = "00";
        ZoomPanStart(a.sv, 1111.11f, 2222.22f);
        ZoomPanDrag(a.sv, 1456.78f, 1987.65f);
        ZoomPanFinish(a.sv, 1456.78f, 1987.65f);
        // Wheel forward with the mouse over a point of the die, then the middle button.
        DieViewMouseMoved(a.state, 3333.3f, 4444.4f);
        // The wheel takes no position of its own; it uses the one stored by the last mouse move.
        WheelZoomIn(a.sv);
        DieViewMouseMoved(a.state, 8765.4f, 1234.5f);
        CenterOnMousePoint(a.sv);
        const QStringList lines = a.logged();
        // One line for the drag, two for the wheel (a pan, then the zoom) and one for the middle
        // button. Only the wheel's pan line has its closing parenthesis, and the replay must
        // accept both forms.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith("PAN>Pan=(") && !lines[0].endsWith(")")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith(")"));
        EXPECT_EQ(lines[2], "ZI>ZoomIn");
        EXPECT_FALSE(lines[3].endsWith(")"));
        CommandInterpreter ci(b.state, b.prompter, b.view);
        registerAllExecutors(ci.registry());
        for (const QString &l : lines)
            ASSERT_TRUE(ci.ExecuteCommand(l)) << l.toStdString();
        expectSamePlace(placeOf(b.state), placeOf(a.state));
    }
}

TEST_F(Nav, WheelCentresTheMousePointAndZooms)
{
    const QPointF target(4000, 3000); // picture units
    // Mouse positions count from the picture's corner at the current zoom. At zoom 1 they equal
    // picture units; at zoom 2 further down, the view centre is 7500 - PicLeft.
    DieViewMouseMoved(s, float(target.x()), float(target.y()));
    WheelZoomIn(env.sv);
    EXPECT_FLOAT_EQ(s.Zoom, 2);
    // The point now lies at the view centre.
    EXPECT_NEAR(s.Zoom * target.x() + v.PicLeft, 7500, 0.5);
    EXPECT_NEAR(s.Zoom * target.y() + v.PicTop, 6000, 0.5);
    // With the mouse at the view centre the pan is zero.
    DieViewMouseMoved(s, 7500 - v.PicLeft, 6000 - v.PicTop);
    WheelZoomOut(env.sv);
    // The first two lines belong to the wheel step forward. A pan of zero is still logged here.
    EXPECT_EQ(env.logged().mid(2), (QStringList{"PAN>Pan=(0.000:0.000)", "ZO>ZoomOut"}));
    // At the size limit the wheel still centres and logs the pan, but no zoom.
    v.PicWidth = kMaxPictureSize / 2 + 1;
    env.state.CommandHistory.clear();
    WheelZoomIn(env.sv);
    EXPECT_EQ(env.logged().size(), 1);
    EXPECT_TRUE(env.logged().first().startsWith("PAN>Pan=("));
}

// A refused ZW line leaves the navigation as it was; without a picture ZW does nothing and
// succeeds.
TEST_F(Nav, ZoomWindowLinesRefusedOrWithoutAPictureChangeNothing)
{
    // The first rectangle has no width. The second is 0.001 microns, 0.01 picture units, which
    // would need a zoom far past the limit. The third is valid but meets zoom 0.
    const struct {
        const char *line;
        float zoom;
        bool ok;
    } cases[] = {{"ZW>ZoomWindow=(100:100) (100:300)", 1, false},
                 {"ZW>ZoomWindow=(100:100) (100.001:100.001)", 1, false},
                 {"ZW>ZoomWindow=(0:0) (100:50)", 0, true}};
    for (const auto &c : cases)
        for (const char *mode : {"", "00", "0"}) {
            s.Zoom = c.zoom;
            s.NavMode = mode;
            s.CommandHistory.clear();
            const ViewPlace before = placeOf(s);
            EXPECT_EQ(run(c.line), c.ok) << c.line;
            // Each mode must survive, so a replayed line cannot disarm or switch a tool the user
            // has armed.
            EXPECT_EQ(s.NavMode, mode) << c.line;
            EXPECT_TRUE(env.logged().isEmpty()) << c.line;
            expectSamePlace(placeOf(s), before);
        }
}

TEST_F(Nav, PanCommandsCheckTheirArguments)
{
    const struct {
        const char *line;
        bool ok;
        const char *logged;
    } cases[] = {{"PAN>Pan=(10:0)", true, "PAN>Pan=(10:0)"},
                 {"PAN>Pan=(0:0)", false, nullptr},
                 {"PAN>Pan=(10)", false, nullptr},
                 {"PAN>Pan=(1x:2)", false, nullptr},
                 {"PANX>PanX=5", true, "PANX>PanX=5"},
                 {"PANX>PanX=abc", false, nullptr},
                 {"PANY>PanY=-2.5", true, "PANY>PanY=-2.5"},
                 {"ZW>ZoomWindow=(0:0) (100:50) (3:3)", false, nullptr},
                 {"ZW>ZoomWindow=(0:0) (100:5A)", false, nullptr},
                 // Moves that would take the picture out of all reach.
                 {"PANX>PanX=99999999999999999999", false, nullptr},
                 {"PAN>Pan=(0:-99999999999999999999)", false, nullptr},
                 {"ZW>ZoomWindow=(99999990000000000000:0) (100000000000000000000:100)", false, nullptr}};
    for (const auto &c : cases) {
        s.CommandHistory.clear();
        // Accepted pans add up over the cases, so the start is read anew for each one.
        const float left = v.PicLeft;
        EXPECT_EQ(run(c.line), c.ok) << c.line;
        if (c.logged)
            EXPECT_EQ(env.logged(), QStringList{c.logged}) << c.line;
        else
            EXPECT_TRUE(env.logged().isEmpty()) << c.line;
        if (!c.ok)
            EXPECT_FLOAT_EQ(v.PicLeft, left) << c.line;
        if (QByteArray(c.line) == "PAN>Pan=(10:0)")
            EXPECT_FLOAT_EQ(v.PicLeft - left, 10 * s.ScaleX * s.Zoom); // right by 10 microns
    }
    // ZoomIn ignores its argument and logs the bare command. The last case above was refused, so
    // the history is empty before this.
    EXPECT_TRUE(run("ZI>ZoomIn=whatever"));
    EXPECT_EQ(env.logged(), QStringList{"ZI>ZoomIn"});
}

TEST_F(Nav, OverviewFrameFollowsTheView)
{
    // The overview takes the view's proportions: 200 * 12000 / 15000 = 160 high. Zooming in once
    // halves the frame about its centre (100, 80), to 50..150 and 40..120.
    SetOverviewWidth(s, 200);
    NavTBclk(env.sv, "ZoomAll");
    EXPECT_NEAR(v.FrameLeft, 0, 1e-3);
    EXPECT_NEAR(v.FrameRight, 200, 1e-3);
    EXPECT_NEAR(v.FrameTop, 0, 1e-3);
    EXPECT_NEAR(v.FrameBottom, 160, 1e-3);
    NavTBclk(env.sv, "ZIn");
    EXPECT_NEAR(v.FrameLeft, 50, 1e-3);
    EXPECT_NEAR(v.FrameRight, 150, 1e-3);
    EXPECT_NEAR(v.FrameTop, 40, 1e-3);
    EXPECT_NEAR(v.FrameBottom, 120, 1e-3);
    // A press on the frame centre moves nothing; without pads the overview ignores presses.
    s.Pads = {makePad("1", "", "", 500, 500, 100, 100, "L")};
    const float l = v.PicLeft;
    // The press is given relative to the overview's image, hence the subtraction of its corner
    // from the frame centre.
    OverviewMouseDown(env.sv, 1, 100 - v.ImageLeft, 80 - v.ImageTop);
    EXPECT_NEAR(v.PicLeft, l, 1e-2);
    OverviewMouseUp(env.sv, 1, 0, 0);
    EXPECT_EQ(v.OverviewDrag[0], 0);
}

TEST_F(Nav, StatusReadoutsAndMeasureText)
{
    // Lower-left origin: X from the left edge, Y upwards from the bottom edge.
    PanelXY(s, 150 + 100, 8850 - 200);
    EXPECT_EQ(v.StatusX, "X= 10.000");
    EXPECT_EQ(v.StatusY, "Y= 20.000");
    s.DieWidth = "0";
    PanelXY(s, 0, 8850);
    // Without a die width X keeps its old text while Y is still updated; at zoom 0 both stay as
    // they are.
    EXPECT_EQ(v.StatusX, "X= 10.000");
    EXPECT_EQ(v.StatusY, "Y= 0.000");
    s.Zoom = 0;
    PanelXY(s, 5000, 5000);
    EXPECT_EQ(v.StatusY, "Y= 0.000");

    s.BandX1 = 100;
    s.BandY1 = 300;
    s.BandX2 = 400;
    s.BandY2 = 100;
    DispFC(s);
    // The sides are 300 / 10 = 30 and 200 / 10 = 20 without sign, though the band runs upwards,
    // and the root of 900 + 400 is 36.056.
    EXPECT_EQ(v.MeasureText, "Distance = 36.056    X = 30.000    Y = 20.000");
    s.ScaleX = 0;
    v.MeasureText = "kept";
    DispFC(s);
    EXPECT_EQ(v.MeasureText, "kept");
}

#include "mainwin/MainController.h"

TEST(ViewObjectCommands, SetTheMenuItemsThroughTheirHandlers)
{
    Env env;
    makeDie(env.state);
    // The controller stands in for the recording view, so the commands reach the real menu items.
    // It must also be provided to the context before the first line runs.
    MainController main(env.state, env.prompter);
    CommandInterpreter ci(env.state, env.prompter, main);
    registerAllExecutors(ci.registry());
    ci.context().provide<MainController>(&main);
    auto lines = [&] {
        QStringList out;
        for (const HistoryEntry &h : env.state.CommandHistory)
            out << h.Command;
        return out;
    };
    EXPECT_TRUE(ci.ExecuteCommand("VPN>ViewPinNumbers"));
    EXPECT_TRUE(env.state.ViewCBPNumbers);
    EXPECT_TRUE(ci.ExecuteCommand("VPN>ViewPinNumbers=no"));
    EXPECT_FALSE(env.state.ViewCBPNumbers);
    EXPECT_FALSE(ci.ExecuteCommand("VPN>ViewPinNumbers=x"));
    EXPECT_FALSE(ci.ExecuteCommand("VPN>ViewPinNumbers=Yes No"));
    // A missing argument counts as Yes and is logged so, "no" is logged as "No", and the two
    // refused lines leave no entry.
    EXPECT_EQ(lines(), (QStringList{"VPN>ViewPinNumbers=Yes", "VPN>ViewPinNumbers=No"}));
    EXPECT_TRUE(ci.ExecuteCommand("VSN>ViewSBPNumbers=Yes"));
    EXPECT_TRUE(main.isChecked("DoViewSBPNumbers"));
    EXPECT_FALSE(main.isChecked("DoViewPinNumbers"));
    EXPECT_TRUE(ci.ExecuteCommand("VALL"));
    EXPECT_TRUE(env.state.ViewCBPNumbers);
    // The short form without a name is accepted and logged in full, with an empty argument.
    EXPECT_EQ(lines().last(), "VALL>ViewAll=");
}
