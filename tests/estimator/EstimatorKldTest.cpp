#include "estimator/EstimatorKld.h"
#include "EstimatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zeph;
using namespace zephtest;

namespace {

QStringList names(const std::vector<EstPad> &pads)
{
    QStringList out;
    for (const auto &p : pads)
        out << p.Name;
    return out;
}

// Every pad of the tables, a text a pad.
QStringList padTexts(const EstDesign &d)
{
    const auto n = [](float v) { return QString::number(double(v)); };
    QStringList out;
    for (const auto *table : {&d.EstCBPs, &d.EstSDPads, &d.EstLeftPads, &d.EstBottomPads, &d.EstRightPads,
                              &d.EstTopPads}) {
        for (const EstPad &p : *table)
            out << QStringList{p.Name, n(p.X), n(p.Y), p.Edge, n(p.SBPX), n(p.SBPY), n(p.PadEndX), n(p.PadEndY),
                               n(p.PadEndZ), n(p.PinEndX), n(p.PinEndY), n(p.PinEndZ)}
                       .join(' ');
        out << QStringLiteral("--");
    }
    return out;
}

} // namespace

TEST(EstimatorKld, ReadsTheSmallDesign)
{
    EstDesign d;
    ASSERT_TRUE(readEstimatorKld(fixture("small.kld"), d));
    EXPECT_FLOAT_EQ(d.CompL, 1000);
    EXPECT_FLOAT_EQ(d.CompW, 1000);
    EXPECT_FLOAT_EQ(d.CompZ, 200);
    EXPECT_FLOAT_EQ(d.SDCompZ, 150);
    ASSERT_EQ(d.EstCBPs.size(), 11u);
    ASSERT_EQ(d.EstSDPads.size(), 2u);
    ASSERT_EQ(d.EstStitches.size(), 1u);

    const EstPad &t1 = d.EstCBPs[0];
    EXPECT_EQ(t1.Name, "T1");
    EXPECT_EQ(t1.Edge, "T");
    EXPECT_FLOAT_EQ(t1.Y, 480);
    EXPECT_FLOAT_EQ(t1.SBPY, 900);
    EXPECT_FLOAT_EQ(t1.PadEndY, 480);
    EXPECT_FLOAT_EQ(t1.PadEndZ, 200);
    EXPECT_FLOAT_EQ(t1.PinEndY, 900);
    EXPECT_FLOAT_EQ(d.EstCBPs[1].PadEndX, 0); // no wire row

    const EstPad &s1 = d.EstSDPads[0];
    EXPECT_FLOAT_EQ(s1.SBPX, 700);
    EXPECT_FLOAT_EQ(s1.PadEndZ, 350);

    const EstStitch &st = d.EstStitches[0];
    EXPECT_EQ(st.Pad1Name, "S2");
    EXPECT_EQ(st.Pad2Name, "L1");
    EXPECT_FLOAT_EQ(st.X1, -100);
    EXPECT_FLOAT_EQ(st.X2, -400);
    EXPECT_FLOAT_EQ(st.Z1, 350);
    EXPECT_FLOAT_EQ(st.Z2, 200);

    // Side lists ordered along their side; they carry no wire ends.
    EXPECT_EQ(names(d.EstTopPads), QStringList({"T3", "T1", "T2"}));
    EXPECT_EQ(names(d.EstBottomPads), QStringList({"B1", "B2"}));
    EXPECT_EQ(names(d.EstRightPads), QStringList({"R1", "R2", "R3", "R4"}));
    EXPECT_FLOAT_EQ(d.EstTopPads[1].PadEndY, 0);
}

TEST(EstimatorKld, EveryLineEndReadsAlike)
{
    const QByteArray crlf = readAll(fixture("small.kld"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    QTemporaryDir dir;
    EstDesign base;
    ASSERT_TRUE(readEstimatorKld(fixture("small.kld"), base));
    for (const auto &[name, bytes] : {std::pair{"lf.kld", lf}, std::pair{"cr.kld", cr}}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeFile(path, bytes);
        EstDesign d;
        ASSERT_TRUE(readEstimatorKld(path, d)) << name;
        EXPECT_EQ(d.EstCBPs.size(), base.EstCBPs.size()) << name;
        EXPECT_EQ(d.EstSDPads.size(), base.EstSDPads.size()) << name;
        EXPECT_EQ(d.EstStitches.size(), base.EstStitches.size()) << name;
        EXPECT_FLOAT_EQ(d.CompZ, 200) << name;
        EXPECT_FLOAT_EQ(d.EstSDPads[0].PadEndZ, 350) << name;
    }
}

TEST(EstimatorKld, HeaderBodyAndNameRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.kld"));
    writeFile(path, "CBP  X0  1 1 CBP-NS 1 1 N B Rectangle\r\n" // before CompZ: ignored
                    "CompL 500\r\n"
                    "CompZ\r\n"                                  // blank height reads as 1
                    "CompL 900\r\n"                              // after CompZ: ignored
                    "cbp  P1  10 5 CBP-NS 1 1 N b Rectangle\r\n" // keyword in any case
                    "WB   P2  1 1 P2 9 9 5 0\r\n"                // before its pad: ignored
                    "CBP  P1  20 5 CBP-NS 1 1 N B Rectangle\r\n" // second P1
                    "CBP  P2  30 5 CBP-NS 1 1 N B Rectangle\r\n"
                    "CBP  P3  30 5 CBP-NS 1 1 N B Rectangle\r\n" // same place as P2
                    "CBP  PADLONG  40 5 CBP-NS 1 1 N x Rectangle\r\n"
                    "SD_CBP P1 0 0 CBP-NS 1 1 N L Rectangle\r\n"
                    "SBP  P1  7 8 SBP-NS 1 1 0 Rectangle N 1\r\n"
                    "WB   P1  1 2 P1 3 4 5 6\r\n"
                    "WB   PADL  1 2 PADL 3 4 5 6\r\n"
                    "WB   p1  9 9 p1 9 9 9 9\r\n"); // names match case
    EstDesign d;
    d.CompW = 77; // kept: no CompW line
    ASSERT_TRUE(readEstimatorKld(path, d));
    EXPECT_FLOAT_EQ(d.CompL, 500);
    EXPECT_FLOAT_EQ(d.CompZ, 1);
    EXPECT_FLOAT_EQ(d.CompW, 77);
    ASSERT_EQ(d.EstCBPs.size(), 5u);
    EXPECT_FLOAT_EQ(d.EstCBPs[0].SBPX, 7);
    EXPECT_FLOAT_EQ(d.EstCBPs[0].PadEndZ, 5);
    EXPECT_FLOAT_EQ(d.EstCBPs[0].PinEndZ, 6);
    EXPECT_FLOAT_EQ(d.EstCBPs[1].SBPX, 0);      // only the first P1 takes rows
    EXPECT_FLOAT_EQ(d.EstCBPs[2].PadEndX, 0);   // its row came first
    EXPECT_FLOAT_EQ(d.EstCBPs[4].PadEndX, 0);   // long name: the cut name matches nothing
    EXPECT_FLOAT_EQ(d.EstSDPads[0].SBPX, 0);    // the base-die pad of that name took it
    // "b" and "B" both count as bottom; "x" is on no side; equal places keep file order.
    EXPECT_EQ(names(d.EstBottomPads), QStringList({"P1", "P1", "P2", "P3"}));
}

// The pad row of a pad without a side has blanks for its edge, one word less: no edge, and its
// wire is read like any other.
TEST(EstimatorKld, APadWithoutASideHasNoEdgeAndKeepsItsWire)
{
    EstDesign d;
    readEstimatorKldText("CompZ 100\r\n"
                         "CBP  7  1 2 CBP-NS 80 60 NET7 L    Rectangle\r\n"
                         "CBP  8  3 4 CBP-NS 80 60 NET8      Rectangle\r\n"
                         "SBP  8  9 9 SBP-NS 40 20    Rectangle NET8 2\r\n"
                         "WB   8  3 4 8 9 9 100 0\r\n",
                         d);
    ASSERT_EQ(d.EstCBPs.size(), 2u);
    EXPECT_EQ(d.EstCBPs[1].Edge, QString());
    EXPECT_FLOAT_EQ(d.EstCBPs[1].SBPX, 9);
    EXPECT_FLOAT_EQ(d.EstCBPs[1].PadEndY, 4);
    EXPECT_FLOAT_EQ(d.EstCBPs[1].PinEndX, 9);
    EXPECT_EQ(names(d.EstLeftPads), QStringList({"7"}));
}

// Names in double quotes are read whole, in Latin-1 bytes and in UTF-8 alike; a name with a
// doubled quote is found by the rows after its pad row.
TEST(EstimatorKld, QuotedNamesAreReadWhole)
{
    for (const QByteArray &name : {QByteArray("A B"), QByteArray("q\"7"), QByteArray("\xc3\xa4 \xc3\x9f")}) {
        QByteArray quoted = name;
        quoted.replace("\"", "\"\"");
        quoted = "\"" + quoted + "\"";
        EstDesign d;
        readEstimatorKldText("CompZ 100\r\n"
                             "CBP " + quoted + " 1 2 CBP-NS 80 60 \"VDD CORE\" L Rectangle\r\n"
                             "SBP " + quoted + " 9 8 SBP-NS 40 20 0 Rectangle \"VDD CORE\" 1\r\n"
                             "WB " + quoted + " 1 2 \"P 1\" 9 8 100 0\r\n"
                             "STCH " + quoted + " 1 2 \"x y\" 3 4 5 6\r\n",
                             d);
        const QString text = QString::fromUtf8(name);
        ASSERT_EQ(d.EstCBPs.size(), 1u) << name.constData();
        EXPECT_EQ(d.EstCBPs[0].Name, text);
        EXPECT_EQ(d.EstCBPs[0].Edge, QStringLiteral("L"));
        EXPECT_FLOAT_EQ(d.EstCBPs[0].SBPX, 9);
        EXPECT_FLOAT_EQ(d.EstCBPs[0].PinEndY, 8);
        ASSERT_EQ(d.EstStitches.size(), 1u);
        EXPECT_EQ(d.EstStitches[0].Pad1Name, text);
        EXPECT_EQ(d.EstStitches[0].Pad2Name, QStringLiteral("x y"));
        EXPECT_EQ(d.RowsSkipped.skipped, 0);
    }
}

// A row cut short, or with a word too many, makes no pad, bond pad, wire or stitch: it is named,
// and the rows after it are read.
TEST(EstimatorKld, RowsThatCannotBeReadAreNamed)
{
    const QByteArray small = readAll(fixture("small.kld"));
    const QByteArray t1 = "CBP          T1           0.000         480.000  CBP-NS           40.000            40.000  "
                          "NETT1       T    Rectangle";
    struct Case {
        const char *what;
        QByteArray row; // in place of T1's pad row
        size_t pads;
    };
    const Case cases[] = {
        {"a row cut to its kind", "CBP", 10},
        {"cut short before its Y", t1.left(30), 10},
        {"a net with a blank", "CBP T1 0.000 480.000 CBP-NS 40.000 40.000 NET T1 T Rectangle", 10},
    };
    for (const Case &c : cases) {
        EstDesign d;
        readEstimatorKldText(QByteArray(small).replace(t1, c.row), d);
        EXPECT_EQ(d.EstCBPs.size(), c.pads) << c.what;
        EXPECT_EQ(d.RowsSkipped.skipped, 1) << c.what;
        EXPECT_EQ(d.RowsSkipped.firstSkippedLine, 29) << c.what;
        EXPECT_EQ(d.RowsSkipped.firstSkipped, QString::fromLatin1(c.row)) << c.what;
        EXPECT_EQ(names(d.EstTopPads), QStringList({"T3", "T2"})) << c.what;
        EXPECT_EQ(d.EstSDPads.size(), 2u) << c.what;
    }

    // The file cut short inside T1's row holds no wire at all; the wire and stitch rows of a file
    // can be cut too.
    EstDesign d;
    readEstimatorKldText(small.left(small.indexOf(t1) + 30), d);
    EXPECT_TRUE(d.EstCBPs.empty());
    EXPECT_EQ(d.RowsSkipped.firstSkippedLine, 29);
    QByteArray wires = small;
    wires.replace("0.000         350.000           0.000", "0.000").replace("350.000         200.000", "350.000");
    readEstimatorKldText(wires, d);
    EXPECT_EQ(d.RowsSkipped.skipped, 2);
    EXPECT_FLOAT_EQ(d.EstSDPads[0].PadEndZ, 0) << "S1's wire row was cut";
    EXPECT_TRUE(d.EstStitches.empty());
}

// A number the estimator reads that is none (a word, or past a single's range) is not read as
// 0: its row is named and makes nothing. A die size of the head that is none is said, and its
// value is not taken ("," as decimal point reads as ever).
TEST(EstimatorKld, NumbersThatAreNoneAreNamedNotReadAsZero)
{
    const QByteArray small = readAll(fixture("small.kld"));
    struct Case {
        const char *what;
        QByteArray from, to;
    };
    const Case rows[] = {
        {"a pad's X", "CBP          T1           0.000", "CBP          T1           abc"},
        {"a stacked pad's Y", "S1         100.000           0.000", "S1         100.000           1e99"},
        {"a bond pad's X", "SBP          T1           0.000", "SBP          T1           x"},
        {"a wire's pad Z", "900.000         200.000", "900.000         2OO.000"},
        {"a wire's pin Z", "900.000         200.000           0.000", "900.000         200.000           -"},
        {"a stitch's Z", "350.000         200.000", "350.000         z"},
    };
    EstDesign whole;
    readEstimatorKldText(small, whole);
    for (const Case &c : rows) {
        SCOPED_TRACE(c.what);
        const qsizetype at = small.indexOf(c.from);
        ASSERT_GE(at, 0);
        EstDesign d;
        readEstimatorKldText(QByteArray(small).replace(at, c.from.size(), c.to), d);
        EXPECT_EQ(d.RowsSkipped.skipped, 1);
        EXPECT_EQ(d.RowsSkipped.firstSkippedLine, small.left(at).count('\n') + 1);
        EXPECT_TRUE(d.RowsSkipped.firstSkipped.contains(QString::fromLatin1(c.to)));
        EXPECT_TRUE(d.NumberFault.isEmpty());
        EXPECT_NE(padTexts(d) + QStringList{QString::number(d.EstStitches.size())},
                  padTexts(whole) + QStringList{QString::number(whole.EstStitches.size())})
            << "the row made nothing";
    }
    EstDesign d;
    readEstimatorKldText(QByteArray(small).replace("S1         700.000           0.000", "S1         700,5           0,000"), d);
    EXPECT_EQ(d.RowsSkipped.skipped, 0);
    EXPECT_FLOAT_EQ(d.EstSDPads[0].SBPX, 700.5f);

    const struct {
        const char *from, *to, *said;
        float EstDesign::*size;
    } heads[] = {
        {"CompZ      200.000", "CompZ      two", "CompZ in line 25: \"two\", which is not a number", &EstDesign::CompZ},
        {"CompL     1000.000", "CompL     1e40", "CompL in line 23: \"1e40\", a number too large", &EstDesign::CompL},
        {"SD_CompZ      150.000", "SD_CompZ      -", "SD_CompZ in line 20: \"-\", which is not a number",
         &EstDesign::SDCompZ},
    };
    for (const auto &h : heads) {
        SCOPED_TRACE(h.from);
        EstDesign e;
        readEstimatorKldText(QByteArray(small).replace(h.from, h.to), e);
        EXPECT_EQ(e.NumberFault, QString::fromLatin1(h.said));
        EXPECT_EQ(e.*h.size, 0.0f) << "not taken";
        EXPECT_TRUE(e.HeightLineRead);
        EXPECT_EQ(e.EstCBPs.size(), whole.EstCBPs.size());
    }
    // A thickness the designer does not know it writes as "?": read as a blank one, as ever.
    EstDesign unknown;
    readEstimatorKldText(QByteArray(small).replace("CompZ      200.000", "CompZ        ?    ")
                             .replace("SD_CompZ      150.000", "SD_CompZ        ?    "),
                         unknown);
    EXPECT_TRUE(unknown.NumberFault.isEmpty()) << unknown.NumberFault.toStdString();
    EXPECT_FLOAT_EQ(unknown.CompZ, 1);
    EXPECT_FLOAT_EQ(unknown.SDCompZ, 0);
}

// A file of another tool whose pad rows end after their edge and whose bond pad rows after their
// centre (the last columns the estimator reads), and whose wire rows leave out the height 0 of
// the substrate end, is read as the file written whole; a row cut before its edge has a pad
// without a side.
TEST(EstimatorKld, RowsWithoutTheirTrailingColumnsReadAsWhole)
{
    const QByteArray small = readAll(fixture("small.kld"));
    QByteArray cut;
    for (const QByteArray &line : small.split('\n')) {
        QList<QByteArray> w = line.simplified().split(' ');
        if (w.first() == "CBP" || w.first() == "SD_CBP")
            w = w.mid(0, 9);
        else if (w.first() == "SBP" && w.value(2) != "NC")
            w = w.mid(0, 4);
        else if (w.first() == "WB" && w.last() == "0.000")
            w = w.mid(0, 8);
        else
            w = {line};
        cut += w.join(' ') + '\n';
    }
    ASSERT_NE(cut, small);
    EstDesign whole, shortened;
    readEstimatorKldText(small, whole);
    readEstimatorKldText(cut, shortened);
    EXPECT_EQ(shortened.RowsSkipped.skipped, 0) << shortened.RowsSkipped.firstSkipped.toStdString();
    EXPECT_EQ(padTexts(shortened), padTexts(whole));
    EXPECT_EQ(shortened.EstStitches.size(), whole.EstStitches.size());

    readEstimatorKldText(QByteArray(small).replace("NETT1       T    Rectangle", ""), shortened);
    EXPECT_EQ(shortened.RowsSkipped.skipped, 0);
    EXPECT_EQ(names(shortened.EstTopPads), QStringList({"T3", "T2"}));
    EXPECT_EQ(shortened.EstCBPs[0].Edge, QString());
}

TEST(EstimatorKld, MissingFileOrNoHeightLeavesTablesEmpty)
{
    EstDesign d;
    ASSERT_TRUE(readEstimatorKld(fixture("small.kld"), d));
    EXPECT_FALSE(readEstimatorKld(fixture("missing.kld"), d));
    EXPECT_TRUE(d.EstCBPs.empty());
    EXPECT_TRUE(d.EstTopPads.empty());
    EXPECT_FALSE(readEstimatorKld(QString(), d));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noz.kld"));
    writeFile(path, "CompL 10\r\nCBP P1 1 1 CBP-NS 1 1 N B Rectangle\r\n");
    ASSERT_TRUE(readEstimatorKld(path, d));
    EXPECT_TRUE(d.EstCBPs.empty());
    EXPECT_FALSE(d.HeightLineRead);
}

TEST(EstimatorKld, SortKeepsNegativeAndFractionalOrder)
{
    std::vector<EstPad> side;
    for (float y : {5.5f, -1000.25f, 5.25f, 0.0f, -3.0f}) {
        EstPad p;
        p.Edge = QStringLiteral("L");
        p.Y = y;
        p.X = -y; // would order the other way
        p.Name = QString::number(y);
        side.push_back(p);
    }
    EXPECT_EQ(names(sortEdgePads(side)), QStringList({"-1000.25", "-3", "0", "5.25", "5.5"}));
}

// Pads closer together than the key's three decimals tell keep their order, as do pads at the
// same place; positions too large for the key's width order as their keys' texts do.
TEST(EstimatorKld, SortOrdersAsTheThreeDecimalKeysDo)
{
    const auto keyOrder = [](std::vector<EstPad> side) {
        std::stable_sort(side.begin(), side.end(), [](const EstPad &a, const EstPad &b) {
            const auto key = [](const EstPad &p) {
                const bool alongY = p.Edge == QLatin1String("L") || p.Edge == QLatin1String("R");
                return QString::number((alongY ? double(p.Y) : double(p.X)) + 1e11, 'f', 3)
                    .rightJustified(28, QLatin1Char(' '))
                    .right(28);
            };
            return key(a) < key(b);
        });
        return side;
    };
    const std::vector<std::vector<float>> sides = {
        {1.0004f, 1.0f, 1.0003f, 0.9996f, 1.0005f, 1.0015f, 1.001f, 0.0625f, 0.1875f, 0.0625f, -0.0005f, 0.0005f},
        {3.0f, 3.0f, 2.9999f, 3.0001f, -2.0f, -2.0004f, -1.9996f},
        {1e12f, -1e12f, 5.0f, 1e30f, -1e30f, 0.0f}, // beyond the key's width
    };
    for (const std::vector<float> &positions : sides) {
        for (const char *edge : {"L", "T", "l"}) {
            std::vector<EstPad> side;
            for (size_t i = 0; i < positions.size(); ++i) {
                EstPad p;
                p.Edge = QString::fromLatin1(edge);
                p.X = p.Y = positions[i];
                p.Name = QString::number(i);
                side.push_back(p);
            }
            EXPECT_EQ(names(sortEdgePads(side)), names(keyOrder(side))) << edge << " " << positions.front();
        }
    }
}
