/*
 * Checks the data sheet in its three forms: tables as text lines, the header block as text lines,
 * and the RTF document that joins a picture with such lines. Tests fill a ProgramState from the
 * fixture design, change what they need and call the functions on it. Most text is compared blank
 * for blank, because the columns are held by position alone. A flag chooses between the base die
 * by itself and the fuller sheet with bond pads, wires and the stacked die.
 */
#include "exchange/ExchangeFixture.h"

#include "exchange/DataSheet.h"
#include "exchange/RtfWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tess;

TEST(DataSheet, TablesOnTheBondPadTab)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList t = DataSheetTableLines(s, true);
    // Matches whole lines, so "Wirebonds" does not find "Stitched Wirebonds". Gives -1 when there
    // is no such line.
    const auto at = [&](const char *line) { return t.indexOf(QString::fromLatin1(line)); };
    ASSERT_EQ(at("Component Bond Pads"), 0);
    EXPECT_EQ(t[1], QStringLiteral("  CBP#        Xcoord        Ycoord    Length     Width  Edge    SignalName"));
    EXPECT_EQ(t[1].indexOf(QLatin1String("Edge")), 56);
    EXPECT_EQ(t[1].indexOf(QLatin1String("SignalName")), 64);
    // The net name is filled up with blanks to its column width, so the blanks at the end belong
    // to the expected text.
    EXPECT_EQ(t[2], QStringLiteral("     1        30.000       400.000    40.000    60.000  L       VDD             "));
    // A pad without a net: "NET" and its name, not aligned; a name longer than its column stays whole.
    EXPECT_EQ(t[3], QStringLiteral("     2       500.000        20.000    60.000    40.000  B       NET2"));
    // The name has 13 characters in a column of 6. X keeps its own width of 14, so it and what
    // follows move 7 places to the right.
    EXPECT_TRUE(t[4].startsWith(QLatin1String("LONGPADNAME13       970.000")));
    // The stacked pad stitched to pad 4 carries pad 4's net.
    EXPECT_TRUE(t[6].startsWith(QLatin1String("    S1       500.000       600.000")));
    EXPECT_TRUE(t[6].endsWith(QLatin1String("GND             ")));

    const int sbp = at("Substrate Bond Pads");
    // The lines below are found by their distance from this title, so a missing title has to end
    // the test here.
    ASSERT_GT(sbp, 0);
    EXPECT_EQ(t[sbp - 2], QString());
    // The column headings stand one line below the title and the first row two below.
    EXPECT_EQ(t[sbp + 2], QStringLiteral("     1      -110.000       420.000    20.000    10.000     5.000  Rectangle  "));
    EXPECT_EQ(t[sbp + 3], QStringLiteral("     2       480.000      -130.000    20.000    10.000    10.000  Oval       "));
    const int wb = at("Wirebonds");
    EXPECT_EQ(t[wb + 2], QStringLiteral("     1        30.000       400.000    A1      -110.000       420.000 200.000   0.000"));
    const int st = at("Stitched Wirebonds");
    ASSERT_GT(st, 0);
    EXPECT_EQ(t[st + 2], QStringLiteral("    S1       500.000       600.000     4       500.000       780.000 350.000 200.000"));
    // A stitch to a pad that is gone shows "??" there.
    EXPECT_EQ(t[st + 3], QStringLiteral("    ??            ??            ??     4       500.000       780.000 350.000 200.000"));
}

// Of several pads of one name the last counts; of several stitches from one stacked pad, the
// last that reaches a pad gives its net.
TEST(DataSheet, StitchesTakeTheLastPadOfANameAndTheirLastReachingStitch)
{
    ProgramState s;
    exfix::makeDesign(s);
    const auto four = std::find_if(s.Pads.begin(), s.Pads.end(), [](const DiePad &p) { return p.PadName == "4"; });
    ASSERT_NE(four, s.Pads.end());
    // The copy keeps the name "4" and differs in its net, so the net shown for S1 tells which of
    // the two pads was used.
    DiePad later = *four;
    later.Net = QStringLiteral("LATER");
    s.Pads.push_back(later);
    // The first stitch reaches pad 2, the second reaches the pads named 4, where the later one
    // counts, and the third reaches nothing. The third must not wipe out the second, so S1 ends
    // with the net LATER.
    s.Stitches = {{"S1", "2", false}, {"S1", "4", false}, {"S1", "nope", false}};
    const QStringList t = DataSheetTableLines(s, true);
    // The blank after S1 keeps longer names such as S10 from matching. The first hit is the row in
    // the component table, which comes before the stitches and carries the net.
    const auto row = std::find_if(t.begin(), t.end(), [](const QString &l) { return l.startsWith("    S1 "); });
    ASSERT_NE(row, t.end());
    EXPECT_TRUE(row->endsWith(QLatin1String("LATER           "))) << row->toStdString();
}

TEST(DataSheet, DieTabHasOnlyTheComponentPads)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList t = DataSheetTableLines(s, false);
    EXPECT_EQ(t.size(), 2 + 4); // header lines and the four pads of the base die
    EXPECT_FALSE(t.join(QLatin1Char('\n')).contains(QLatin1String("Wirebonds")));
}

TEST(DataSheet, HeaderBlock)
{
    ProgramState s;
    exfix::makeDesign(s);
    // The date is passed in, so the expected text does not depend on the day of the run.
    const QDate today(2026, 12, 13);
    const QStringList h = DataSheetHeaderLines(s, false, today);
    const QStringList expected = {
        "Component       CHIP                              Created 13Dec2026",
        "Part            Dummy                             Coordinate Origin Lower Left Corner",
        "Back Bias                                         Units Microns",
        "Die Height           800.000                      Pin 1 Pointer ",
        "Die Width           1000.000                      Pin 2 Pointer ",
        "Die Thickness        200.000                      Technology Wire_Bond",
        "",
    };
    EXPECT_EQ(h, expected);

    // Until now the part read "Dummy"; this entry for CHIP supplies PART-7.
    s.Components.push_back({QStringLiteral("CHIP"), QStringLiteral("PART-7")});
    const QStringList st = DataSheetHeaderLines(s, true, today);
    // The stacked die's value follows after " / " and uses up blanks of the left half, so
    // "Created" still begins in the same column.
    EXPECT_EQ(st[0], QStringLiteral("Component       CHIP / TOP                        Created 13Dec2026"));
    EXPECT_EQ(st[1], QStringLiteral("Part            PART-7 / top                      Coordinate Origin Lower Left Corner"));
    EXPECT_EQ(st[3], QStringLiteral("Die Height           800.000 /      400.000       Pin 1 Pointer "));
}

TEST(DataSheet, RtfHoldsThePictureAsPngThenAPageBreakThenTheTables)
{
    ProgramState s;
    exfix::makeDesign(s);
    QImage picture = DataSheetPicture(s, true, QDate(2026, 12, 13));
    ASSERT_EQ(picture.width(), kSheetPictureWidth / kSheetTwipsPerPixel);
    ASSERT_EQ(picture.height(), kSheetPictureHeight / kSheetTwipsPerPixel);
    // Drawn on white, with something dark in the drawing and in the header block.
    int dark = 0;
    // Looks at every second pixel in both directions, a quarter of the picture, and counts those
    // darker than middle grey.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);

    DataSheetRtf sheet;
    sheet.setTableLines({QStringLiteral("a {brace} and \\ back"), QStringLiteral("Ü")});
    ASSERT_TRUE(PasteScratchToDataSheet(picture, &sheet));
    const QByteArray rtf = sheet.bytes();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Trimmed because a line end may follow the closing brace.
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // A text that is missing gives -1, so the comparisons below check presence as well as order.
    // The table text is looked for with its braces escaped, since plain ones would open and close
    // RTF groups.
    const qsizetype pict = rtf.indexOf("\\pngblip"), page = rtf.indexOf("\\page"), text = rtf.indexOf("a \\{brace\\}");
    EXPECT_GT(pict, 0);
    EXPECT_GT(page, pict);
    EXPECT_GT(text, page);
    EXPECT_TRUE(rtf.contains("and \\\\ back"));
    // RTF writes the character by its decimal code, 220 for U+00DC, and "?" is what a reader
    // without Unicode shows instead.
    EXPECT_TRUE(rtf.contains("\\u220?"));
    // The goal sizes are in twips, 1440 to the inch, so 10080 by 12960 is 7 by 9 inches.
    EXPECT_TRUE(rtf.contains("\\picwgoal10080\\pichgoal12960"));

    // The picture's bytes are a PNG that reads back at its size.
    const QRegularExpression hexRun(QStringLiteral("\\\\pichgoal12960\\n([0-9a-f\\n]+)\\}"));
    const QRegularExpressionMatch m = hexRun.match(QString::fromLatin1(rtf));
    ASSERT_TRUE(m.hasMatch());
    // The hex digits are broken over several lines; the line ends are taken out before decoding.
    QByteArray png = QByteArray::fromHex(m.captured(1).remove(QLatin1Char('\n')).toLatin1());
    QBuffer buffer(&png);
    // The reader opens the buffer itself. The buffer works on png directly, so both must live
    // until the picture is read.
    QImageReader reader(&buffer, "PNG");
    EXPECT_EQ(reader.read().size(), picture.size());
}
