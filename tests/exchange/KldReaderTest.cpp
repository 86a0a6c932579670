#include "exchange/ExchangeFixture.h"

#include "core/ProjectFile.h"
#include "core/TextHelpers.h"
#include "dieview/DieDraw.h"
#include "exchange/KldReader.h"
#include "exchange/KldWriter.h"
#include "netlist/PinListFile.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

using namespace tess;

namespace {

QStringList kldOf(ProgramState &s)
{
    KldWriteInfo info;
    info.outputName = QStringLiteral("chip.kld");
    return KldLines(s, info);
}

// Every box of the pads in microns, to compare within a thousandth.
void expectSameBoxes(const ProgramState &a, const ProgramState &b, bool bondPads)
{
    ASSERT_EQ(a.Pads.size(), b.Pads.size());
    for (size_t i = 0; i < a.Pads.size(); ++i) {
        const DiePad &p = a.Pads[i], &q = b.Pads[i];
        const float fx[] = {p.X1, p.X2, p.X}, gx[] = {q.X1, q.X2, q.X};
        const float fy[] = {p.Y1, p.Y2, p.Y}, gy[] = {q.Y1, q.Y2, q.Y};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(fx[k] / 10, gx[k] / 10, 0.001) << p.PadName.toStdString() << " x" << k;
            EXPECT_NEAR(fy[k] / 10, gy[k] / 10, 0.001) << p.PadName.toStdString() << " y" << k;
        }
        if (!bondPads || p.Tier.isEmpty())
            continue;
        const float wx[] = {p.WBPX1, p.WBPX2, p.WBPX, p.WBPY1, p.WBPY2, p.WBPY};
        const float vx[] = {q.WBPX1, q.WBPX2, q.WBPX, q.WBPY1, q.WBPY2, q.WBPY};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(wx[k] / 10, vx[k] / 10, 0.001) << p.PadName.toStdString() << " bond pad " << k;
    }
}

// The lines with the rows of `kind` cut to their first `words` words, or, with `words` 0, without
// a last word "Rectangle" (the shape of a rectangular pad), as files of other tools write them.
QStringList withoutTrailingColumns(const QStringList &lines, const QString &kind, int words)
{
    QStringList out;
    for (const QString &line : lines) {
        QStringList w = line.simplified().split(QLatin1Char(' '));
        if (w.first() != kind) {
            out << line;
            continue;
        }
        if (words > 0)
            w = w.mid(0, words);
        else if (w.last() == QLatin1String("Rectangle"))
            w.removeLast();
        out << w.join(QLatin1Char(' '));
    }
    return out;
}

// The design of the fixture with a pad without a side, whose pad row has blanks for its edge and
// whose bond pad row no Rot.
void makeDesignWithASideLessPad(ProgramState &s)
{
    exfix::makeDesign(s);
    DiePad lone = exfix::pad(QStringLiteral("6"), QString(), 700, 300, 50, 30);
    exfix::bondPad(lone, 0, 700, -120, 0);
    s.Pads.push_back(lone);
}

// Every field of the pads, as the project file writes them.
QList<QStringList> padFields(const ProgramState &s)
{
    QList<QStringList> fields;
    for (const DiePad &p : s.Pads)
        fields << PadRowFields(p) + StackedPadRowFields(p);
    return fields;
}

} // namespace

TEST(KldImport, RoundTripGivesBackEveryBox)
{
    for (bool centre : {false, true}) {
        ProgramState original;
        exfix::makeDesign(original);
        original.Center = centre;
        const QStringList kld = kldOf(original);

        ProgramState s;
        exfix::makeDesign(s);
        s.Center = centre;
        for (DiePad &p : s.Pads) { // moved and resized since the export
            if (p.SDPad)
                continue; // stacked-die pads are not read back
            p.X1 += 37;
            p.X2 += 91;
            p.Y1 -= 15;
            p.recomputeCentre();
            p.WBPX += 55;
            p.WBPY1 -= 20;
        }
        s.Technology = true;
        s.Bias = QStringLiteral("VSS");
        s.Part = QStringLiteral("OTHER");
        std::vector<int> snapped;
        const KldImportReport r = ImportKldLines(s, kld, [&](int pad) { snapped.push_back(pad); });
        EXPECT_EQ(r.skipped, 0);
        expectSameBoxes(original, s, true);
        EXPECT_FALSE(s.Technology);
        EXPECT_EQ(s.Bias, QStringLiteral("??"));
        EXPECT_EQ(s.Part, QStringLiteral("CHIP"));
        EXPECT_EQ(snapped, std::vector<int>({0, 1, 2}));
        EXPECT_EQ(s.Pads[1].Net, QStringLiteral("NET2"));
        EXPECT_EQ(s.Pads[1].Shape, QStringLiteral("ROUND"));
        EXPECT_EQ(s.Pads[0].Shape, QStringLiteral("Rectangle"));
    }
}

TEST(KldImport, PadBoxFollowsTheEdgeAndOnlyTheFirstPadOfANameIsUpdated)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[3].PadName = QStringLiteral("1"); // a second pad named 1
    const DiePad second = s.Pads[3];
    const QStringList kld = {
        "CBP           1          30.000         400.000  CBP-NS           80.000            60.000  VDD  L    Rectangle",
        "CBP           2         500.000          20.000  CBP-NS           80.000            60.000  X    T    ROUND",
        "CBP          99           0.000           0.000  CBP-NS           80.000            60.000  X    T    ROUND",
    };
    ImportKldLines(s, kld, {});
    EXPECT_NEAR((s.Pads[0].X2 - s.Pads[0].X1) / 10, 80, 1e-3);
    EXPECT_NEAR((s.Pads[0].Y2 - s.Pads[0].Y1) / 10, 60, 1e-3);
    EXPECT_NEAR((s.Pads[1].X2 - s.Pads[1].X1) / 10, 60, 1e-3);
    EXPECT_NEAR((s.Pads[1].Y2 - s.Pads[1].Y1) / 10, 80, 1e-3);
    EXPECT_EQ(s.Pads[1].Edge, QStringLiteral("T"));
    EXPECT_EQ(s.Pads[3].X1, second.X1);
    EXPECT_EQ(s.Pads[3].Net, second.Net);
}

TEST(KldImport, MalformedRowsAreSkippedAndReported)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList kld = {
        "TECHNOLOGY Flip_Chip",
        "* Back Bias VBB",
        "CBP 1 30.000 400.000",
        "SBP 1",
        "SBP 2 480.000 -130.000",
        "SBP 99 1.0",
        "SBP 4 NC",
        "CBP           2         500.000          20.000  CBP-NS           80.000            60.000  X    B    ROUND",
    };
    const DiePad first = s.Pads[0];
    const KldImportReport r = ImportKldLines(s, kld, {});
    EXPECT_EQ(r.skipped, 4) << "a bond pad row cut short is named whether or not its pad is there";
    EXPECT_EQ(r.firstSkippedLine, 3);
    EXPECT_EQ(r.firstSkipped, QStringLiteral("CBP 1 30.000 400.000"));
    EXPECT_TRUE(s.Technology);
    EXPECT_EQ(s.Bias, QStringLiteral("VBB"));
    EXPECT_EQ(s.Pads[0].X1, first.X1);
    // The rows after the bad ones are still read.
    EXPECT_NEAR((s.Pads[1].Y2 - s.Pads[1].Y1) / 10, 80, 1e-3);

    float sx = 0, sy = 0;
    s.DieWidth.clear();
    EXPECT_FALSE(KldImportScales(s, sx, sy));
}

// A pad without a side (one made while the sides are kept) is written with blanks for its edge,
// so its row has one word less, and its bond pad row no Rot: the import reads both whole.
TEST(KldImport, APadWithoutASideReadsBackWhole)
{
    ProgramState original;
    exfix::makeDesign(original);
    DiePad lone = exfix::pad(QStringLiteral("5"), QString(), 300, 500, 60, 80);
    DiePad tiered = exfix::pad(QStringLiteral("6"), QString(), 700, 300, 50, 30);
    tiered.Shape = QStringLiteral("Oval");
    exfix::bondPad(tiered, 0, 700, -120, 0);
    original.Pads.push_back(lone);
    original.Pads.push_back(tiered);
    const QStringList kld = kldOf(original);
    QStringList rows;
    for (const QString &l : kld)
        if (l.startsWith(QLatin1String("CBP ")) || l.startsWith(QLatin1String("SBP ")))
            rows << l.simplified();
    EXPECT_TRUE(rows.contains(QStringLiteral("CBP 5 300.000 500.000 CBP-NS 60.000 80.000 NET5 Rectangle")));
    EXPECT_TRUE(rows.contains(QStringLiteral("CBP 6 700.000 300.000 CBP-NS 50.000 30.000 NET6 ROUND")));
    EXPECT_TRUE(rows.contains(QStringLiteral("SBP 6 700.000 -120.000 SBP-NS 20.000 10.000 Rectangle NET6 1")));

    ProgramState s = original;
    for (size_t i : {size_t(5), size_t(6)}) { // moved, resized and given a side since the export
        DiePad &p = s.Pads[i];
        p.X1 -= 120;
        p.Y2 += 70;
        p.recomputeCentre();
        p.Edge = QStringLiteral("T");
        p.WBPX1 += 40;
    }
    const KldImportReport r = ImportKldLines(s, kld, {});
    EXPECT_EQ(r.skipped, 0) << r.firstSkipped.toStdString();
    expectSameBoxes(original, s, true);
    for (size_t i : {size_t(5), size_t(6)})
        EXPECT_EQ(s.Pads[i].Edge, QString()) << i;
    EXPECT_EQ(s.Pads[5].Shape, QStringLiteral("Rectangle"));
    EXPECT_EQ(s.Pads[6].Shape, QStringLiteral("ROUND"));
    EXPECT_EQ(s.Pads[6].Net, QStringLiteral("NET6"));

    // A row of another tool that leaves out its shape is a rectangle; one without the sizes of its
    // pad is skipped and reported.
    EXPECT_EQ(ImportKldLines(s, {"CBP 6 1 2 CBP-NS 3 4 N T"}, {}).skipped, 0);
    EXPECT_EQ(s.Pads[6].Shape, QStringLiteral("Rectangle"));
    EXPECT_EQ(s.Pads[6].Edge, QStringLiteral("T"));
    EXPECT_EQ(ImportKldLines(s, {"CBP 5 1 2 CBP-NS 3"}, {}).skipped, 1);
}

// A file of another tool whose rows leave out the columns past the ones the import reads, or the
// shape of a rectangular pad, is read as the same file written whole.
TEST(KldImport, RowsWithoutTheirTrailingColumnsReadAsWhole)
{
    ProgramState original;
    makeDesignWithASideLessPad(original);
    const QStringList whole = kldOf(original);
    // The rows to read onto a design whose pads have moved and changed since the export.
    ProgramState moved = original;
    for (DiePad &p : moved.Pads) {
        p.X1 -= 120;
        p.recomputeCentre();
        p.Net = QStringLiteral("OTHER");
        p.Edge = QStringLiteral("T");
        p.Shape = QStringLiteral("Oval");
        p.WBPX1 += 40;
    }
    ProgramState read = moved;
    ASSERT_EQ(ImportKldLines(read, whole, {}).skipped, 0);

    struct Case {
        const char *what;
        const char *kind;
        int words;
    };
    const Case cases[] = {
        {"pad rows without the shape of a rectangle", "CBP", 0},
        {"bond pad rows cut after their sizes", "SBP", 7},
    };
    for (const Case &c : cases) {
        const QStringList cut = withoutTrailingColumns(whole, QLatin1String(c.kind), c.words);
        ASSERT_NE(cut, whole) << c.what;
        ProgramState t = moved;
        const KldImportReport r = ImportKldLines(t, cut, {});
        EXPECT_EQ(r.skipped, 0) << c.what << ": " << r.firstSkipped.toStdString();
        EXPECT_EQ(padFields(t), padFields(read)) << c.what;
    }
}

// Names with blanks, quotes or nothing at all are written in double quotes and read back whole.
TEST(KldImport, NamesACutWouldMisreadReadBackWhole)
{
    ProgramState original;
    exfix::makeDesign(original);
    original.Part = QStringLiteral("MY CHIP");
    original.Bias = QStringLiteral("-3 V");
    original.Pads[0].Net = QStringLiteral("VDD CORE");
    original.Pads[1].Net = QStringLiteral("A \"B\" C");
    original.Pads[3].PadName = QStringLiteral("4 X");
    original.Pads[3].Net = QStringLiteral("\tGND");
    const QStringList kld = kldOf(original);

    ProgramState s = original;
    for (DiePad &p : s.Pads) {
        if (p.SDPad)
            continue; // stacked-die pads are not read back
        p.Net = QStringLiteral("OTHER");
        p.X1 -= 50;
        p.recomputeCentre();
    }
    s.Part = QStringLiteral("X");
    s.Bias = QStringLiteral("Y");
    const KldImportReport r = ImportKldLines(s, kld, {});
    EXPECT_EQ(r.skipped, 0) << r.firstSkipped.toStdString();
    EXPECT_EQ(s.Part, original.Part);
    EXPECT_EQ(s.Bias, original.Bias);
    for (size_t i : {size_t(0), size_t(1), size_t(3)})
        EXPECT_EQ(s.Pads[i].Net, original.Pads[i].Net) << i;
    EXPECT_EQ(s.Pads[3].Edge, QStringLiteral("T"));
    expectSameBoxes(original, s, true);
}

// A pad or bond pad row without the sizes of its pad, or with a word too many (a name with a
// blank written without quotes, as files were before), is named and leaves its pad as it was; the
// rows after it are read.
TEST(KldImport, RowsThatCannotBeReadAreNamedAndChangeNothing)
{
    const QString good = QStringLiteral(
        "CBP           2         500.000          20.000  CBP-NS           80.000            60.000  X    B    ROUND");
    struct Case {
        const char *what;
        const char *row;
    };
    const Case cases[] = {
        {"a row cut to its kind", "CBP"},
        {"a pad row cut short", "CBP           1          30.000         400.000  CBP-NS           80.0"},
        {"a net with a blank", "CBP 1 30.000 400.000 CBP-NS 80.000 60.000 VDD CORE L Rectangle"},
        {"a net with a blank, no side", "CBP 1 30.000 400.000 CBP-NS 80.000 60.000 VDD CORE Rectangle"},
        {"a bond pad row cut short", "SBP 1 -110.000 420.000 SBP-NS 20.000"},
        {"a bond pad row with a word too many", "SBP 1 -110.000 420.000 SBP-NS 20.000 10.000 5 Rectangle A B 1"},
    };
    for (const Case &c : cases) {
        ProgramState s;
        exfix::makeDesign(s);
        const DiePad first = s.Pads[0];
        const QStringList kld = {QStringLiteral("TECHNOLOGY Wire_Bond"), QString::fromLatin1(c.row), good};
        const KldImportReport r = ImportKldLines(s, kld, {});
        EXPECT_EQ(r.skipped, 1) << c.what;
        EXPECT_EQ(r.firstSkippedLine, 2) << c.what;
        EXPECT_EQ(r.firstSkipped, QString::fromLatin1(c.row)) << c.what;
        EXPECT_EQ(s.Pads[0].Net, first.Net) << c.what;
        EXPECT_EQ(s.Pads[0].Edge, first.Edge) << c.what;
        EXPECT_EQ(s.Pads[0].X1, first.X1) << c.what;
        EXPECT_EQ(s.Pads[0].WBPX, first.WBPX) << c.what;
        EXPECT_EQ(s.Pads[1].Net, QStringLiteral("X")) << c.what;

        KldImportReport check;
        EXPECT_TRUE(KldLinesHoldAUsableRow(kld, &check)) << c.what;
        EXPECT_FALSE(KldLinesHoldAUsableRow(kld.mid(0, 2), &check)) << c.what;
        EXPECT_EQ(check.skipped, 1) << c.what;
        EXPECT_EQ(check.firstSkippedLine, 2) << c.what;
    }
}

// The import stores the scales every redraw of the rings stores again: a redraw after the import
// (one a cancelled dialog makes and logs nothing of) must not move what is placed after it.
TEST(KldImport, StoresTheScalesARedrawStoresAgain)
{
    struct Case {
        const char *what;
        float sx, sy, ex, ey;
        const char *width, *height;
    };
    const Case cases[] = {
        {"whole extents", 100, 100, 10100, 8100, "1000", "800"},
        {"extents a float rounds", 0.3f, 1296.4f, 12345.678f, 13095.6f, "1234.567", "1179.92"},
        {"corners given right to left", 4230.8f, 4352.6f, 1296.4f, 13095.6f, "293.44", "874.3"},
        {"a die size of many digits", 17.31f, 29.17f, 9871.113f, 7702.29f, "985.98017", "767.31129"},
    };
    for (const Case &c : cases) {
        ProgramState s;
        exfix::makeDesign(s);
        const QStringList kld = kldOf(s);
        s.DieOutlineSX = c.sx;
        s.DieOutlineSY = c.sy;
        s.DieOutlineEX = c.ex;
        s.DieOutlineEY = c.ey;
        s.DieWidth = QLatin1String(c.width);
        s.DieHeight = QLatin1String(c.height);
        float sx = 0, sy = 0;
        ASSERT_TRUE(KldImportScales(s, sx, sy)) << c.what;
        ImportKldLines(s, kld, {});
        EXPECT_EQ(s.ScaleX, sx) << c.what;
        EXPECT_EQ(s.ScaleY, sy) << c.what;
        s.DieView.Tab = 1; // the wire-bond tab draws the active tiers' rings
        StoreBackgroundLayerScales(s);
        EXPECT_EQ(s.ScaleX, sx) << c.what;
        EXPECT_EQ(s.ScaleY, sy) << c.what;
    }
}

TEST(KldAsPinList, HeaderAndPinRows)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Pads[2].PadName = QStringLiteral("NINECHARS");
    const QStringList kld = kldOf(s);
    const QDateTime when(QDate(2026, 3, 4), QTime(14, 5, 9));
    const QStringList pl = KldToPinListLines(kld, QStringLiteral("/work/chip.PinList"), when);
    const QStringList expected = {
        "File Path: /work/chip.PinList",
        "Created: 3/4/2026 02:05:09 PM",
        "",
        "Component  CHIP",
        "Part  chip",
        "",
        "Die Width  1000.000",
        "Die Height  800.000",
        "Die Thickness  200.000",
        "",
        "Origin  LLC",
        "",
        "Back Bias  ??",
        "",
        "Pin             Height             Width                 X                 Y  PkgPin  Type    Net",
        // A left pad: Height is its extent along Y (Width of the row), Width along X.
        "1               40.000            60.000            30.000           400.000  1       ??      VDD",
        "2               60.000            40.000           500.000            20.000  2       ??      NET2",
        // A name that fills the package pin column still leaves a blank before the type.
        "NINECHARS            40.000            60.000           970.000           400.000  NINECHARS ??      "
        "NET_OF_14CHARS",
        "4               40.000            40.000           500.000           780.000  4       ??      GND",
    };
    EXPECT_EQ(pl, expected);

    // The project's own pin list reader takes it: one pin per pad, in place; a pad whose name is
    // no number names no pin, and is named.
    ProgramState t;
    const PinListReadResult r = LoadPinList(t, pl);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(t.PinListPins.size(), 3u);
    EXPECT_EQ(r.skipped.skipped, 1);
    EXPECT_TRUE(r.skipped.firstSkipped.startsWith(QLatin1String("NINECHARS ")));
    EXPECT_EQ(t.PinListPins[0].Pin, 1);
    EXPECT_FLOAT_EQ(t.PinListPins[0].Height, 40);
    EXPECT_FLOAT_EQ(t.PinListPins[0].Width, 60);
    EXPECT_FLOAT_EQ(t.PinListPins[0].X, 30);
    EXPECT_FLOAT_EQ(t.PinListPins[0].Y, 400);
    EXPECT_EQ(t.PinListPins[0].Net, QStringLiteral("VDD"));
    EXPECT_EQ(t.PinListDieWidth, QStringLiteral("1000.000"));
}

// Names with blanks come through the pin list whole: in double quotes there too.
TEST(KldAsPinList, NamesWithBlanksReachThePinListWhole)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Part = QStringLiteral("MY;CHIP");
    s.Pads[0].Net = QStringLiteral("VDD CORE");
    s.Pads[1].Net = QStringLiteral("A B C");
    const KldPinList pl = ConvertKldToPinList(kldOf(s), QStringLiteral("/w/my chip.PinList"));
    EXPECT_EQ(pl.pins, 4);
    EXPECT_EQ(pl.skipped.skipped, 0);
    EXPECT_TRUE(pl.lines.contains(QStringLiteral("Component  \"MY;CHIP\"")));
    EXPECT_TRUE(pl.lines.contains(QStringLiteral("Part  \"my chip\"")));

    ProgramState t;
    t.CommaSeparated = true;
    ASSERT_TRUE(LoadPinList(t, pl.lines).ok);
    EXPECT_EQ(t.PinListComponent, QStringLiteral("MY;CHIP"));
    EXPECT_EQ(t.PinListPart, QStringLiteral("my chip"));
    ASSERT_EQ(t.PinListPins.size(), 3u) << "the pad whose name is no number names no pin";
    EXPECT_EQ(t.PinListPins[0].Net, QStringLiteral("VDD CORE"));
    EXPECT_EQ(t.PinListPins[1].Net, QStringLiteral("A B C"));
    EXPECT_FLOAT_EQ(t.PinListPins[1].X, 500);
    EXPECT_EQ(t.PinListPins[1].Type, QStringLiteral("??"));
}

// A pad row that cannot be read makes no pin (before, it made pad 0 of net NET1 at the die's corner,
// or a pin with its box read from the wrong columns): it is named, and the rows after it are read.
TEST(KldAsPinList, PadRowsThatCannotBeReadMakeNoPin)
{
    ProgramState s;
    exfix::makeDesign(s);
    const QStringList kld = kldOf(s);
    const qsizetype row2 = kld.indexOf(QRegularExpression(QStringLiteral("CBP +2 .*")));
    ASSERT_GT(row2, 0);
    struct Case {
        const char *what;
        QString row; // in place of pad 2's row; empty: the file ends inside it
        int pins;
    };
    const Case cases[] = {
        {"a row cut to its kind", QStringLiteral("CBP"), 3},
        {"cut short inside the row", kld[row2].left(40), 3},
        {"a net with a blank", QStringLiteral("CBP 2 500 20 CBP-NS 60 40 A B B ROUND"), 3},
    };
    for (const Case &c : cases) {
        QStringList cut = kld;
        cut[row2] = c.row;
        const KldPinList pl = ConvertKldToPinList(cut, QStringLiteral("x.PinList"));
        EXPECT_EQ(pl.pins, c.pins) << c.what;
        EXPECT_EQ(pl.skipped.skipped, 1) << c.what;
        EXPECT_EQ(pl.skipped.firstSkippedLine, row2 + 1) << c.what;
        EXPECT_EQ(pl.skipped.firstSkipped, c.row) << c.what;
        ProgramState t;
        ASSERT_TRUE(LoadPinList(t, pl.lines).ok) << c.what;
        for (const PinListPin &p : t.PinListPins)
            EXPECT_NE(p.Pin, 0) << c.what;
    }
    // A file cut short inside pad 2's row makes the pin before it alone.
    const KldPinList truncated = ConvertKldToPinList(kld.mid(0, row2) << kld[row2].left(40), QStringLiteral("x.PinList"));
    EXPECT_EQ(truncated.pins, 1);
    EXPECT_EQ(truncated.skipped.firstSkippedLine, row2 + 1);
}

// Pad rows without the shape of a rectangle (the one column the conversion does not read) make
// the same pin list; a row without its net or its edge makes a pin without a net, sized as a left
// or right pad's.
TEST(KldAsPinList, PadRowsWithoutTheirTrailingColumnsMakeTheSamePins)
{
    ProgramState s;
    makeDesignWithASideLessPad(s);
    const QStringList whole = kldOf(s);
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    const KldPinList full = ConvertKldToPinList(whole, QStringLiteral("x.PinList"), when);
    const KldPinList cut =
        ConvertKldToPinList(withoutTrailingColumns(whole, QStringLiteral("CBP"), 0), QStringLiteral("x.PinList"), when);
    EXPECT_EQ(cut.skipped.skipped, 0) << cut.skipped.firstSkipped.toStdString();
    EXPECT_EQ(cut.pins, full.pins);
    EXPECT_EQ(cut.lines, full.lines);

    // A part name ending in another white space than a blank keeps it.
    const QStringList pl = ConvertKldToPinList({QStringLiteral("KLD_PART_NAME nb\u00a0"), "COMPZ 1",
                                                "CBP 12 760 -40 0 80 60 VDD T", "CBP 13 760 -40 0 80 60"},
                                               QStringLiteral("x.PinList"), when)
                               .lines;
    EXPECT_EQ(pl[3], QStringLiteral("Component  nb\u00a0"));
    const QStringList rows = pl.mid(15);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].simplified(), QStringLiteral("12 80 60 760 -40 12 ?? VDD"));
    EXPECT_EQ(rows[1].simplified(), QStringLiteral("13 60 80 760 -40 13 ??"));
}

TEST(KldAsPinList, FlipChipIsConvertedToItsEndAndAFileWithoutCompZGivesTheFirstLinesOnly)
{
    ProgramState s;
    exfix::makeDesign(s);
    s.Technology = true;
    s.Center = true;
    const QStringList pl = KldToPinListLines(kldOf(s), QStringLiteral("chip.PinList"));
    EXPECT_TRUE(pl.contains(QStringLiteral("Origin  Center")));
    int rows = 0;
    for (const QString &l : pl)
        rows += l.endsWith(QLatin1String("VDD")) || l.endsWith(QLatin1String("GND"));
    EXPECT_EQ(rows, 2);
    for (const QString &l : pl)
        EXPECT_FALSE(l.startsWith(QLatin1String("S1"))) << "stacked-die pads are not pins";

    EXPECT_EQ(KldToPinListLines({"KLD_PART_NAME X", "CBP 1 2 3"}, QStringLiteral("x.PinList")).size(), 3);
}
