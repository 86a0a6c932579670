/*
 * Checks the table that carries die pads out to a spreadsheet and back. DieDataLines writes a
 * heading and one row per pad, and ImportDieDataLines finds the pads by the name in the first
 * field and updates them in place. Round-trip tests spoil the pads between the two steps, so a
 * value that comes out right must have been read from the table. The tab flag decides whether bond
 * pads take part, and the design's own settings choose the separator and the centre or lower-left
 * mode.
 */
#include "exchange/ExchangeFixture.h"

#include "editing/PadEdges.h"
#include "exchange/DieDataTable.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Compares two designs pad by pad in the same order. The ASSERT on the counts leaves only this
// helper, so the calling test goes on after it.
void expectPadsNear(const ProgramState &a, const ProgramState &b, bool bondPads)
{
    ASSERT_EQ(a.Pads.size(), b.Pads.size());
    for (size_t i = 0; i < a.Pads.size(); ++i) {
        const DiePad &p = a.Pads[i], &q = b.Pads[i];
        const float u[] = {p.X1, p.X2, p.X, p.Y1, p.Y2, p.Y}, v[] = {q.X1, q.X2, q.X, q.Y1, q.Y2, q.Y};
        // Values are compared after division by ten, so 0.001 here allows 0.01 in the stored
        // value. That leaves room for the rounding to three decimals in the table.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(u[k] / 10, v[k] / 10, 0.001) << p.PadName.toStdString() << " " << k;
        EXPECT_EQ(p.Tier, q.Tier) << p.PadName.toStdString();
        // A pad without a tier is written with empty bond pad fields, so it has no bond pad to
        // compare.
        if (!bondPads || p.Tier.isEmpty())
            continue;
        const float w[] = {p.WBPX, p.WBPY, p.WBPX1, p.WBPX2, p.WBPY1, p.WBPY2};
        const float x[] = {q.WBPX, q.WBPY, q.WBPX1, q.WBPX2, q.WBPY1, q.WBPY2};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(w[k] / 10, x[k] / 10, 0.001) << p.PadName.toStdString() << " bond pad " << k;
    }
}

} // namespace

TEST(DieDataTable, BothTabs)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[0].Typ = QStringLiteral("Power");
    const QStringList wb = DieDataLines(s, true);
    // The heading and the design's five pads.
    ASSERT_EQ(wb.size(), 6);
    EXPECT_EQ(wb[0], QStringLiteral("*DiePad,PckagePin,Typ,X,Y,Width,Height,Edge,Net,Tier,WBPX,WBPY,WBPW,WBPH,WBPRot,"
                                    "Shape"));
    // A left pad: WBPW runs along the side (Y), WBPH across it.
    EXPECT_EQ(wb[1], QStringLiteral("1,A1,Power,30.000,400.000,60.000,40.000,L,VDD,0,-110.000,420.000,10.000,20.000,"
                                    "5.000,Rectangle"));
    // Without a bond pad the six fields from Tier to WBPRot are empty, but Shape is still written
    // as the sixteenth field.
    EXPECT_EQ(wb[4], QStringLiteral("4,,,500.000,780.000,40.000,40.000,T,GND,,,,,,,Rectangle"));

    const QStringList die = DieDataLines(s, false);
    // The heading stops after nine columns on this tab, while the rows keep all sixteen fields.
    // Shape thus has the same place on both tabs.
    EXPECT_EQ(die[0], QStringLiteral("*DiePad,PckagePin,Typ,X,Y,Width,Height,Edge,Net"));
    EXPECT_EQ(die[1], QStringLiteral("1,A1,Power,30.000,400.000,60.000,40.000,L,VDD,,,,,,,Rectangle"));

    s.CommaSeparated = false;
    EXPECT_EQ(DieDataLines(s, false)[1], QStringLiteral("1\tA1\tPower\t30.000\t400.000\t60.000\t40.000\tL\tVDD\t\t\t"
                                                        "\t\t\t\tRectangle"));
}

TEST(DieDataTable, RoundTripOnEachTab)
{
    // Covers the four combinations of mode and tab, each with a freshly made pair of designs.
    for (bool centre : {false, true})
        for (bool bondPadTab : {false, true}) {
            ProgramState original;
            exfix::makeDesign(original);
            original.Center = centre;
            const QStringList table = DieDataLines(original, bondPadTab);
            ProgramState s;
            exfix::makeDesign(s);
            s.Center = centre;
            for (DiePad &p : s.Pads) {
                // Moving one edge and not its opposite changes size and position together, so the
                // import has to restore both.
                p.X1 += 33;
                p.Y2 += 21;
                p.recomputeCentre();
                p.WBPX += 40;
                p.PckagePin = QStringLiteral("old");
            }
            std::vector<int> snapped;
            // The callback receives the index of each pad that is to be snapped; here the calls
            // are only counted.
            ImportDieDataLines(s, table, bondPadTab, [&](int pad) { snapped.push_back(pad); });
            CkBPData(s);
            if (bondPadTab) {
                expectPadsNear(original, s, true);
            } else {
                // The die tab takes back the pads; bond pads stay where they were.
                ProgramState t = original;
                for (size_t i = 0; i < t.Pads.size(); ++i)
                    t.Pads[i].WBPX = s.Pads[i].WBPX;
                expectPadsNear(t, s, false);
                // The shift of 40 made above must survive, which shows that the die tab left the
                // bond pad alone.
                EXPECT_EQ(s.Pads[0].WBPX, original.Pads[0].WBPX + 40);
            }
            EXPECT_EQ(s.Pads[0].PckagePin, QStringLiteral("A1"));
            // Pads are snapped only in centre mode with the bond pad tab, and then just three of
            // the five.
            EXPECT_EQ(snapped.size(), centre && bondPadTab ? 3u : 0u);
        }
}

TEST(DieDataTable, EmptyBondPadFieldsLeaveTierAndBondPad)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList dieTab = DieDataLines(s, false);
    const DiePad before = s.Pads[0];
    // Rows of the die tab are read as if from the bond pad tab. An empty field must mean "leave as
    // it is", not 0.
    ImportDieDataLines(s, dieTab, true, {});
    EXPECT_EQ(s.Pads[0].Tier, before.Tier);
    EXPECT_EQ(s.Pads[0].WBPX, before.WBPX);
    EXPECT_EQ(s.Pads[0].WBPY1, before.WBPY1);
    // A spreadsheet that dropped the empty fields at the end of the row.
    ImportDieDataLines(s, {"1,A1,Power,30.000,400.000,60.000,40.000,L,VDD"}, true, {});
    EXPECT_EQ(s.Pads[0].Tier, before.Tier);
    EXPECT_EQ(s.Pads[0].WBPX, before.WBPX);
    // Shape is not kept like the tier: a row that ends before it clears it.
    EXPECT_EQ(s.Pads[0].Shape, QString());
}

TEST(DieDataTable, TextsHoldingTheSeparatorAreQuotedAndReadBackWhole)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[0].Net = QStringLiteral("A,B");
    s.Pads[0].Typ = QStringLiteral("\"odd\" type");
    s.Pads[0].PckagePin = QStringLiteral("pin \"7\"");
    const QStringList table = DieDataLines(s, true);
    // A text is put in double quotes when it holds the separator or begins with a quote, and
    // quotes inside it are then doubled. So "odd" type becomes """odd"" type", while pin "7", with
    // its quotes further in, is written unchanged.
    EXPECT_TRUE(table[1].contains(QLatin1String(",\"A,B\",")));
    EXPECT_TRUE(table[1].contains(QLatin1String(",\"\"\"odd\"\" type\",")));
    EXPECT_TRUE(table[1].contains(QLatin1String(",pin \"7\",")));

    const QStringList fields = SplitDieDataRow(table[1], QLatin1Char(','));
    // The comma inside A,B must not split the field, so there are still 16, with the net at index
    // 8.
    ASSERT_EQ(fields.size(), 16);
    EXPECT_EQ(fields[8], QStringLiteral("A,B"));

    ProgramState t;
    exfix::makeDesign(t);
    ImportDieDataLines(t, table, true, {});
    EXPECT_EQ(t.Pads[0].Net, QStringLiteral("A,B"));
    EXPECT_EQ(t.Pads[0].Typ, QStringLiteral("\"odd\" type"));
    EXPECT_EQ(t.Pads[0].PckagePin, QStringLiteral("pin \"7\""));
    EXPECT_EQ(t.Pads[0].Shape, QStringLiteral("Rectangle"));
}

// Texts the reader would skip, trim or cut (a pad name beginning with "*", which made its row a
// comment; blanks at the ends; a TAB in a comma table; an empty pad name leading a TAB row) are
// written in double quotes, and every row updates its own pad on either separator.
TEST(DieDataTable, OddNamesReadBackOnEitherSeparator)
{
    const QString names[] = {"*1", " lead", "trail ", "a\tb"};
    for (bool comma : {true, false}) {
        ProgramState s;
        exfix::makeDesign(s);
        s.CommaSeparated = comma;
        ASSERT_GE(s.Pads.size(), std::size(names));
        for (size_t i = 0; i < std::size(names); ++i) {
            s.Pads[i].PadName = names[i];
            // The nets take the same names in reverse order, so the pad "*1" gets the net with the
            // TAB. Each odd text is thus tried in more than one column.
            s.Pads[i].Net = names[std::size(names) - 1 - i];
            s.Pads[i].Typ = "\"q" + names[i];
        }
        // The fifth pad, which the loop did not touch, gets the empty name. In a TAB table its row
        // would otherwise begin with the separator.
        s.Pads.back().PadName.clear();
        s.Pads.back().Net = "VDD CORE";
        s.Pads.back().Typ = QStringLiteral("\u00a0nb\u00a0"); // no blank: written as it is, read so
        const QStringList table = DieDataLines(s, true);

        // Copied after the renaming, so that rows can find their pads. Net and Typ are then
        // overwritten, and an "old" left at the end shows a row that was skipped or matched to
        // another pad.
        ProgramState t = s;
        for (DiePad &p : t.Pads) {
            p.Net = "old";
            p.Typ = "old";
        }
        ImportDieDataLines(t, table, true, {});
        for (size_t i = 0; i < s.Pads.size(); ++i) {
            EXPECT_EQ(t.Pads[i].Net, s.Pads[i].Net) << comma << " " << i;
            EXPECT_EQ(t.Pads[i].Typ, s.Pads[i].Typ) << comma << " " << i;
        }
    }
}

TEST(DieDataTable, RowsAndFieldsOutOfTheOrdinary)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[3].PadName = QStringLiteral("1"); // a second pad named 1
    // The first row is a comment because of its "*", although a pad 1 exists. The second has two
    // fields beyond the sixteenth, which are ignored, and the third names no pad and changes
    // nothing.
    const QStringList rows = {
        "*1,X,X,0,0,0,0,L,SKIPPED",
        "1,P,T,100,100,10,10,Right,N,,,,,,,Oval,extra,fields",
        "nosuchpad,P,T,1,1,1,1,L,N",
    };
    // No callback is needed on the die tab, where no pad is snapped in either mode.
    ImportDieDataLines(s, rows, false, {});
    EXPECT_EQ(s.Pads[0].Net, QStringLiteral("N"));
    EXPECT_EQ(s.Pads[0].Shape, QStringLiteral("Oval"));
    EXPECT_EQ(s.Pads[3].Net, QStringLiteral("N")); // lower-left mode updates every pad of the name
    s.Center = true;
    // Put back so that a second update of this pad would show.
    s.Pads[3].Net = QStringLiteral("GND");
    ImportDieDataLines(s, rows, false, {});
    EXPECT_EQ(s.Pads[3].Net, QStringLiteral("GND")); // centre mode only the first

    // Coordinates cannot be converted back through a scale of zero, so this must give a problem
    // text.
    s.ScaleY = 0;
    EXPECT_FALSE(DieDataProblem(s).isEmpty());
}
