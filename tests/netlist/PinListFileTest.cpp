/*
 * Exercises the pin list format both ways: LoadPinList reads lines into a ProgramState, and
 * PinListBody writes pads back as lines. PadFromPinRow links the two by turning a row in the
 * file's units into a pad in outline units, which needs the scale from ComputeDieScale first.
 * Several writer tests feed the written lines to a fresh state, so a change to either side shows
 * up against the other. Net list generation and project naming are checked separately.
 */
#include "core/ProgramState.h"
#include "netlist/PinListFile.h"
#include "netlist/QtPrint.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Gives the fields in the order of the file's columns, so Type comes before Net although the
// struct holds Net first. The four names go into one arg call, which fills their places in a
// single pass; chained calls would take a name holding "%1" for a placeholder.
QString rowText(const PinListPin &r)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(r.Pin)
        .arg(double(r.Height))
        .arg(double(r.Width))
        .arg(double(r.X))
        .arg(double(r.Y))
        .arg(r.PkgPin, r.Type, r.Net, r.Shape);
}

QStringList rows(const ProgramState &s)
{
    QStringList out;
    for (const PinListPin &r : s.PinListPins)
        out << rowText(r);
    return out;
}

} // namespace

// The separator found here holds for the rows below. Under semicolons "3;1,5;2" gives a height of
// 1.5, as the comma is then a decimal mark, and the tenth field "extra" is dropped. Two TABs in a
// row keep an empty field. With commaSeparated false, "Component,U2" stays one field, so no
// component is found.
TEST(PinListReader, SeparatorChosenByTheComponentLine)
{
    struct Case {
        const char *name;
        bool commaSeparated;
        QStringList lines;
        QString component;
        QStringList rows;
    };
    const Case cases[] = {
        {"blanks", true,
         {"Component  U1", "Pin Height Width X Y", "1  10 20 30.5 40  A1 POWER VDD Rect"},
         "U1", {"1|10|20|30.5|40|A1|POWER|VDD|Rect"}},
        {"TAB from the COMPONENT line on", true,
         {"Component\tU 1", "Pin\tHeight", "2\t1\t2\t3\t4\t\tSIG\tN 1\tOval"},
         "U 1", {"2|1|2|3|4||SIG|N 1|Oval"}},
        {"semicolon", true, {"COMPONENT;U7", "PIN", "3;1,5;2;3;4;P;T;N;S;extra"}, "U7",
         {"3|1.5|2|3|4|P|T|N|S"}},
        {"comma where 1.1 is written with a point", true,
         {"Component,U2", "Pin", "4,1,2,3,4,P,T,N,S"}, "U2", {"4|1|2|3|4|P|T|N|S"}},
        {"comma kept as blank where 1,1 is written", false,
         {"Component,U2", "Pin", "5 1 2 3 4"}, "", {"5|1|2|3|4||||"}},
    };
    for (const Case &c : cases) {
        ProgramState s;
        s.CommaSeparated = c.commaSeparated;
        EXPECT_TRUE(LoadPinList(s, c.lines).ok) << c.name;
        EXPECT_EQ(S(s.PinListComponent), S(c.component)) << c.name;
        EXPECT_EQ(S(rows(s)), S(c.rows)) << c.name;
    }
}

TEST(PinListReader, HeaderKeysAndFieldCounts)
{
    ProgramState s;
    ASSERT_TRUE(LoadPinList(s, {"File Path: /x/y.PinList", "Created: today", "Part  ABC",
                                "Die Width  5000.000", "Die Height  4000", "Die Thickness  ??",
                                "Origin  Center", "Technology Flip_Chip", "Back Bias  VSS",
                                "Pin   Height"})
                    .ok);
    EXPECT_EQ(S(s.PinListPart), S("ABC"));
    EXPECT_EQ(S(s.PinListDieWidth), S("5000.000"));
    EXPECT_EQ(S(s.PinListDieHeight), S("4000"));
    EXPECT_EQ(S(s.PinListDieThickness), S("??"));
    EXPECT_EQ(S(s.PinListOrigin), S("Center"));
    EXPECT_TRUE(s.PinListTechnology);
    EXPECT_TRUE(s.PinListBias.isEmpty()); // "Back Bias  VSS" splits into three fields at blanks
    EXPECT_TRUE(s.PinListPins.empty());

    // The die keys need three fields. Blanks split "Die Width  5000.000" into three, but under
    // TABs "Die Width" is one field, so the line has only two and is not taken.
    ProgramState t;
    ASSERT_TRUE(LoadPinList(t, {"Component\tU1", "Die Width\t5000", "Die\tHeight\t300",
                                "Back Bias\tVDD", "PIN", "\t\t", "Technology wire bond x"})
                    .ok);
    EXPECT_TRUE(t.PinListDieWidth.isEmpty()); // two fields only
    EXPECT_EQ(S(t.PinListDieHeight), S("300"));
    EXPECT_EQ(S(t.PinListBias), S("VDD"));
    // A line of TABs is a row; a TECHNOLOGY line of the wrong count is a row too, but one that
    // names no pin (its pin field is a word), so it is skipped and named.
    EXPECT_EQ(S(rows(t)), S(QStringList({"0|0|0|0|0||||"})));
}

TEST(PinListReader, PinNumbersRoundHalfToEvenAndOutOfRangeIsAnError)
{
    ProgramState s;
    ASSERT_TRUE(LoadPinList(s, {"PIN", "2.5", "3.5", "-7", "12"}).ok);
    QList<int> pins;
    for (const PinListPin &r : s.PinListPins)
        pins << r.Pin;
    EXPECT_EQ(pins, QList<int>({2, 4, -7, 12}));

    // 40000 is out of range for a pin, so the whole load fails and names its line, counted from 1
    // with the heading included. Pin 1 and the four pins of the earlier load are gone too: no
    // partial list stays behind.
    PinListReadResult r = LoadPinList(s, {"PIN", "1", "40000 1 1 1 1", "3"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 3);
    EXPECT_TRUE(s.PinListPins.empty());
}

TEST(PinListNetList, GeneratedFromRowsWithNumberedNets)
{
    ProgramState s;
    s.PinListComponent = "U1";
    s.PinListPart = "ABC";
    s.PinListPins = {{1, 0, 0, 0, 0, "", "VDD", "", ""}, {2, 0, 0, 0, 0, "", "", "", ""},
                     {3, 0, 0, 0, 0, "", "", "", ""}};
    // Unnamed pins take numbers from a counter of their own, not from the pin number: pins 2 and 3
    // become NET1 and NET2.
    EXPECT_EQ(S(NetListFromPins(s)), S(QStringList({"PATH,ABC(MAINHIER)", "(COMPONENTS", "U1,ABC", ")", "(VALUES",
                           "U1,NONE", ")", "(NODES", "(VDD", "U1,1", ")", "(NET1", "U1,2", ")",
                           "(NET2", "U1,3", ")", ")", "),ABC"})));
    // The generated names are also written back into the rows, so the rows and the net list agree
    // afterwards.
    EXPECT_EQ(S(s.PinListPins[1].Net), S("NET1"));
    EXPECT_EQ(S(s.PinListPins[2].Net), S("NET2"));
}

TEST(PinListPads, PlacedInBothOriginModes)
{
    ProgramState s;
    s.DieOutlineEX = 15000;
    s.DieOutlineEY = 15000;
    s.DieWidth = "1000";
    s.DieHeight = "1000";
    ASSERT_TRUE(ComputeDieScale(s));
    EXPECT_EQ(s.ScaleX, 15);
    const PinListPin row{7, 80, 60, 100, 100, "A7", "VDD", "POWER", "Rect"};

    // X and Y are the centre of the pad. Across, (100 - 30) * 15 = 1050 and (100 + 30) * 15 =
    // 1950. Y runs upwards in the file but downwards in the outline, so Y1 is 15000 - (100 + 40) *
    // 15 = 12900 and Y2 is 15000 - (100 - 40) * 15 = 14100.
    DiePad p = PadFromPinRow(s, row);
    EXPECT_EQ(S(p.PadName), S("7"));
    EXPECT_EQ(S(p.Typ), S("POWER"));
    EXPECT_FLOAT_EQ(p.X1, 1050);
    EXPECT_FLOAT_EQ(p.X2, 1950);
    EXPECT_FLOAT_EQ(p.X, 1500);
    EXPECT_FLOAT_EQ(p.Y1, 12900);
    EXPECT_FLOAT_EQ(p.Y2, 14100);
    EXPECT_FLOAT_EQ(p.Y, 13500);

    // With Center set the origin is the middle of the outline, 7500 both ways: X1 is 7500 + 70 *
    // 15 = 8550 and Y1 is 7500 - 140 * 15 = 5400.
    s.Center = true;
    p = PadFromPinRow(s, row);
    EXPECT_FLOAT_EQ(p.X1, 8550);
    EXPECT_FLOAT_EQ(p.X2, 9450);
    EXPECT_FLOAT_EQ(p.Y1, 5400);
    EXPECT_FLOAT_EQ(p.Y2, 6600);

    p = PadFromPinRow(s, {1, 0, 0, 0, 0, "", "", "", ""});
    EXPECT_FLOAT_EQ(p.X1, 7500);
    EXPECT_FLOAT_EQ(p.X2, 7500);
    EXPECT_FLOAT_EQ(p.Y, 7500);

    s.DieHeight = "0";
    EXPECT_FALSE(ComputeDieScale(s));
}

TEST(PinListProject, ExtensionReplacedByPrj)
{
    EXPECT_EQ(S(ProjectNameForPinList("/w/chip.PinList")), S("/w/chip.prj"));
    EXPECT_EQ(S(ProjectNameForPinList("/w/chip.txt")), S("/w/chip.prj"));
    EXPECT_EQ(S(ProjectNameForPinList("/w.x/chip")), S("/w.x/chip.prj"));
}

namespace {

struct WriterFixture : ::testing::Test {
    ProgramState s;
    void SetUp() override
    {
        s.DieOutlineEX = 15000;
        s.DieOutlineEY = 12000;
        s.DieWidth = "1000";
        s.DieHeight = "800";
        s.DieThickness = "";
        ASSERT_TRUE(ComputeDieScale(s));
        s.PinListComponent = "U1";
        s.Components = {{"U1", "CHIP", false}};
        s.Part = "U1";
    }
    // Places the pads with the scale and origin mode of the moment, so s.Center has to be set
    // before the call.
    void padsFrom(const std::vector<PinListPin> &rows)
    {
        s.Pads.clear();
        for (const PinListPin &r : rows)
            s.Pads.push_back(PadFromPinRow(s, r));
    }
};

} // namespace

TEST_F(WriterFixture, FixedLayout)
{
    padsFrom({{7, 80, 60, 100, 100, "A7", "VDD", "POWER", ""},
              {12, 50, 50, 500, 790, "", "", "", "Oval"}});
    QStringList lines;
    ASSERT_TRUE(PinListBody(s, lines));
    EXPECT_EQ(S(lines.mid(0, 15)), S(QStringList({"", "Component  U1", "Part  CHIP", "", "Die Width  1000.000",
                           "Die Height  800.000", "Die Thickness  ??", "", "Origin  LLC", "",
                           "Technology Wire_Bond", "Back Bias  ??", "",
                           "Pin             Height             Width                 X"
                           "                 Y  PkgPin  Type    Net       Shape",
                           "7               80.000            60.000           100.000"
                           "           100.000  A7      POWER   VDD       Rectangle"})));
    EXPECT_EQ(S(lines[15]), S("12              50.000            50.000           500.000"
                         "           790.000  ??      ??      ??12      Oval"));
}

TEST_F(WriterFixture, WrittenPinListReadsBackToTheSamePads)
{
    for (bool center : {false, true}) {
        s.Center = center;
        padsFrom({{7, 80, 60, 100, 100, "A7", "VDD", "POWER", "Rect"},
                  {8, 40, 40, -300, 50, "", "GND", "", "Oval"}});
        if (center)
            s.Pads[1] = PadFromPinRow(s, {8, 40, 40, -300, 50, "", "GND", "", "Oval"});
        const std::vector<DiePad> before = s.Pads;
        QStringList lines{"File Path: x", "Created: y"};
        ASSERT_TRUE(PinListBody(s, lines));

        ProgramState r;
        ASSERT_TRUE(LoadPinList(r, lines).ok);
        EXPECT_EQ(S(r.PinListOrigin), S(center ? "Center" : "LLC"));
        // The pin list holds the die size but not the outline, so the outline is copied over. All
        // of this must be in place before ComputeDieScale, and the scale before PadFromPinRow.
        r.DieOutlineEX = s.DieOutlineEX;
        r.DieOutlineEY = s.DieOutlineEY;
        r.DieWidth = r.PinListDieWidth;
        r.DieHeight = r.PinListDieHeight;
        r.Center = center;
        ASSERT_TRUE(ComputeDieScale(r));
        ASSERT_EQ(r.PinListPins.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            DiePad p = PadFromPinRow(r, r.PinListPins[i]);
            EXPECT_EQ(S(p.PadName), S(before[i].PadName));
            EXPECT_EQ(S(p.Net), S(before[i].Net));
            EXPECT_NEAR(p.X1, before[i].X1, 0.01) << center;
            EXPECT_NEAR(p.Y1, before[i].Y1, 0.01) << center;
            EXPECT_NEAR(p.X2, before[i].X2, 0.01) << center;
            EXPECT_NEAR(p.Y2, before[i].Y2, 0.01) << center;
        }
    }
}

TEST_F(WriterFixture, WideValuesWidenTheirColumnsAndReadBack)
{
    padsFrom({{12345, 10, 10, 100, 100, "PKG-PIN-LONG", "", "VERYLONGTYPE", "Rect"},
              {2, 10, 10, 200, 100, "B2", "N2", "SIG", ""}});
    s.Pads[0].PadName = "12345";
    QStringList lines;
    ASSERT_TRUE(PinListBody(s, lines));
    // A column grows with its longest text: the five digits of 12345 move Height one place to the
    // right, and the twelve characters of PKG-PIN-LONG make that column thirteen wide instead of
    // eight, one blank included.
    EXPECT_EQ(S(lines[13]), S("Pin              Height             Width                 X"
                         "                 Y  PkgPin       Type         Net       Shape"));
    EXPECT_EQ(S(lines[14]), S("12345            10.000            10.000           100.000"
                         "           100.000  PKG-PIN-LONG VERYLONGTYPE ??12345   Rect"));
    ProgramState r;
    ASSERT_TRUE(LoadPinList(r, lines).ok);
    ASSERT_EQ(r.PinListPins.size(), 2u);
    EXPECT_EQ(S(rowText(r.PinListPins[0])), S("12345|10|10|100|100|PKG-PIN-LONG|VERYLONGTYPE|??12345|Rect"));
    EXPECT_EQ(S(rowText(r.PinListPins[1])), S("2|10|10|200|100|B2|SIG|N2|Rectangle"));
}

TEST_F(WriterFixture, NoPadsWritesTheHeadersOnlyAndNoScaleStops)
{
    QStringList lines;
    ASSERT_TRUE(PinListBody(s, lines));
    // The fourteen lines run from the leading blank line to the column titles, which is why the
    // first row is at index 14 in the other tests.
    EXPECT_EQ(lines.size(), 14);
    s.Pads.push_back(DiePad());
    s.ScaleX = 0;
    QStringList more;
    EXPECT_FALSE(PinListBody(s, more));
}

// Names the reader would cut, or take for a key line, are written in double quotes and read back
// whole; every other name keeps its bytes (a type with a quote inside it).
TEST_F(WriterFixture, NamesWithBlanksAreQuotedAndReadBackWhole)
{
    // PinListComponent still holds U1 from SetUp, yet the Component line shows this name: the
    // writer takes it from s.Part.
    s.Part = "U 1;A";
    s.Components = {{"U 1;A", "MY CHIP", false}};
    padsFrom({{7, 80, 60, 100, 100, "P 7", "VDD CORE", "PO\"WER", "Round pad"},
              {8, 40, 40, 300, 50, "B8", "GND", "GROUND", "Oval"}});
    s.Pads[1].PadName = "Part8"; // a pin that would read as the PART line
    QStringList lines;
    ASSERT_TRUE(PinListBody(s, lines));
    EXPECT_EQ(S(lines[1]), S("Component  \"U 1;A\""));
    EXPECT_EQ(S(lines[2]), S("Part  \"MY CHIP\""));
    EXPECT_TRUE(lines[14].startsWith("7   ")) << S(lines[14]);
    // The quotes count towards the width: "P 7" takes five characters, and three blanks fill the
    // eight of its column.
    EXPECT_TRUE(lines[14].endsWith("\"P 7\"   PO\"WER  \"VDD CORE\"  \"Round pad\"")) << S(lines[14]);
    EXPECT_TRUE(lines[15].startsWith("\"Part8\"")) << S(lines[15]);

    ProgramState r;
    r.CommaSeparated = true;
    const PinListReadResult result = LoadPinList(r, lines);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.skipped.skipped, 1) << "a pin that is no number names no pin";
    EXPECT_EQ(result.skipped.firstSkippedLine, 16);
    EXPECT_EQ(S(r.PinListComponent), S("U 1;A")) << "the quoted \";\" chooses no separator";
    EXPECT_EQ(S(r.PinListPart), S("MY CHIP"));
    ASSERT_EQ(r.PinListPins.size(), 1u);
    EXPECT_EQ(S(rowText(r.PinListPins[0])), S("7|80|60|100|100|P 7|PO\"WER|VDD CORE|Round pad"));

    // Without such names the bytes are those of before.
    s.Part = "U1";
    s.Components = {{"U1", "CHIP", false}};
    padsFrom({{7, 80, 60, 100, 100, "A7", "VDD", "POWER", ""}});
    QStringList plain;
    ASSERT_TRUE(PinListBody(s, plain));
    EXPECT_FALSE(plain.join("").contains('"'));
}

// Inside quotes a separator is plain text, a doubled quote stands for one, and blanks between the
// closing quote and the next separator are passed over. In the open quote case the blanks split as
// usual, so the last four fields kept are "P, 1, T and N, and S falls away as the tenth.
TEST(PinListReader, QuotedFieldsUnderEverySeparator)
{
    struct Case {
        const char *name;
        QStringList lines;
        QString component;
        QString row;
    };
    const Case cases[] = {
        {"blanks", {"Component  \"U 1\"", "Pin", "1 2 3 4 5 \"P 1\" \"T\"\"Y\" \"VDD CORE\" \"a b\""},
         "U 1", "1|2|3|4|5|P 1|T\"Y|VDD CORE|a b"},
        {"TAB", {"Component\t\"U\t1\"", "Pin", "1\t2\t3\t4\t5\t\"P;\t1\" \t\t\"VDD CORE\"\tS"},
         "U\t1", "1|2|3|4|5|P;\t1||VDD CORE|S"},
        {"semicolon", {"COMPONENT;\"U;1\"", "PIN", "1;2;3;4;5;\"P;1\" ; \"\" ;\"N;1\";S"},
         "U;1", "1|2|3|4|5|P;1||N;1|S"},
        // A quote that does not close before the next separator reads as it stands.
        {"open quote", {"Component  U1", "Pin", "1 2 3 4 5 \"P 1 T N S"}, "U1", "1|2|3|4|5|\"P|1|T|N"},
        {"quote inside", {"Component  U1", "Pin", "1 2 3 4 5 P\"1 T N S"}, "U1", "1|2|3|4|5|P\"1|T|N|S"},
    };
    for (const Case &c : cases) {
        ProgramState s;
        s.CommaSeparated = true;
        ASSERT_TRUE(LoadPinList(s, c.lines).ok) << c.name;
        EXPECT_EQ(S(s.PinListComponent), S(c.component)) << c.name;
        ASSERT_EQ(s.PinListPins.size(), 1u) << c.name;
        EXPECT_EQ(S(rowText(s.PinListPins[0])), S(c.row)) << c.name;
    }
}

// A row whose pin field holds a word names no pin: it is skipped and named, where before it made
// pad 0 of whatever its other fields held. Short rows and empty pins keep their meaning.
TEST(PinListReader, RowsThatNameNoPinAreSkippedAndNamed)
{
    struct Case {
        const char *name;
        QStringList lines;
        int skipped, firstLine, pins;
        bool ok;
    };
    // It is enough that the pin field starts like a number: 12a and &H1F pass, A1 does not.
    const Case cases[] = {
        {"a row of the KLD converter cut to its type", {"Pin", "1 1 1 1 1", "??", "2"}, 1, 3, 2, true},
        {"a pin of letters", {"Pin", "A1 10 10 0 0 P T N S", "B2 1", "3 1"}, 2, 2, 1, true},
        {"short rows and a line of TABs", {"Pin", "4", "5 1 2", "\t\t"}, 0, 0, 3, true},
        {"numbers in every form", {"Pin", "&H1F", "12a", "-3", "+4", ".5", "1,5"}, 0, 0, 6, true},
        {"nothing but such rows", {"Component U1", "Pin", "CBP 1 2", "x"}, 2, 3, 0, false},
    };
    for (const Case &c : cases) {
        ProgramState s;
        const PinListReadResult r = LoadPinList(s, c.lines);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.skipped.skipped, c.skipped) << c.name;
        EXPECT_EQ(r.skipped.firstSkippedLine, c.firstLine) << c.name;
        EXPECT_EQ(int(s.PinListPins.size()), c.pins) << c.name;
        // Skipped rows alone do not fail a load; it fails when they leave no pin at all. A list
        // with a heading and no rows still loads as ok.
        if (!c.ok) {
            EXPECT_TRUE(r.noPin) << c.name;
            EXPECT_TRUE(PinListReadFailure(r, "/w/x.PinList").contains("line 3:\nCBP 1 2")) << c.name;
        }
    }
}
