// The stacked die: its load from a KLD file, its moves and turns from the unrotated geometry,
// pick and place, and the stitch file; values computed by hand.
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/ViewHooks.h"
#include "editors/StackedController.h"
#include "editors/StackedDie.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace tess;

namespace {

// Lower-left origin, 15 picture units per micron, outline from (300, 450), 2000 x 1000 microns:
// the base die's centre is (15300, 7950).
void makeBase(ProgramState &s)
{
    s.ScaleX = s.ScaleY = 15;
    s.DieOutlineSX = 300;
    s.DieOutlineSY = 450;
    s.DieOutlineEX = 300 + 15 * 2000;
    s.DieOutlineEY = 450 + 15 * 1000;
    s.DieWidth = "2000";
    s.DieHeight = "1000";
    DiePad base;
    base.PadName = "7";
    base.Edge = "T";
    s.Pads.push_back(base);
}

const QStringList kStackKld = {
    "* Keldmap File",
    "TECHNOLOGY Flip_Chip",
    "* Back Bias 0.5",
    "* ORIGIN LLC",
    "KLD_PART_NAME CHIP2",
    "CompL 400",
    "CompW 600",
    "CompZ 200",
    "",
    "CBP 12 100 200 M1 80 60 VDD T Rect",
    "CBP 3  400\t300 M1 50 50 gnd L O",
    "SD_CBP 99 1 1 M1 1 1 X T R",
    "SD_KLD_PART_NAME OTHER",
    "SD_CompW 5",
    "SBP 12 1 2 3 4 5 6",
};

void writeFile(const QString &path, const QStringList &lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join("\r\n").toLatin1() + "\r\n");
}

struct Editor {
    ProgramState s;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    StackedController c{Services{s, prompter, view}};
    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &h : s.CommandHistory)
            out << h.Command;
        return out;
    }
    bool loadByCommand(const QString &path)
    {
        c.FilnFileName = path;
        ScopedValue<bool> fromCommand(s.FileFromCommand, true);
        return c.HandleStackedDeviceButton(StackedController::Browse);
    }
};

} // namespace

TEST(StackedDieLoad, ReadsHeaderPadsAndOutlineOntoTheBaseDie)
{
    ProgramState s;
    makeBase(s);
    StackedDieData die;
    ASSERT_TRUE(ParseStackedKld(s, kStackKld, {"SDCHIP2"}, die).ok);
    CommitStackedDie(s, die, "/designs/stack2.kld");

    EXPECT_EQ(s.SD_FileName, "/designs/stack2.kld");
    EXPECT_EQ(s.SD_Part, "SDCHIP2_"); // made unique against the component list
    EXPECT_TRUE(s.SD_Flip);
    EXPECT_EQ(s.SD_Bias, "0.5");
    EXPECT_EQ(s.SD_Height, "400");
    EXPECT_EQ(s.SD_Width, "600");
    EXPECT_EQ(s.SD_Thick, "200");
    // Centred on the base die: 600 x 400 microns at 15 units per micron.
    EXPECT_FLOAT_EQ(s.SD_DDSX, 15300 - 4500);
    EXPECT_FLOAT_EQ(s.SD_DDEX, 15300 + 4500);
    EXPECT_FLOAT_EQ(s.SD_DDSY, 7950 - 3000);
    EXPECT_FLOAT_EQ(s.SD_DDEY, 7950 + 3000);
    EXPECT_FLOAT_EQ(s.SD_LLx, s.SD_DDSX);
    EXPECT_FLOAT_EQ(s.SD_URy, s.SD_DDEY);
    ASSERT_EQ(s.Components.size(), 1u);
    EXPECT_EQ(s.Components[0].Name1, "SDCHIP2_");
    EXPECT_EQ(s.Components[0].Name2, "stack2");

    ASSERT_EQ(s.Pads.size(), 3u); // the base pad and two stacked-die pads; SD_ rows ignored
    EXPECT_FALSE(s.Pads[0].SDPad);
    const DiePad &a = s.Pads[1];
    EXPECT_TRUE(a.SDPad);
    EXPECT_EQ(a.PadName, "SD12");
    EXPECT_EQ(a.Net, "SDVDD");
    EXPECT_EQ(a.Edge, "T");
    EXPECT_EQ(a.SDSiteEdge, "T");
    EXPECT_EQ(a.Shape, "Rect");
    EXPECT_FLOAT_EQ(a.X1, 1350);
    EXPECT_FLOAT_EQ(a.X2, 2250);
    EXPECT_FLOAT_EQ(a.Y1, 13050); // the lower user y is the larger picture y
    EXPECT_FLOAT_EQ(a.Y2, 11850);
    EXPECT_FLOAT_EQ(a.SDX, 1800);
    EXPECT_FLOAT_EQ(a.SDY, 12450);
    EXPECT_FLOAT_EQ(a.SDBoxY1, 11850); // put in order
    EXPECT_FLOAT_EQ(a.SDBoxY2, 13050);
    EXPECT_FLOAT_EQ(a.SDCornerY1, 13050);
    const DiePad &b = s.Pads[2];
    EXPECT_EQ(b.PadName, "SD3");
    EXPECT_EQ(b.Net, "SDgnd");
    EXPECT_FLOAT_EQ(b.X1, 300 + 15 * 375);
    EXPECT_FLOAT_EQ(b.X2, 300 + 15 * 425);
    EXPECT_FLOAT_EQ(b.Y1, 450 + 15 * 725);
    EXPECT_FLOAT_EQ(b.Y2, 450 + 15 * 675);
}

TEST(StackedDieLoad, PartNamesAndCentreOrigin)
{
    ProgramState s;
    makeBase(s);
    struct Case {
        const char *name;
        QStringList parts;
        const char *want;
    } cases[] = {
        {"CHIP2", {}, "SDCHIP2"},
        {"CHIP2", {"SDCHIP2", "SDCHIP2_"}, "SDCHIP2__"},
        {"sdram", {}, "sdram"},
        {"SDGND", {"sdgnd"}, "SDGND"}, // compared exactly
    };
    for (const Case &c : cases) {
        StackedDieData die;
        ASSERT_TRUE(ParseStackedKld(s, {QString("KLD_PART_NAME ") + c.name}, c.parts, die).ok);
        EXPECT_EQ(die.Part, c.want) << c.name;
    }

    // Centre origin: file coordinates count from the middle of the base die.
    s.Center = true;
    StackedDieData die;
    ASSERT_TRUE(ParseStackedKld(s, {"CBP 1 0 500 M1 20 20 N B R"}, {}, die).ok);
    ASSERT_EQ(die.Pads.size(), 1u);
    EXPECT_FLOAT_EQ(die.Pads[0].X, 15300);
    EXPECT_FLOAT_EQ(die.Pads[0].Y, 450 - 7500 + 15 * 500);
}

// The row of a pad without a side has blanks for its edge, so one word less: it loads, without
// a side. A row of another tool without the columns past the pad's sizes loads as far as it
// goes (no shape: a rectangle; no edge: no side; no net: none); one without its sizes is refused.
TEST(StackedDieLoad, APadRowWithoutASideLoads)
{
    ProgramState s;
    makeBase(s);
    StackedDieData die;
    const StackedDieParse r = ParseStackedKld(
        s,
        {"CBP  1  100.000  200.000  CBP-NS  80.000  60.000  VDD  T    ROUND",
         "CBP  2  100.000  200.000  CBP-NS  80.000  60.000  NET2      Rectangle"},
        {}, die);
    ASSERT_TRUE(r.ok) << r.badLine;
    ASSERT_EQ(die.Pads.size(), 2u);
    const DiePad &a = die.Pads[0], &b = die.Pads[1];
    EXPECT_EQ(b.PadName, "SD2");
    EXPECT_EQ(b.Net, "SDNET2");
    EXPECT_EQ(b.Edge, QString());
    EXPECT_EQ(b.SDEdge, QString());
    EXPECT_EQ(b.SDSiteEdge, QString());
    EXPECT_EQ(b.Shape, "Rectangle");
    EXPECT_EQ(a.Shape, "ROUND");
    for (float DiePad::*f : {&DiePad::X1, &DiePad::X2, &DiePad::Y1, &DiePad::Y2, &DiePad::SDX, &DiePad::SDY})
        EXPECT_FLOAT_EQ(b.*f, a.*f);

    ASSERT_TRUE(ParseStackedKld(s,
                                {"CBP  1  100.000  200.000  CBP-NS  80.000  60.000  VDD  T",
                                 "CBP  2  100.000  200.000  CBP-NS  80.000  60.000  NET2",
                                 "CBP  3  100.000  200.000  CBP-NS  80.000  60.000"},
                                {}, die)
                    .ok);
    ASSERT_EQ(die.Pads.size(), 3u);
    EXPECT_EQ(die.Pads[0].Edge, "T");
    EXPECT_EQ(die.Pads[0].Shape, "Rectangle");
    EXPECT_EQ(die.Pads[1].Edge, QString());
    EXPECT_EQ(die.Pads[1].Net, "SDNET2");
    EXPECT_EQ(die.Pads[2].Net, QString()) << "no net is no net \"SD\" that would join such pads";
    EXPECT_EQ(die.Pads[2].Shape, "Rectangle");
    for (float DiePad::*f : {&DiePad::X1, &DiePad::X2, &DiePad::Y1, &DiePad::Y2, &DiePad::SDX, &DiePad::SDY})
        EXPECT_FLOAT_EQ(die.Pads[2].*f, die.Pads[0].*f);

    EXPECT_EQ(ParseStackedKld(s, {"KLD_PART_NAME X", "CBP 1 2 3 M1 4"}, {}, die).badLine, 2);
}

// A file of another tool whose pad rows leave out the shape of a rectangle loads the same die as
// the file written whole; the same rows with an unquoted net of two words are still refused.
TEST(StackedDieLoad, PadRowsWithoutTheirShapeLoadAsWhole)
{
    ProgramState s;
    makeBase(s);
    const QStringList whole = {"KLD_PART_NAME CHIP2", "CompL 400", "CompW 600", "CompZ 200",
                               "CBP  12  100.000  200.000  CBP-NS  80.000  60.000  VDD  T    Rectangle",
                               "CBP   3  400.000  300.000  CBP-NS  50.000  50.000  GND  L    ROUND",
                               "CBP   4  500.000  300.000  CBP-NS  50.000  50.000  NET4      Rectangle"};
    QStringList cut = whole;
    for (QString &row : cut)
        if (row.endsWith(QLatin1String("Rectangle")))
            row = row.chopped(9).trimmed();
    StackedDieData a, b;
    ASSERT_TRUE(ParseStackedKld(s, whole, {}, a).ok);
    const StackedDieParse r = ParseStackedKld(s, cut, {}, b);
    ASSERT_TRUE(r.ok) << r.badText.toStdString();
    ASSERT_EQ(a.Pads.size(), 3u);
    ASSERT_EQ(b.Pads.size(), 3u);
    for (size_t i = 0; i < a.Pads.size(); ++i)
        EXPECT_EQ(PadRowFields(b.Pads[i]) + StackedPadRowFields(b.Pads[i]),
                  PadRowFields(a.Pads[i]) + StackedPadRowFields(a.Pads[i]))
            << i;

    cut[4] = QStringLiteral("CBP  12  100.000  200.000  CBP-NS  80.000  60.000  VDD CORE  T");
    EXPECT_EQ(ParseStackedKld(s, cut, {}, b).badLine, 5);
}

// Names in double quotes are read whole; a pad row without its sizes, or with a word too many (a name
// with a blank written without quotes), stops the load at its line, which the message names.
TEST(StackedDieLoad, QuotedNamesReadWholeAndRowsThatCannotBeReadStopTheLoad)
{
    ProgramState s;
    makeBase(s);
    StackedDieData die;
    StackedDieParse r = ParseStackedKld(
        s, {"KLD_PART_NAME \"MY CHIP\"", "CBP \"1 A\" 100 200 M1 80 60 \"VDD CORE\" T Rect"}, {}, die);
    ASSERT_TRUE(r.ok) << r.badLine;
    EXPECT_EQ(die.Part, "SDMY CHIP");
    ASSERT_EQ(die.Pads.size(), 1u);
    EXPECT_EQ(die.Pads[0].PadName, "SD1 A");
    EXPECT_EQ(die.Pads[0].Net, "SDVDD CORE");
    EXPECT_EQ(die.Pads[0].Edge, "T");
    EXPECT_EQ(die.Pads[0].Shape, "Rect");

    for (const char *row : {"CBP", "CBP 100 100 200 M1 80", "CBP 1 100 200 M1 80 60 VDD CORE T Rect",
                            "CBP 1 100 200 M1 80 60 VDD CORE Rect"}) {
        r = ParseStackedKld(s, {"KLD_PART_NAME X", "CBP 2 100 200 M1 80 60 N T Rect", row}, {}, die);
        EXPECT_FALSE(r.ok) << row;
        EXPECT_EQ(r.badLine, 3) << row;
        EXPECT_EQ(r.badText, QString::fromLatin1(row));
    }

    QTemporaryDir dir;
    Editor e;
    makeBase(e.s);
    const QString cut = dir.filePath("cut.kld");
    writeFile(cut, {"CompW 10", "CBP 2 100 200 M1 80 60 N T Rect", "CBP 100 1.0"});
    EXPECT_FALSE(e.loadByCommand(cut));
    EXPECT_EQ(e.prompter.messages(),
              QStringList{"Line 3 of the KLD file " + cut + " could not be read, so the stacked die was not loaded:\n"
                          "CBP 100 1.0"});
}

TEST(StackedDieLoad, FailedLoadsKeepThePresentStackedDie)
{
    QTemporaryDir dir;
    Editor e;
    makeBase(e.s);
    const QString good = dir.filePath("stack2.kld");
    writeFile(good, kStackKld);
    ASSERT_TRUE(e.loadByCommand(good));
    EXPECT_EQ(e.logged(), QStringList{"SDL>StackDeviceLoadKLDFile=" + good});
    const auto pads = e.s.Pads.size();

    // A short pad row, a file that is not there, a cancelled dialog: nothing changes, nothing is logged.
    const QString shortRow = dir.filePath("short.kld");
    writeFile(shortRow, {"KLD_PART_NAME OTHER", "CompW 10", "CBP 1 2 3 M1 4"});
    EXPECT_FALSE(e.loadByCommand(shortRow));
    EXPECT_FALSE(e.loadByCommand(dir.filePath("missing.kld")));
    e.prompter.files.push_back(QString());
    EXPECT_FALSE(e.c.HandleStackedDeviceButton(StackedController::Browse));
    EXPECT_EQ(e.s.SD_FileName, good);
    EXPECT_EQ(e.s.SD_Part, "SDCHIP2");
    EXPECT_EQ(e.s.SD_Width, "600");
    EXPECT_EQ(e.s.Pads.size(), pads);
    EXPECT_EQ(e.logged().size(), 1);
    EXPECT_EQ(e.prompter.count("message"), 2);

    // A design without pads: the message, no name kept, nothing logged.
    Editor empty;
    EXPECT_FALSE(empty.loadByCommand(good));
    EXPECT_EQ(empty.prompter.messages(), QStringList{"No Database to Update"});
    EXPECT_TRUE(empty.s.SD_FileName.isEmpty());
    EXPECT_TRUE(empty.logged().isEmpty());

    // Remove keeps the base pads, the rotation and the stitches.
    e.s.SD_Rotation = 30;
    e.s.Stitches.push_back({"SD12", "7", false});
    ASSERT_TRUE(e.c.HandleStackedDeviceButton(StackedController::Remove));
    ASSERT_EQ(e.s.Pads.size(), 1u);
    EXPECT_EQ(e.s.Pads[0].PadName, "7");
    EXPECT_TRUE(e.s.SD_FileName.isEmpty());
    EXPECT_FLOAT_EQ(e.s.SD_Rotation, 30);
    EXPECT_EQ(e.s.Stitches.size(), 1u);
    EXPECT_EQ(e.logged().last(), "SDR>StackDeviceRemove");
}

namespace {

// A stacked die whose outline is 200 x 100 picture units about (100, 50), with one pad whose
// box runs from (20, 10) to (60, 30).
void makeSmallStack(ProgramState &s)
{
    s.ScaleX = s.ScaleY = 15;
    s.SD_FileName = "x.kld";
    s.SD_DDSX = 0;
    s.SD_DDEX = 200;
    s.SD_DDSY = 0;
    s.SD_DDEY = 100;
    DiePad p;
    p.SDPad = true;
    p.PadName = "SD1";
    p.SDSiteEdge = "B";
    p.X1 = 20;
    p.X2 = 60;
    p.Y1 = 10;
    p.Y2 = 30;
    p.recomputeCentre();
    s.Pads.push_back(p);
    TurnStackedDie(s, 0);
}

} // namespace

TEST(StackedDiePlacement, TurnsAlwaysFromTheUnrotatedGeometry)
{
    ProgramState s;
    makeSmallStack(s);
    const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };

    for (int press = 0; press < 2; ++press) {
        TurnStackedDie(s, 90); // twice: still 90, not 180
        EXPECT_FLOAT_EQ(s.SD_Rotation, 90);
        EXPECT_TRUE(near(s.SD_LLx, 150) && near(s.SD_LLy, -50)) << s.SD_LLx << "," << s.SD_LLy;
        EXPECT_TRUE(near(s.SD_LRx, 150) && near(s.SD_LRy, 150));
        EXPECT_TRUE(near(s.SD_URx, 50) && near(s.SD_URy, 150));
        EXPECT_TRUE(near(s.SD_ULx, 50) && near(s.SD_ULy, -50));
        const DiePad &p = s.Pads[0];
        EXPECT_TRUE(near(p.SDX, 130) && near(p.SDY, -10)) << p.SDX << "," << p.SDY;
        // The hit box keeps the unrotated size about the turned centre.
        EXPECT_TRUE(near(p.SDBoxX1, 110) && near(p.SDBoxX2, 150) && near(p.SDBoxY1, -20) && near(p.SDBoxY2, 0));
    }
    TurnStackedDie(s, 0); // and back
    EXPECT_TRUE(near(s.SD_LLx, 0) && near(s.SD_LLy, 0) && near(s.SD_URx, 200) && near(s.SD_URy, 100));
    EXPECT_TRUE(near(s.Pads[0].SDX, 40) && near(s.Pads[0].SDY, 20));

    // Turn by 30, move right by 10 microns, turn by 0: the unrotated shape, 150 units to the right.
    TurnStackedDie(s, 30);
    ShiftStackedDie(s, 150, 0);
    TurnStackedDie(s, 0);
    EXPECT_TRUE(near(s.SD_LLx, 150) && near(s.SD_LLy, 0) && near(s.SD_URx, 350) && near(s.SD_URy, 100));
    EXPECT_TRUE(near(s.Pads[0].SDCornerX1, 170) && near(s.Pads[0].SDCornerY3, 30));
}

TEST(StackedDiePlacement, SiteOfAStackedPadBeforeAndAfterATurn)
{
    ProgramState s;
    makeSmallStack(s);
    DiePad &p = s.Pads[0];
    p.SDPOffsetX = 5;
    p.SDPOffsetY = 0;
    p.SDPSiteX = -1; // not in use: stays where it was through moves and turns
    p.SDPSiteY = -2;
    TurnStackedDie(s, 90);
    ShiftStackedDie(s, 15, 0);
    EXPECT_FLOAT_EQ(p.SDPSiteX, -1);
    EXPECT_FLOAT_EQ(p.SDPSiteY, -2);

    // In use, side B: 5 microns to the right of the centre unturned, below it turned by 90.
    TurnStackedDie(s, 0);
    p.SDPUseOffset = true;
    ASSERT_TRUE(SetSDPSite(s, p));
    EXPECT_FLOAT_EQ(p.SDPSiteX, p.SDX + 75);
    EXPECT_FLOAT_EQ(p.SDPSiteY, p.SDY);
    TurnStackedDie(s, 90);
    EXPECT_NEAR(p.SDPSiteX, p.SDX, 1e-3);
    EXPECT_NEAR(p.SDPSiteY, p.SDY + 75, 1e-3);
    ShiftStackedDie(s, 30, -15); // moves with the die
    EXPECT_NEAR(p.SDPSiteX, p.SDX, 1e-3);
    EXPECT_NEAR(p.SDPSiteY, p.SDY + 75, 1e-3);
}

TEST(StackedDiePlacement, ButtonsMoveByStepsAndLogTheStepText)
{
    Editor e;
    makeSmallStack(e.s);
    e.s.DieOutlineSX = -1000; // centre (-500, 50)
    e.s.DieOutlineEX = 0;
    e.s.DieOutlineSY = 0;
    e.s.DieOutlineEY = 100;
    e.c.Stp = "10.000";
    ASSERT_TRUE(e.c.HandleStackedDeviceButton(StackedController::Left));
    EXPECT_FLOAT_EQ(e.s.SD_DDSX, -150);
    EXPECT_FLOAT_EQ(e.s.Pads[0].X1, 20 - 150);
    ASSERT_TRUE(e.c.HandleStackedDeviceButton(StackedController::UpLeft));
    EXPECT_FLOAT_EQ(e.s.SD_DDSX, -300);
    EXPECT_FLOAT_EQ(e.s.SD_DDSY, -150);
    ASSERT_TRUE(e.c.HandleStackedDeviceButton(StackedController::RotateCW));
    EXPECT_FLOAT_EQ(e.s.SD_Rotation, 10);
    EXPECT_EQ(e.logged(), (QStringList{"SDML>StackDeviceMoveLeft=10.000", "SDMUL>StackDeviceMoveUpLeft=10.000",
                                       "SDCW>StackDeviceRotateCW=10.000"}));

    // Centre: a turn by 0, a move down and left back onto the base die's centre, four lines.
    e.s.CommandHistory.clear();
    ASSERT_TRUE(e.c.HandleStackedDeviceButton(StackedController::Centre));
    EXPECT_FLOAT_EQ((e.s.SD_DDSX + e.s.SD_DDEX) / 2, -500);
    EXPECT_FLOAT_EQ((e.s.SD_DDSY + e.s.SD_DDEY) / 2, 50);
    EXPECT_FLOAT_EQ(e.s.SD_Rotation, 0);
    EXPECT_EQ(e.c.Stp, "10.000");
    EXPECT_EQ(e.logged(), (QStringList{"SDCCW>StackDeviceRotateCCW=0", "SDMD>StackDeviceMoveDown=10",
                                       "SDML>StackDeviceMoveLeft=20", "SDMC>StackDeviceMoveCenter"}));

    // Without a die scale a move or a centre changes nothing and says so.
    e.s.CommandHistory.clear();
    e.s.ScaleX = 0;
    const float before = e.s.SD_DDSX;
    EXPECT_FALSE(e.c.HandleStackedDeviceButton(StackedController::Centre));
    EXPECT_FALSE(e.c.HandleStackedDeviceButton(StackedController::Right));
    EXPECT_FLOAT_EQ(e.s.SD_DDSX, before);
    EXPECT_TRUE(std::isfinite(e.s.SD_DDSY));
    EXPECT_TRUE(e.logged().isEmpty());
    EXPECT_EQ(e.prompter.count("message"), 2);
}

TEST(StackedDiePickAndPlace, PlacesTheSourceNextToTheTarget)
{
    ProgramState s;
    const auto pad = [](const char *name, bool sd, float wbpx) {
        DiePad p;
        p.PadName = name;
        p.SDPad = sd;
        p.Edge = "T";
        p.Tier = "0";
        p.WBPX = wbpx;
        return p;
    };
    s.Pads = {pad("1", false, 5000), pad("2", false, 6000), pad("SD1", true, 100)};
    EXPECT_EQ(PlaceStackedPad(s, "SD1", "1", true), 0);
    ASSERT_EQ(s.Pads.size(), 3u);
    EXPECT_EQ(s.Pads[0].PadName, "SD1");
    EXPECT_FLOAT_EQ(s.Pads[0].WBPX, 5001);
    EXPECT_TRUE(s.Pads[0].PlaceBefore);
    EXPECT_EQ(s.Pads[0].Placed, "Y");

    EXPECT_EQ(PlaceStackedPad(s, "SD1", "2", false), 2);
    EXPECT_EQ(s.Pads[2].PadName, "SD1");
    EXPECT_FLOAT_EQ(s.Pads[2].WBPX, 5999);
    EXPECT_FALSE(s.Pads[2].PlaceBefore);

    // A source that names no pad does nothing (no empty record).
    EXPECT_EQ(PlaceStackedPad(s, "SD9", "1", true), -1);
    EXPECT_EQ(s.Pads.size(), 3u);
    // A target no pad bears puts the source last.
    EXPECT_EQ(PlaceStackedPad(s, "1", "nothing", true), 2);
    EXPECT_EQ(s.Pads[2].PadName, "1");
}

// What the pin lists hold follows the modes and the pads as they are, not when the window was
// last activated (which depends on when the window system delivers it): a mode's end empties
// them, a pad renamed elsewhere is found by its new name, and an activation keeps the ticks of
// lists that still match.
TEST(StackedDiePinLists, FollowTheModesAndPadsWhateverTheActivations)
{
    Editor e;
    makeBase(e.s);
    for (const char *name : {"SD1", "SD2"}) {
        DiePad p;
        p.PadName = name;
        p.SDPad = true;
        p.Edge = "T";
        e.s.Pads.push_back(p);
    }
    e.c.load();
    const auto names = [&](int list) {
        QStringList out;
        for (const PinLine &l : e.c.Pins[size_t(list)])
            out << l.text;
        return out.join(' ').toStdString();
    };
    e.c.HandleStackedDeviceButton(StackedController::Properties);
    ASSERT_TRUE(e.s.SDPropMode);
    EXPECT_EQ(names(0), "SD1 SD2");
    e.c.PropertiesClosed();
    EXPECT_EQ(names(0), "");

    e.c.Stch = true;
    e.c.Stch_MU();
    EXPECT_EQ(names(0), "SD1 SD2");
    EXPECT_EQ(names(1), "7");
    e.c.PinsCurrent[0] = 1;
    e.c.Pins_MU(0);
    e.c.Activated();
    EXPECT_TRUE(e.c.Pins[0][1].ticked);
    EXPECT_EQ(e.c.PinsCurrent[0], 1);

    e.s.Pads[2].PadName = "SD9";
    EXPECT_TRUE(e.c.TickPin(0, "SD9"));
    EXPECT_EQ(names(0), "SD1 SD9");

    e.c.Escape();
    EXPECT_EQ(names(0), "");
    EXPECT_EQ(names(1), "");
}

TEST(StitchFile, ExactLinesAndBothWordOrders)
{
    const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9));
    const std::vector<NamePair> stitches = {{"SD12", "7", false}, {"SD3", "41", false}};
    EXPECT_EQ(StitchFileLines(stitches, "/work/board.stch", at),
              (QStringList{"* Stitch File board.stch", "* Created: 3/7/2024 02:05:09 PM", "*", "Pad SD12 to 7",
                           "Pad SD3 to 41"}));
    EXPECT_EQ(DefaultStitchFileName("/work/board.prj"), "board.stch");
    EXPECT_EQ(DefaultStitchFileName(""), "");

    ProgramState s;
    for (const char *name : {"SD12", "SD3", "7", "41"}) {
        DiePad p;
        p.PadName = name;
        p.SDPad = name[0] == 'S';
        s.Pads.push_back(p);
    }
    const StitchFileParse r = ParseStitchLines(
        s, {"* Stitch File x", "Pad 7 to SD12", "", "  Wire   SD12 -\t7 extra", "* between", "Pad sd3 to 41"});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.stitches.size(), 2u);
    EXPECT_EQ(r.stitches[0].Name1, "SD12"); // the stacked-die pad first, whichever way round
    EXPECT_EQ(r.stitches[0].Name2, "7");
    EXPECT_EQ(r.stitches[1].Name1, "SD3"); // under the pad's own name
    EXPECT_EQ(r.stitches[1].Name2, "41");
    EXPECT_EQ(r.repeated, 1); // line 4 joins the pads of line 2 again
    EXPECT_TRUE(r.skippedLines.empty());
    EXPECT_TRUE(StitchFileSkipMessage(r, "x.stch").contains("1 repeated stitches were loaded once"));

    const StitchFileParse bad = ParseStitchLines(s, {"Pad SD12 to 7", "Pad SD3"});
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.badLine, 2);
    EXPECT_EQ(bad.badText, "Pad SD3");
}

// Pad names with blanks (pin lists of other tools hold them), an empty one or one beginning with
// a double quote are written in double quotes and read back as the same stitches; a name that
// would be read as several words made the line a stitch of other pads, or too short. A quote
// inside a name is kept as it is.
TEST(StitchFile, NamesWithBlanksOrQuotesReadBackAsTheSameStitches)
{
    const std::vector<NamePair> stitches = {{"SD VDD CORE", "A B C", false}, {"SD\t2", "", false},
                                            {"\"SD3", "say \"hi\"", false}, {"SD4", "7", false},
                                            {"SD\"5", "q\"", false}};
    ProgramState s;
    for (const NamePair &st : stitches) {
        DiePad sd;
        sd.SDPad = true;
        sd.PadName = st.Name1;
        s.Pads.push_back(sd);
        DiePad base;
        base.PadName = st.Name2;
        s.Pads.push_back(base);
    }
    const QStringList lines = StitchFileLines(stitches, "/w/x.stch", QDateTime(QDate(2024, 3, 7), QTime(1, 2, 3)));
    EXPECT_EQ(lines.mid(3), (QStringList{"Pad \"SD VDD CORE\" to \"A B C\"", "Pad \"SD\t2\" to \"\"",
                                         "Pad \"\"\"SD3\" to \"say \"\"hi\"\"\"", "Pad SD4 to 7",
                                         "Pad SD\"5 to q\""}));
    const StitchFileParse r = ParseStitchLines(s, lines);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skippedLines.empty());
    ASSERT_EQ(r.stitches.size(), stitches.size());
    for (size_t i = 0; i < stitches.size(); ++i) {
        EXPECT_EQ(r.stitches[i].Name1, stitches[i].Name1);
        EXPECT_EQ(r.stitches[i].Name2, stitches[i].Name2);
    }
}

TEST(StitchFile, RowsTheStitchCommandRefusesAreSkippedAndRepeatsKeptOnce)
{
    ProgramState s;
    for (const char *name : {"SD1", "SD2", "5", "6"}) {
        DiePad p;
        p.PadName = name;
        p.SDPad = name[0] == 'S';
        s.Pads.push_back(p);
    }
    QStringList lines{"* Stitch File x",
                      "Pad SD1 to 5",  // kept
                      "Pad 5 to 6",    // two base-die pads
                      "Pad SD1 to SD2", // two stacked-die pads
                      "Pad SD1 to 99", // no such pad
                      "Pad 77 to 78",  // neither pad
                      "Pad 6 to SD2"}; // kept
    for (int k = 0; k < 100000; ++k)
        lines << "Pad SD1 to 5";
    const StitchFileParse r = ParseStitchLines(s, lines);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.stitches.size(), 2u);
    EXPECT_EQ(r.stitches[1].Name1, "SD2");
    EXPECT_EQ(r.stitches[1].Name2, "6");
    EXPECT_EQ(r.skippedLines, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(r.repeated, 100000);
    const QString message = StitchFileSkipMessage(r, "x.stch");
    EXPECT_TRUE(message.startsWith("The stitch file x.stch: Lines 3, 4, 5, 6 were skipped")) << message.toStdString();

    // Thousands of refused rows are counted past the first ones.
    QStringList many{"Pad SD1 to 5"};
    for (int k = 0; k < 5000; ++k)
        many << "Pad 5 to 6";
    const QString long_ = StitchFileSkipMessage(ParseStitchLines(s, many), "x.stch");
    EXPECT_TRUE(long_.contains("2, 3, 4")) << long_.toStdString();
    EXPECT_TRUE(long_.contains(" and 4980 more")) << long_.toStdString();
    EXPECT_LT(long_.size(), 400);
    EXPECT_TRUE(StitchFileSkipMessage(ParseStitchLines(s, {"Pad SD1 to 5"}), "x.stch").isEmpty());
}

TEST(StitchFile, SavedAndLoadedByTheEditorAFailedLoadKeepsTheStitches)
{
    QTemporaryDir dir;
    Editor e;
    DiePad sd;
    sd.SDPad = true;
    sd.PadName = "SD12";
    e.s.Pads.push_back(sd);
    for (const char *name : {"7", "8", "9"}) {
        DiePad base;
        base.PadName = name;
        e.s.Pads.push_back(base);
    }
    e.s.Stitches = {{"SD12", "7", false}, {"SD12", "8", false}};
    const QString path = dir.filePath("board.stch");
    e.c.FilnFileName = path;
    {
        ScopedValue<bool> fromCommand(e.s.FileFromCommand, true);
        ASSERT_TRUE(e.c.SaveStch());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("* Stitch File board.stch\r\n* Created: "));
    EXPECT_TRUE(bytes.endsWith("\r\n*\r\nPad SD12 to 7\r\nPad SD12 to 8\r\n"));

    const QString broken = dir.filePath("broken.stch");
    writeFile(broken, {"Pad SD12 to 9", "Pad SD12"});
    e.c.FilnFileName = broken;
    {
        ScopedValue<bool> fromCommand(e.s.FileFromCommand, true);
        EXPECT_FALSE(e.c.LoadStch());
    }
    ASSERT_EQ(e.prompter.count("message"), 1);
    EXPECT_TRUE(e.prompter.messages().last().contains("Line 2 of the stitch file " + broken));
    EXPECT_TRUE(e.prompter.messages().last().endsWith("\nPad SD12"));
    ASSERT_EQ(e.s.Stitches.size(), 2u); // kept whole
    EXPECT_EQ(e.s.Stitches[1].Name2, "8");

    e.s.Stitches.clear();
    e.c.FilnFileName = path;
    {
        ScopedValue<bool> fromCommand(e.s.FileFromCommand, true);
        ASSERT_TRUE(e.c.LoadStch());
    }
    ASSERT_EQ(e.s.Stitches.size(), 2u);
    EXPECT_EQ(e.s.Stitches[0].Name1, "SD12");
    EXPECT_EQ(e.s.Stitches[1].Name2, "8");
    EXPECT_EQ(e.logged(), (QStringList{"SDSSF>StackDeviceSaveStitchFile=" + path,
                                       "SDLSF>StackDeviceLoadStitchFile=" + path}));

    // Chosen in the dialogs under another extension: the lines name that very file.
    const QString other = dir.filePath("board.v2");
    e.prompter.files.push_back(other);
    ASSERT_TRUE(e.c.SaveStch());
    EXPECT_TRUE(QFile::exists(other));
    e.prompter.files.push_back(other);
    ASSERT_TRUE(e.c.LoadStch());
    EXPECT_EQ(e.logged().mid(2), (QStringList{"SDSSF>StackDeviceSaveStitchFile=\"" + other + "\" Exact",
                                              "SDLSF>StackDeviceLoadStitchFile=\"" + other + "\" Exact"}));

    // A design never saved: the dialog proposes an empty name instead of failing.
    e.s.CurrentProjectFile.clear();
    e.prompter.files.push_back(QString());
    EXPECT_FALSE(e.c.SaveStch());
    ASSERT_EQ(e.prompter.count("save"), 2);
    e.prompter.files.push_back(QString());
    EXPECT_FALSE(e.c.LoadStch());
    ASSERT_EQ(e.prompter.count("open"), 2);
    EXPECT_EQ(e.s.Stitches.size(), 2u);
}
