/*
 * Runs the KLD writer on the hand-made fixture design and compares the text it gives, line by line
 * or word by word, with rows worked out by hand. Most tests build a fresh design, change a few
 * fields, turn it into lines under a fixed clock and then pick rows by their kind and pad name.
 * They cover the header, the row layouts, split rings, the sign of the rotation, the quoting of
 * names, flip chip and the centre origin. The last test goes through a real file instead, to check
 * refusals, line ends and a design without pads. Expected numbers are in microns, while the design
 * holds picture units, ten to the micron, with Y running downwards.
 */
#include "exchange/ExchangeFixture.h"

#include "core/KldRows.h"
#include "core/TextHelpers.h"
#include "exchange/Columns.h"
#include "exchange/KldWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Fixes the clock and the file dates, so that the header lines can be compared as exact text
// whatever machine runs the test.
KldWriteInfo fixedInfo()
{
    KldWriteInfo info;
    info.outputName = QStringLiteral("t.kld");
    info.now = QDateTime(QDate(2026, 12, 13), QTime(19, 15));
    // Just the die picture has a date here. Other paths get a null QDateTime, which is how the
    // writer is told that a file is missing, so the pin list line of the header must end after its
    // name.
    info.fileTime = [](const QString &path) {
        return path.endsWith(QLatin1String("die.bmp")) ? QDateTime(QDate(2026, 1, 2), QTime(8, 5)) : QDateTime();
    };
    return info;
}

// The state is passed by reference and not copied. The fixture already lists its pads left,
// bottom, right, top, the order an export leaves them in, so tests can go on using pad indexes
// after a call.
QStringList linesOf(ProgramState &s) { return KldLines(s, fixedInfo()); }

// The row whose first two words are these.
QString rowOf(const QStringList &lines, const QString &kind, const QString &name)
{
    // Gives the first match, or an empty string when there is none. The cut is made at plain
    // blanks, so a quoted name holding a blank can't be looked up this way; KldRowWords is used
    // for those.
    for (const QString &l : lines) {
        const QStringList w = SplitLine(l, QLatin1Char(' '));
        if (w.size() > 1 && w[0] == kind && w[1] == name)
            return l;
    }
    return QString();
}

// The blank added to the kind stops it matching a longer word that begins the same way. Comment
// rows are left out too, since they begin with a star: asking for STCH does not return *STCH rows.
QStringList rowsOf(const QStringList &lines, const QString &kind)
{
    QStringList out;
    for (const QString &l : lines)
        if (l.startsWith(kind + QLatin1Char(' ')))
            out << l;
    return out;
}

} // namespace

TEST(KldWriter, HeaderNamesFilesAndMarksAMissingOneWithoutADate)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList l = linesOf(s);
    // The lines below are read by index, so a header that is too short must stop the test here.
    ASSERT_GE(l.size(), 20);
    EXPECT_EQ(l[0], QStringLiteral("Keldmap File Version 3.1 Generated with Tessaline Version 1.2.216"));
    EXPECT_EQ(l[2], QStringLiteral("* Output KLD file = t.kld  (12/13/26 07:15 PM)"));
    // The fixture's pin list has a folder in its path, but the header shows the bare file name,
    // and no date because fixedInfo gives none for it.
    EXPECT_EQ(l[4], QStringLiteral("* Input Pin file  = chip.PinList"));
    EXPECT_EQ(l[5], QStringLiteral("* Input Die file  = die.bmp  (01/02/26 08:05 AM)"));
    const QStringList rest = l.mid(6, 21);
    // CompL is the die's height and CompW its width, for both dies. The offsets are the distance
    // between the die centres: the stacked die spans 3100 to 9100 in X, centre 6100, against 5100
    // for the main die, and 1000 picture units are 100 microns. In Y both centres are at 4100,
    // which gives 0.
    const QStringList expected = {
        "* Origin (0,0) at Lower Left Corner of the Die",
        "* Back Bias ??",
        "*",
        "KLD_PART_NAME CHIP",
        "SD_KLD_PART_NAME TOP",
        "UNITS     Microns",
        "TECHNOLOGY Wire_Bond",
        "SD_TECHNOLOGY Wire_Bond",
        "SD_Rotation 90.0000",
        "SD_Xoffset 100.0000",
        "SD_Yoffset 0.0000",
        "",
        "[SD Component Size]",
        "SD_CompL      400.000",
        "SD_CompW      600.000",
        "SD_CompZ      150.000",
        "",
        "[Component Size]",
        "CompL      800.000",
        "CompW     1000.000",
        "CompZ      200.000",
    };
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(l.last(), QStringLiteral("[End CHIP]"));
    EXPECT_EQ(l[l.size() - 2], QString());
}

// Compares whole rows, blanks included, so a change of any column width shows up here.
TEST(KldWriter, RowsLineByLine)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList l = linesOf(s);
    // Length is the pad's extent away from its side of the die: along X for left pad 1, along Y
    // for bottom pad 2, so both give 60 by 40. Ring corners lie half a bond pad outside the stored
    // ring: X1 of tier 0 is -900, which is -100 microns, less half of 20 gives -110. Tiers are
    // counted from 1 in the file. The stitch starts at 350, the die's 200 plus the stacked die's
    // 150, and ends at 200.
    const std::pair<const char *, const char *> rows[] = {
        {"1", "CBP           1          30.000         400.000  CBP-NS           60.000            40.000  VDD         L    Rectangle"},
        // A shape beginning with "O" is written ROUND.
        {"2", "CBP           2         500.000          20.000  CBP-NS           60.000            40.000  NET2        B    ROUND"},
        // The SBP net column is as wide as the longest net of the design (14 here).
        {"1", "SBP           1        -110.000         420.000  SBP-NS           20.000          10.000           5.000  Rectangle  VDD             1"},
        {"2", "SBP           2         480.000        -130.000  SBP-NS           20.000          10.000          10.000  Oval       NET2            2"},
        {"1", "WB  1               30.000           400.000  A1            -110.000           420.000         200.000           0.000"},
        {"1", "SRING 1   Flat          -110.000           910.000          1110.000          -110.000            20.000             0.000  Signal"},
        {"2", "RING  2   Arc           -160.000           960.000          1160.000          -160.000            20.000            15.000  ??"},
        {"S1", "SD_CBP          S1         500.000         600.000  CBP-NS           30.000            30.000  NETS1       T    Rectangle"},
        {"S1", "STCH  S1             500.000           600.000  4              500.000           780.000         350.000         200.000"},
    };
    for (const auto &[name, row] : rows) {
        // The kind is taken from the expected row itself, so the table has to give just the name
        // beside it.
        const QString expected = QString::fromLatin1(row);
        EXPECT_EQ(rowOf(l, expected.section(QLatin1Char(' '), 0, 0), QString::fromLatin1(name)), expected);
    }

    // The untiered top pad: a comment in the SBP section, and one in the WB section because
    // a stitch ends on it; the untiered stacked pad has no SBP line but its stitch comment.
    EXPECT_TRUE(l.contains(QStringLiteral("*SBP          4 NC")));
    // A size of zero means that rowOf found no such row.
    EXPECT_FALSE(rowOf(l, "*SBP", "S1").size());
    EXPECT_TRUE(l.contains(QStringLiteral("*WB           4 Stitch Wirebond")));
    EXPECT_TRUE(l.contains(QStringLiteral("*WB          S1 Stitch Wirebond")));

    // Section order and the headers.
    const auto at = [&](const char *line) { return l.indexOf(QString::fromLatin1(line)); };
    EXPECT_LT(at("[Component Bond Pads]"), at("[SD Component Bond Pads]"));
    EXPECT_LT(at("[SD Component Bond Pads]"), at("[Substrate Bond Pads]"));
    EXPECT_LT(at("[Substrate Bond Pads]"), at("[Wirebonds]"));
    EXPECT_LT(at("[Wirebonds]"), at("[Stitch Wirebonds]"));
    EXPECT_LT(at("[Stitch Wirebonds]"), at("[Rings]"));
    EXPECT_EQ(l[at("[Rings]") + 1],
              QStringLiteral("*     No. Shape       UpperLeftX        UpperLeftY       LowerRightX       LowerRightY  "
                             "           Width              Bulg  Net"));
    EXPECT_EQ(l[at("[Component Bond Pads]") + 1],
              QStringLiteral("*          CBP#          Xcoord          Ycoord  Layer            Length             "
                             "Width  SignalName  Edge Shape"));
}

// A split stores its position in picture units but its gap in microns. The fixture's gap is
// centred on 500 and is 100 wide, so the top side from -110 to 1110 breaks at 450 and 550.
TEST(KldWriter, SplitRingSegmentsLeaveOutTheGapAndRunTopToBottomOnTheSides)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList l = linesOf(s);
    const int h = l.indexOf(QStringLiteral("*     No. Edge          Start            End"));
    ASSERT_GT(h, 0);
    // Top and bottom segments run left to right with growing X, while the left and right ones
    // start at the upper end, 910, and go down to -110.
    const QStringList expected = {
        "SRSEG  1  T          -110.000         450.000",
        "SRSEG  1  T           550.000        1110.000",
        "SRSEG  1  L           910.000        -110.000",
        "SRSEG  1  B          -110.000        1110.000",
        "SRSEG  1  R           910.000        -110.000",
        "",
    };
    EXPECT_EQ(l.mid(h + 1, 6), expected);

    // Gaps at the side's ends and touching gaps leave no empty segments.
    s.SplitRings.clear();
    const float sideStart = -1000, sideEnd = 11200; // ring corners less and plus half the bond pad
    // In microns the gaps cover -110 to -60, 140 to 240, 240 to 290 and 1060 to 1110. The first
    // and last reach the ends of the side and the middle two meet at 240, so two segments remain:
    // -60 to 140 and 290 to 1060.
    const std::pair<float, float> gaps[] = {
        {sideStart + 250, 50}, {2000, 100}, {2750, 50}, {sideEnd - 250, 50}};
    for (const auto &[pos, gap] : gaps) {
        RingSplit r;
        r.Tier = 0;
        // A side given in lower case must still match, and is written as a capital in the rows.
        r.Edge = QStringLiteral("t");
        r.Pos = pos;
        r.Gap = gap;
        s.SplitRings.push_back(r);
    }
    const QStringList m = linesOf(s);
    QStringList top;
    for (const QString &row : rowsOf(m, "SRSEG"))
        if (SplitLine(row, QLatin1Char(' '))[2] == QLatin1String("T"))
            top << row;
    EXPECT_EQ(top, QStringList({"SRSEG  1  T           -60.000         140.000",
                                "SRSEG  1  T           290.000        1060.000"}));
}

// Each case stores the same rotation, 5, so the sign comes from the positions alone. It is
// positive when the bond pad lies above a left pad, below a right pad, right of a top pad or left
// of a bottom pad, and negative on the other side. A left pad level with its bond pad counts as
// negative.
TEST(KldWriter, RotSignFollowsWhereTheBondPadLies)
{
    struct Case {
        const char *edge;
        float padX, padY, sbpX, sbpY; // user units
        const char *rot;
    } cases[] = {
        {"L", 30, 400, -110, 420, "5.000"},  {"L", 30, 400, -110, 380, "-5.000"},
        {"L", 30, 400, -110, 400, "-5.000"}, {"R", 970, 400, 1110, 380, "5.000"},
        {"R", 970, 400, 1110, 420, "-5.000"}, {"T", 500, 780, 520, 910, "5.000"},
        {"T", 500, 780, 480, 910, "-5.000"}, {"B", 500, 20, 480, -110, "5.000"},
        {"B", 500, 20, 520, -110, "-5.000"},
    };
    for (const Case &c : cases) {
        ProgramState s;
        exfix::makeDesign(s);
        // The single pad below replaces the whole pad list, so the stacked die and the stitches,
        // which name the old pads, are taken out as well.
        s.SD_FileName.clear();
        s.Stitches.clear();
        DiePad p = exfix::pad(QStringLiteral("9"), QString::fromLatin1(c.edge), c.padX, c.padY, 40, 40);
        exfix::bondPad(p, 0, c.sbpX, c.sbpY, 5);
        s.Pads = {p};
        const QStringList w = SplitLine(rowOf(linesOf(s), "SBP", "9"), QLatin1Char(' '));
        ASSERT_GT(w.size(), 7) << c.edge;
        EXPECT_EQ(w[7], QLatin1String(c.rot)) << c.edge << " " << c.sbpX << " " << c.sbpY;
    }
}

TEST(KldWriter, NegatedZeroIsWrittenWithoutSign)
{
    ProgramState s;
    exfix::makeDesign(s);
    // The right pad lies level with its bond pad: its rotation 0 is negated.
    const QStringList w = SplitLine(rowOf(linesOf(s), "SBP", "LONGPADNAME13"), QLatin1Char(' '));
    ASSERT_GT(w.size(), 7);
    EXPECT_EQ(w[7], QStringLiteral("0.000"));
    // A tiny negative coordinate rounds to zero without a sign.
    s.Pads[0].X = 100 - 0.001f;
    for (const QString &l : linesOf(s))
        EXPECT_FALSE(l.contains(QLatin1String("-0.000"))) << l.toStdString();
}

TEST(KldWriter, LongNamesAndNetsStayWholeInEveryRow)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QString name = QStringLiteral("LONGPADNAME13");
    const QStringList l = linesOf(s);
    const QStringList cbp = SplitLine(rowOf(l, "CBP", name), QLatin1Char(' '));
    // Ten words make a full pad row. A name cut in two or run into its neighbour would change the
    // count and shift the columns checked below.
    ASSERT_EQ(cbp.size(), 10);
    EXPECT_EQ(cbp[7], QStringLiteral("NET_OF_14CHARS"));
    EXPECT_EQ(cbp[8], QStringLiteral("R"));
    const QStringList sbp = SplitLine(rowOf(l, "SBP", name), QLatin1Char(' '));
    ASSERT_EQ(sbp.size(), 11);
    EXPECT_EQ(sbp[9], QStringLiteral("NET_OF_14CHARS"));
    const QStringList wb = SplitLine(rowOf(l, "WB", name), QLatin1Char(' '));
    ASSERT_EQ(wb.size(), 9);
    EXPECT_EQ(wb[4], name); // no package pin: the pad name stands for it

    // A pad without a net gets "NET" and its whole name.
    s.Pads[2].Net.clear();
    EXPECT_EQ(SplitLine(rowOf(linesOf(s), "CBP", name), QLatin1Char(' '))[7], QStringLiteral("NET") + name);

    // A number that fills its column still leaves a blank before it.
    s.DiePrecision = QStringLiteral("0.000");
    // Were the huge coordinate to touch the word before it, the row would split into nine words
    // instead of ten.
    s.Pads[0].X1 = s.Pads[0].X2 = s.Pads[0].X = 100 + 1.0e12f;
    const QStringList w = SplitLine(rowOf(linesOf(s), "CBP", "1"), QLatin1Char(' '));
    EXPECT_EQ(w.size(), 10);
}

// A name a cut at blanks would misread (a blank, a TAB, a leading double quote, an empty name) is
// written in double quotes, a quote inside doubled, in every row and header line that names it;
// each row then keeps its count of words.
TEST(KldWriter, NamesACutWouldMisreadAreQuotedInEveryRow)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Part = QStringLiteral("MY CHIP");
    s.SD_Part = QStringLiteral("TOP\tDIE");
    s.Bias = QStringLiteral("-3 V");
    s.Tiers[0].Net = QStringLiteral("Sig nal");
    DiePad &one = s.Pads[0], &two = s.Pads[1], &four = s.Pads[3];
    one.Net = QStringLiteral("VDD CORE");
    one.PckagePin = QStringLiteral("A \"1\"");
    two.PadName.clear(); // no name: its net is "NET" alone
    four.PadName = QStringLiteral("4 X");
    // Both stitches follow the renamed pad. The first must still find it, while the second still
    // starts at the missing SD9 and so tests quoting in a comment row.
    s.Stitches[0].Name2 = s.Stitches[1].Name2 = four.PadName;
    const QStringList l = linesOf(s);

    // Every row of the sections by its words, as the readers cut them.
    QMap<QString, QList<QStringList>> rows;
    // Groups the rows by their first word, in file order, so that an index below is the place of
    // the row within its kind.
    for (const QString &line : l) {
        const QStringList w = KldRowWords(line);
        if (!w.isEmpty())
            rows[w[0]] << w;
    }
    // A blank that got out of its quotes would add a word, and an empty name written as nothing
    // would drop one; either way the words would no longer fit the columns.
    for (const QStringList &w : rows["CBP"])
        EXPECT_TRUE(KldColumns(KldRow::Pad, w, w.size()).whole()) << w.join('|').toStdString();
    for (const QStringList &w : rows["SBP"])
        EXPECT_TRUE(KldColumns(KldRow::BondPad, w, w.size()).whole()) << w.join('|').toStdString();
    for (const QStringList &w : rows["WB"])
        EXPECT_TRUE(KldColumns(KldRow::Wire, w, w.size()).whole()) << w.join('|').toStdString();
    ASSERT_EQ(rows["CBP"].size(), 4);
    EXPECT_EQ(rows["CBP"][0][7], QStringLiteral("VDD CORE"));
    // The empty name is still a word of its own, written as two quotes, so the coordinates stay in
    // their places.
    EXPECT_EQ(rows["CBP"][1][1], QString());
    EXPECT_EQ(rows["CBP"][1][7], QStringLiteral("NET"));
    EXPECT_EQ(rows["CBP"][3][1], QStringLiteral("4 X"));
    EXPECT_EQ(rows["SBP"][0][9], QStringLiteral("VDD CORE"));
    EXPECT_EQ(rows["WB"][0][4], QStringLiteral("A \"1\""));
    EXPECT_EQ(rows["WB"][1][1], QString());
    EXPECT_EQ(rows["STCH"][0], QStringList({"STCH", "S1", "500.000", "600.000", "4 X", "500.000", "780.000",
                                            "350.000", "200.000"}));
    EXPECT_EQ(rows["*SBP"][0], QStringList({"*SBP", "4 X", "NC"}));
    EXPECT_EQ(rows["*WB"][0], QStringList({"*WB", "4 X", "Stitch", "Wirebond"}));
    EXPECT_EQ(rows["*STCH"][0], QStringList({"*STCH", "SD9", "4 X", "no", "such", "pad"}));
    EXPECT_EQ(rows["SRING"][0].last(), QStringLiteral("Sig nal"));
    EXPECT_EQ(rows["KLD_PART_NAME"][0], QStringList({"KLD_PART_NAME", "MY CHIP"}));
    EXPECT_EQ(rows["SD_KLD_PART_NAME"][0], QStringList({"SD_KLD_PART_NAME", "TOP\tDIE"}));
    EXPECT_TRUE(l.contains(QStringLiteral("* Back Bias \"-3 V\"")));

    // The form itself, as a logged line writes such a name.
    EXPECT_TRUE(l.contains(QStringLiteral("KLD_PART_NAME \"MY CHIP\"")));
    EXPECT_TRUE(rowOf(l, "CBP", "1").contains(QLatin1String("  \"VDD CORE\"  L    Rectangle")));
    EXPECT_TRUE(rowOf(l, "WB", "1").contains(QLatin1String("  \"A \"\"1\"\"\"  ")));
    EXPECT_EQ(l.last(), QStringLiteral("[End MY CHIP]")) << "no reader takes the end line";
}

// A name that a cut at blanks reads whole keeps its bytes, whatever it holds besides blanks, TABs
// and a leading quote: a quote inside it, another white space, a control character.
TEST(KldWriter, NamesACutReadsWholeKeepTheirBytes)
{
    // These hold a quote that does not come first, a no-break space, a control character, and a
    // vertical tab with a form feed. None of them is a place where the reader cuts, so quoting
    // them would change the file for no gain.
    const QString names[] = {QStringLiteral("n\"q"), QStringLiteral("q\""), QStringLiteral("nb\u00a0sp"),
                             QStringLiteral("ctl\x01"), QStringLiteral("v\vf\f")};
    for (const QString &name : names) {
        ProgramState s;
        exfix::makeDesign(s);
        s.Pads[0].Net = name;
        s.Part = name;
        const QStringList l = linesOf(s);
        EXPECT_TRUE(rowOf(l, "CBP", "1").contains(QStringLiteral("  ") + name + QStringLiteral(" ")))
            << rowOf(l, "CBP", "1").toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("KLD_PART_NAME ") + name));
        // Reading by value gives an empty string for a row that is too short, so the check fails
        // without stopping the run.
        EXPECT_EQ(KldRowWords(rowOf(l, "CBP", "1")).value(7), name);
    }
}

// Eleven characters fill the name column and ten the net column. Names up to those lengths must
// leave the columns after them where they are for short names.
TEST(KldWriter, NamesThatFitKeepTheLayout)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[2].PadName = QStringLiteral("ELEVENCHARS");
    s.Pads[2].Net = QStringLiteral("TENCHARNET");
    const QString row = rowOf(linesOf(s), "CBP", "ELEVENCHARS");
    EXPECT_TRUE(row.startsWith(QLatin1String("CBP ELEVENCHARS         970.000")));
    EXPECT_TRUE(row.endsWith(QLatin1String("  TENCHARNET  R    Rectangle")));
}

TEST(KldWriter, StitchToAMissingPadIsACommentRow)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList l = linesOf(s);
    // The fixture has two stitches, and the one from SD9 is turned into a comment, so a single
    // real row is left.
    EXPECT_EQ(rowsOf(l, "STCH").size(), 1);
    EXPECT_TRUE(l.contains(QStringLiteral("*STCH SD9  4  no such pad")));
}

// The tiers, the split ring and the stitches stay in the design, so it is the technology setting
// that must keep their rows out. Pads are written as ROUND whatever shape they hold, though pad 1
// is a rectangle.
TEST(KldWriter, FlipChipWritesOnlyTheDieAndItsPads)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Technology = true;
    s.SD_FileName.clear();
    const QStringList l = linesOf(s);
    EXPECT_TRUE(l.contains(QStringLiteral("TECHNOLOGY Flip_Chip")));
    for (const char *kind : {"SBP", "WB", "STCH", "RING", "SRING", "SRSEG", "DAP"})
        EXPECT_TRUE(rowsOf(l, kind).isEmpty()) << kind;
    for (const QString &row : rowsOf(l, "CBP"))
        EXPECT_TRUE(row.endsWith(QLatin1String("ROUND"))) << row.toStdString();
    const int last = l.indexOf(rowsOf(l, "CBP").last());
    EXPECT_EQ(l.mid(last + 1), QStringList({QString(), QStringLiteral("[End CHIP]")}));
}

// The die's centre is at 500, 400, so pad 1 moves from 30, 400 to -470, 0 and the ring's upper
// left corner from -110, 910 to -610, 510. An empty thickness is written as a question mark in the
// size section but as 0.000 for the wire's start height.
TEST(KldWriter, CentreOriginAndMissingThickness)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Center = true;
    s.DieThickness.clear();
    const QStringList l = linesOf(s);
    EXPECT_TRUE(l.contains(QStringLiteral("* Origin (0,0) at Center of the Die")));
    EXPECT_TRUE(l.contains(QStringLiteral("CompZ        ?    ")));
    const QStringList cbp = SplitLine(rowOf(l, "CBP", "1"), QLatin1Char(' '));
    EXPECT_EQ(cbp[2], QStringLiteral("-470.000"));
    EXPECT_EQ(cbp[3], QStringLiteral("0.000"));
    const QStringList ring = SplitLine(rowOf(l, "SRING", "1"), QLatin1Char(' '));
    EXPECT_EQ(ring.mid(3, 4), QStringList({"-610.000", "510.000", "610.000", "-510.000"}));
    EXPECT_EQ(SplitLine(rowOf(l, "WB", "1"), QLatin1Char(' '))[7], QStringLiteral("0.000"));
}

TEST(KldWriter, ExportChecksFirstAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.kld"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\r\n");
    old.close();

    ProgramState s;
    exfix::makeDesign(s);
    // A zero scale leaves no way to turn picture units into microns, so the export has to refuse
    // and give a reason.
    s.ScaleX = 0;
    QString error;
    EXPECT_FALSE(WriteKldFile(s, path, false, &error));
    EXPECT_FALSE(error.isEmpty());
    s.ScaleX = 10;
    // The fixture sets up tiers 0 and 1, so a pad on tier 7 must be refused as well. The old file
    // is read back after both refusals, which shows that neither touched it.
    s.Pads[0].Tier = QStringLiteral("7");
    EXPECT_FALSE(WriteKldFile(s, path, false, &error));
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("old contents\r\n"));
    back.close();

    s.Pads[0].Tier = QStringLiteral("0");
    ASSERT_TRUE(WriteKldFile(s, path, false, &error)) << error.toStdString();
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QByteArray bytes = back.readAll();
    EXPECT_TRUE(bytes.startsWith("Keldmap File Version 3.1"));
    EXPECT_TRUE(bytes.endsWith("[End CHIP]\r\n"));
    // Lines end in a carriage return and a line feed, so even an empty line keeps two line feeds
    // apart; a pair side by side would mean a bare line end.
    EXPECT_FALSE(bytes.contains("\n\n"));
    // The pads are now in edge order: left, bottom, right, top.
    EXPECT_EQ(s.Pads[0].PadName, QStringLiteral("1"));
    EXPECT_EQ(s.Pads[1].PadName, QStringLiteral("2"));

    // No pads: a caller that promised a file gets an empty one, the menu writes none.
    s.Pads.clear();
    const QString empty = dir.filePath(QStringLiteral("empty.kld"));
    EXPECT_TRUE(WriteKldFile(s, empty, true, &error));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    const QString none = dir.filePath(QStringLiteral("none.kld"));
    EXPECT_TRUE(WriteKldFile(s, none, false, &error));
    EXPECT_FALSE(QFileInfo::exists(none));
}
