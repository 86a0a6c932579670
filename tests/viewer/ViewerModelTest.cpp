#include "viewer/ViewerModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

ViewModel read(const QByteArray &kld, const QByteArray *types = nullptr)
{
    ViewModel m;
    ReadKLDText(kld, types, m);
    return m;
}

QByteArray header(const char *sizes) { return QByteArray("TECHNOLOGY Wire_Bond\r\n") + sizes; }

// What the scene and the wire list are made of, a text a row.
QStringList drawn(const ViewModel &m)
{
    const auto n = [](float v) { return QString::number(double(v)); };
    QStringList out;
    for (const auto *pads : {&m.ViewPads, &m.ViewSDPads})
        for (const ViewPad &p : *pads)
            out << QStringList{p.Name, n(p.X), n(p.Y), n(p.Z), n(p.SizeX), n(p.SizeY), p.Edge, p.Shape, p.Row,
                               n(p.SBPX), n(p.SBPY), n(p.SBPWidth), n(p.SBPLength), n(p.SBPRot), p.SBPShape,
                               n(p.WirePadX), n(p.WirePadY), n(p.WirePadZ), n(p.WirePinX), n(p.WirePinY),
                               n(p.WirePinZ)}
                       .join(' ');
    for (const ViewRing &r : m.ViewRings)
        out << QStringList{r.Kind, n(r.X1), n(r.Y1), n(r.X2), n(r.Y2), n(r.Width), n(r.Bulge)}.join(' ');
    for (const ViewSplitRing &r : m.ViewSplitRings) {
        out << QStringList{r.Name, r.Kind, n(r.X1), n(r.Y1), n(r.X2), n(r.Y2), n(r.Width), n(r.Bulge)}.join(' ');
        for (const ViewRingSegment &g : r.Segments)
            out << QStringList{g.Edge, n(g.Start), n(g.End)}.join(' ');
    }
    for (const ViewDAPItem &d : m.ViewDAPItems)
        out << QStringList{d.Shape, n(d.X1), n(d.Y1), n(d.X2), n(d.Y2), n(d.Width)}.join(' ');
    for (const ViewStitch &st : m.ViewStitches)
        out << QStringList{st.Name, n(st.X1), n(st.Y1), n(st.X2), n(st.Y2), n(st.Z1), n(st.Z2)}.join(' ');
    for (const WireListEntry &e : m.WireList)
        out << QStringList{e.PadName, e.PadName2, e.PadType, e.TierLabel}.join(' ');
    return out;
}

} // namespace

TEST(ViewerKld, ScaleRules)
{
    struct Case {
        const char *text;
        float scale, compL, compW, compZ;
    };
    const Case cases[] = {
        {"CompL 10000\nCompW 8000\nCompZ 500\n", 1000, 10, 8, 0.5f},
        {"CompL 10\nCompW 10\nCompZ 5\n", 1, 10, 10, 5},
        {"COMPL 20000\nCOMPW 500\nCOMPZ 0\n", 10000, 2, 0.05f, 1.0f / 10000},
    };
    for (const Case &c : cases) {
        const ViewModel m = read(header(c.text));
        EXPECT_FLOAT_EQ(m.ViewScale, c.scale) << c.text;
        EXPECT_FLOAT_EQ(m.CompL, c.compL) << c.text;
        EXPECT_FLOAT_EQ(m.CompW, c.compW) << c.text;
        EXPECT_FLOAT_EQ(m.CompZ, c.compZ) << c.text;
    }
    // A die written with thickness 0 is one micron thick: the loop height defaults to 1.
    EXPECT_FLOAT_EQ(read(header(cases[2].text)).setup.BaseLoopHeight, 1);

    const ViewModel sd = read("SD_CompW 2000\nSD_CompL 1000\nSD_YOFFSET 250\nCompL 5000\nCompW 4000\nCompZ 300\n"
                              "SD_COMPZ 999\n");
    EXPECT_FLOAT_EQ(sd.ViewScale, 1000);
    EXPECT_FLOAT_EQ(sd.SDYOffset, -0.25f);
    EXPECT_FLOAT_EQ(sd.SDCompW, 2);
    EXPECT_FLOAT_EQ(sd.SDCompZ, 0) << "header keywords after the COMPZ line count for nothing";
}

TEST(ViewerKld, WithoutCompZNothingIsRead)
{
    const ViewModel m = read("CompL 1000\nCompW 1000\nCBP A1 0 0 L 10 10 N L Rectangle\n"
                             "WB A1 0 0 A1 1 1 1 0\nRING 1 Flat 0 0 1 1 1 0\n");
    EXPECT_EQ(m.ViewScale, 0);
    EXPECT_TRUE(m.ViewPads.empty());
    EXPECT_TRUE(m.ViewRings.empty());
    EXPECT_TRUE(m.WireList.empty());
    EXPECT_EQ(m.CompL, 1000) << "values read before stay undivided";
}

TEST(ViewerKld, PadRowsSizesAndLookups)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 2\n"
                           "SBP A1 5 5 SBP-NS 40 20 0 Rectangle N 1\n" // before its pad: dropped
                           "CBP A1 1 2 CBP-NS 80 60 N L Rectangle\n"
                           "CBP A2 3 4 CBP-NS 80 60 N T Round\n"
                           "CBP A3 0 0 CBP-NS 80 60 N t Rectangle\n"
                           "CBP A1 9 9 CBP-NS 80 60 N L Rectangle\n" // a second A1: never filled
                           "CBP A4 0 0 CBP-NS 80 60 N B\n"           // no shape: a rectangle
                           "SD_CBP A2 7 7 CBP-NS 80 60 N L Rectangle\n"
                           "SD_CBP S1 7 8 CBP-NS 80 60 N L Rectangle\n"
                           "SBP A1 11 12 SBP-NS 40 20 45 Round N 0\n"
                           "WB A2 3 4 A2 6 7 2 0\n"
                           "WB S1 7 8 S1 9 9 5 0\n"
                           "WB ZZZZ 1 1 ZZZZ 2 2 1 0\n" // no pad of that name: dropped
                           "SBP A1 5 6\n";               // without its sizes: not read
    const ViewModel m = read(kld);
    ASSERT_EQ(m.ViewPads.size(), 5u);
    ASSERT_EQ(m.ViewSDPads.size(), 2u);

    const ViewPad &l = m.ViewPads[0];
    EXPECT_EQ(l.SizeX, 80);
    EXPECT_EQ(l.SizeY, 60);
    EXPECT_EQ(l.Z, 2);
    EXPECT_EQ(m.ViewPads[1].SizeX, 60) << "edge T: Width along x";
    EXPECT_EQ(m.ViewPads[1].SizeY, 80);
    EXPECT_EQ(m.ViewPads[2].SizeX, 80) << "a lower-case edge is not B or T";
    EXPECT_EQ(m.ViewSDPads[0].SizeX, 60) << "stacked-die sizes do not follow the edge";
    EXPECT_EQ(m.ViewPads[4].Shape, QStringLiteral("Rectangle"));
    EXPECT_EQ(m.ViewPads[4].SizeY, 80);
    // The row without the sizes of its bond pad is named by its line and text.
    EXPECT_EQ(m.RowsSkipped.skipped, 1);
    EXPECT_EQ(m.RowsSkipped.firstSkippedLine, 16);
    EXPECT_EQ(m.RowsSkipped.firstSkipped, QStringLiteral("SBP A1 5 6"));

    // The SBP row went to the first pad of the name; the second A1 stays empty.
    EXPECT_EQ(l.SBPX, 11);
    EXPECT_EQ(l.SBPY, 12);
    EXPECT_EQ(l.SBPRot, 45);
    EXPECT_EQ(l.Row, QStringLiteral("0"));
    EXPECT_EQ(m.ViewPads[3].SBPX, 0);

    // A WB row goes to the base-die pad of the name before the stacked-die one.
    EXPECT_EQ(m.ViewPads[1].WirePinX, 6);
    EXPECT_EQ(m.ViewSDPads[0].WirePinX, 0);
    EXPECT_EQ(m.ViewSDPads[1].WirePadZ, 5);
    ASSERT_EQ(m.WireList.size(), 2u);
    EXPECT_EQ(m.WireList[0].PadName, "A2");
    EXPECT_EQ(m.WireList[1].PadName, "S1");
}

// A pad without a side is written with blanks for its edge (its pad row has nine words) and
// without the Rot of its bond pad (its SBP row has ten): both are read as they were written.
TEST(ViewerKld, APadWithoutASideIsReadWhole)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 2\n"
                           "CBP  7  1 2 CBP-NS 80 60 NET7 L    Rectangle\n"
                           "CBP  8  3 4 CBP-NS 80 60 NET8      Rectangle\n"
                           "SD_CBP S8 5 6 CBP-NS 80 60 NET8    ROUND\n"
                           "SBP  7  11 12 SBP-NS 40 20 45 Rectangle NET7 1\n"
                           "SBP  8  13 14 SBP-NS 40 20    Rectangle NET8 3\n"
                           "WB   7  1 2 7 11 12 2 0\n"
                           "WB   8  3 4 8 13 14 2 0\n";
    const ViewModel m = read(kld);
    ASSERT_EQ(m.ViewPads.size(), 2u);
    ASSERT_EQ(m.ViewSDPads.size(), 1u);
    const ViewPad &side = m.ViewPads[0], &none = m.ViewPads[1];
    EXPECT_EQ(none.Edge, QString());
    EXPECT_EQ(none.Shape, QStringLiteral("Rectangle"));
    EXPECT_EQ(none.SizeX, side.SizeX) << "Length along x, as the writer wrote it";
    EXPECT_EQ(none.SizeY, side.SizeY);
    EXPECT_EQ(m.ViewSDPads[0].Edge, QString());
    EXPECT_EQ(m.ViewSDPads[0].Shape, QStringLiteral("ROUND"));
    EXPECT_EQ(none.SBPRot, 0);
    EXPECT_EQ(none.SBPShape, QStringLiteral("Rectangle"));
    EXPECT_EQ(none.Row, QStringLiteral("3"));
    EXPECT_EQ(side.SBPRot, 45);
    EXPECT_EQ(side.Row, QStringLiteral("1"));
    ASSERT_EQ(m.WireList.size(), 2u);
    EXPECT_EQ(m.WireList[1].TierLabel, QStringLiteral("3"));
}

// Names in double quotes are read whole, so a net with a blank leaves the edge and shape where
// they are; rows short of what places their object, or with a word too many before a column the
// viewer reads, draw nothing and are named. A ring's net, the last word of its row, is not read.
TEST(ViewerKld, QuotedNamesReadWholeAndRowsThatCannotBeReadDrawNothing)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 2\n"
                           "CBP \"A 1\" 1 2 CBP-NS 80 60 \"VDD CORE\" T Rectangle\n"
                           "SBP \"A 1\" 5 6 SBP-NS 40 20 45 Rectangle \"VDD CORE\" 2\n"
                           "WB \"A 1\" 1 2 \"P 1\" 5 6 2 0\n"
                           "CBP A2 3 4 CBP-NS 80 60 VDD CORE T Rectangle\n" // written before quoting
                           "CBP\n"
                           "CBP A3 3 4 CBP-NS 80\n"
                           "SBP A2 5 6 SBP-NS 40 20 45 Rectangle VDD CORE 2\n"
                           "WB A3 1 2 A3 5 6\n"
                           "STCH S1 1 2\n"
                           "RING 1 Flat 0 0 1 1 1 0 Sig nal\n"
                           "SRSEG 1 T 0\n"
                           "DAP Line 0 0 1\n"
                           "SBP A2 NC\n";
    const ViewModel m = read(kld);
    ASSERT_EQ(m.ViewPads.size(), 1u);
    const ViewPad &p = m.ViewPads[0];
    EXPECT_EQ(p.Name, QStringLiteral("A 1"));
    EXPECT_EQ(p.Edge, QStringLiteral("T"));
    EXPECT_EQ(p.Shape, QStringLiteral("Rectangle"));
    EXPECT_EQ(p.Row, QStringLiteral("2"));
    EXPECT_EQ(p.WirePinX, 5);
    ASSERT_EQ(m.WireList.size(), 1u);
    EXPECT_EQ(m.WireList[0].PadName, QStringLiteral("A 1"));
    EXPECT_TRUE(m.ViewStitches.empty());
    ASSERT_EQ(m.ViewRings.size(), 1u);
    EXPECT_EQ(m.ViewRings[0].Bulge, 0);
    EXPECT_EQ(m.ViewRings[0].Width, 1);
    EXPECT_TRUE(m.ViewDAPItems.empty());
    EXPECT_EQ(m.RowsSkipped.skipped, 8);
    EXPECT_EQ(m.RowsSkipped.firstSkippedLine, 7);
    EXPECT_EQ(m.RowsSkipped.firstSkipped, QStringLiteral("CBP A2 3 4 CBP-NS 80 60 VDD CORE T Rectangle"));
}

// A file of another tool whose rows leave out the columns the viewer does not read (a ring's net),
// the shape of a rectangle, the height 0 of a wire's substrate end, the bulge 0 of a flat ring or
// the width 0 of a die attach line, or add columns at the end where no name can have moved them
// (split ring segments, die attach lines), is drawn as the file written whole.
TEST(ViewerKld, RowsWithoutTheirTrailingColumnsReadAsWhole)
{
    const char *const rows[][2] = {
        {"CBP A1 1 2 CBP-NS 80 60 N L Rectangle", "CBP A1 1 2 CBP-NS 80 60 N L"},
        {"CBP A2 3 4 CBP-NS 80 60 N T ROUND", nullptr},
        {"CBP A3 5 6 CBP-NS 80 60 N Rectangle", "CBP A3 5 6 CBP-NS 80 60 N"}, // without a side
        {"SD_CBP S1 7 8 CBP-NS 80 60 N L Rectangle", "SD_CBP S1 7 8 CBP-NS 80 60 N L"},
        {"SBP A1 11 12 SBP-NS 40 20 45 Rectangle N 1", nullptr},
        {"SBP A3 13 14 SBP-NS 40 20 Rectangle N 2", nullptr},
        {"WB A1 1 2 A1 11 12 2 0", "WB A1 1 2 A1 11 12 2"}, // the substrate end at 0
        {"STCH S1 7 8 A1 1 2 3 2", nullptr},
        {"RING 1 Flat 0 0 1 1 1 0 Signal", "RING 1 Flat 0 0 1 1 1 0"},
        {"RING 3 Flat 0 0 2 2 0.5 0 Signal", "RING 3 Flat 0 0 2 2 0.5"},
        {"SRING 2 Arc 0 0 1 1 1 0.5 Power", "SRING 2 Arc 0 0 1 1 1 0.5"},
        {"SRING 4 Flat 0 0 3 3 0.5 0 Power", "SRING 4 Flat 0 0 3 3 0.5"},
        {"SRSEG 4 L 3 0", nullptr},
        {"SRSEG 2 T 0 1", "SRSEG 2 T 0 1 9"},
        {"DAP Rectangle 0 0 1 1", nullptr},
        {"DAP Line 0 0 1 1 0.2", "DAP Line 0 0 1 1 0.2 9"},
        {"DAP Line 0 1 1 1 0", "DAP Line 0 1 1 1"},
    };
    QByteArray whole = "CompL 10\nCompW 10\nCompZ 2\n", cut = whole;
    for (const auto &row : rows) {
        whole += QByteArray(row[0]) + '\n';
        cut += QByteArray(row[1] ? row[1] : row[0]) + '\n';
    }
    const ViewModel a = read(whole), b = read(cut);
    EXPECT_EQ(b.RowsSkipped.skipped, 0) << b.RowsSkipped.firstSkipped.toStdString();
    EXPECT_EQ(a.ViewPads.size(), 3u);
    EXPECT_EQ(drawn(b), drawn(a));
}

// Each row kind is read down to the last column that places its object, and refused one column
// short of it: a pad by its sizes, a wire and a stitch by the heights of their die ends, a ring by
// its width, a split ring's segment by its end, a die attach shape by its second point.
TEST(ViewerKld, ARowIsRefusedOnlyWhereAColumnThatPlacesItsObjectIsMissing)
{
    const char *const rows[] = {
        "CBP A1 1 2 CBP-NS 80 60",  "SD_CBP S1 7 8 CBP-NS 80 60", "SBP A1 11 12 SBP-NS 40 20", "WB A1 1 2 A1 11 12 2",
        "STCH S1 7 8 A1 1 2 3 2",   "RING 1 Flat 0 0 1 1 1",      "SRING 2 Arc 0 0 1 1 1",     "SRSEG 2 T 0 1",
        "DAP Line 0 0 1 1",         "DAP Rectangle 0 0 1 1",
    };
    const QByteArray head = "CompL 10\nCompW 10\nCompZ 2\nCBP A1 1 2 CBP-NS 80 60\nSD_CBP S1 7 8 CBP-NS 80 60\n"
                            "SRING 2 Arc 0 0 1 1 1 0.5\n";
    for (const char *row : rows) {
        SCOPED_TRACE(row);
        QByteArray shorter(row);
        shorter.truncate(shorter.lastIndexOf(' '));
        const ViewModel whole = read(head + row + '\n'), cut = read(head + shorter + '\n');
        EXPECT_EQ(whole.RowsSkipped.skipped, 0) << whole.RowsSkipped.firstSkipped.toStdString();
        EXPECT_EQ(cut.RowsSkipped.skipped, 1);
        EXPECT_EQ(cut.RowsSkipped.firstSkipped, QString::fromLatin1(shorter));
        EXPECT_NE(drawn(whole), drawn(cut)) << "the whole row draws what the cut one does not";
    }
}

// A file whose pad rows are all cut is refused by name, as one without a package is.
TEST(ViewerKld, AFileOfCutPadRowsIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.kld");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CompL 1000\r\nCompW 1000\r\nCompZ 100\r\nCBP 100 0 0 CBP-NS 80\r\n");
    }
    ViewModel m;
    tess::SkippedRows skipped;
    EXPECT_EQ(ReadKLDFile(path, m, &skipped), ReadResult::Unusable);
    EXPECT_EQ(skipped.firstSkippedLine, 4);
    EXPECT_EQ(skipped.firstSkipped, QStringLiteral("CBP 100 0 0 CBP-NS 80"));
}

TEST(ViewerKld, RingsSplitRingsAttachAndStitches)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 1\n"
                           "SRSEG 1 T 0 1\n" // before its split ring: dropped
                           "RING 1 Arc -5 5 5 -5 0.5 1\n"
                           "SRING 2 Flat -6 6 6 -6 0.5 0\n"
                           "SRING 3 Flat -7 7 7 -7 0.5 0\n"
                           "SRSEG 2 T -6 -1\nSRSEG 2 T 1 6\nSRSEG 3 L 7 -7\nSRSEG 9 L 7 -7\n"
                           "DAP Rectangle -1 1 1 -1\nDAP Line -2 2 2 2 0.2\n"
                           "STCH P1 1 2 P2 3 4 5 6\n";
    const ViewModel m = read(kld);
    ASSERT_EQ(m.ViewRings.size(), 1u);
    EXPECT_EQ(m.ViewRings[0].Kind, "Arc");
    EXPECT_EQ(m.ViewRings[0].Y2, -5);
    EXPECT_EQ(m.ViewRings[0].Bulge, 1);
    ASSERT_EQ(m.ViewSplitRings.size(), 2u);
    EXPECT_EQ(m.ViewSplitRings[0].Segments.size(), 2u);
    EXPECT_EQ(m.ViewSplitRings[1].Segments.size(), 1u);
    EXPECT_EQ(m.ViewSplitRings[1].Segments[0].Start, 7);
    ASSERT_EQ(m.ViewDAPItems.size(), 2u);
    EXPECT_EQ(m.ViewDAPItems[0].Width, 0);
    EXPECT_FLOAT_EQ(m.ViewDAPItems[1].Width, 0.2f);
    ASSERT_EQ(m.ViewStitches.size(), 1u);
    EXPECT_EQ(m.ViewStitches[0].Name, "P1:P2");
    EXPECT_EQ(m.ViewStitches[0].Z2, 6);
    ASSERT_EQ(m.WireList.size(), 1u) << "a stitch is listed even when neither pad exists";
    EXPECT_EQ(m.WireList[0].PadName2, "P2");
}

// The pad-type list writes a name or a type with a blank in double quotes (see
// ProgramStarts.PadTypeListQuotesNamesTheViewerWouldCut): such a line is two words, where it was
// three and passed over.
TEST(ViewerKld, PadTypesOfQuotedNamesAndTypes)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 1\n"
                           "CBP A 1 1 CBP-NS 1 1 N L Rectangle\nCBP Q 2 2 CBP-NS 1 1 N L Rectangle\n"
                           "CBP n\"q 3 3 CBP-NS 1 1 N L Rectangle\n"
                           "WB A 1 1 A 4 4 1 0\nWB Q 2 2 Q 5 5 1 0\nWB n\"q 3 3 n\"q 6 6 1 0\n";
    const QByteArray types = "A \"Core Power\"\r\n\"Q\" \"say \"\"hi\"\"\"\r\nn\"q S\"\r\n";
    const ViewModel m = read(kld, &types);
    ASSERT_EQ(m.WireList.size(), 3u);
    EXPECT_EQ(m.WireList[0].PadType, "Core Power");
    EXPECT_EQ(m.WireList[1].PadType, "say \"hi\"");
    EXPECT_EQ(m.WireList[2].PadType, "S\"") << "a quote inside a name is the name's own";
}

TEST(ViewerKld, PadTypesAndTierLabels)
{
    const QByteArray kld = "CompL 10\nCompW 10\nCompZ 1\n"
                           "CBP A 1 1 CBP-NS 1 1 N L Rectangle\nCBP B 2 2 CBP-NS 1 1 N L Rectangle\n"
                           "CBP C 3 3 CBP-NS 1 1 N L Rectangle\n"
                           "SBP A 4 4 SBP-NS 1 1 0 Rectangle N 0\nSBP B 5 5 SBP-NS 1 1 0 Rectangle N 3\n"
                           "WB A 1 1 A 4 4 1 0\nWB B 2 2 B 5 5 1 0\nWB C 3 3 C 6 6 1 0\nWB A 1 1 A 4 4 1 0\n";
    const QByteArray types = "A P\r\nB G extra\r\nC S\r\nnobody P\r\n";
    const ViewModel m = read(kld, &types);
    EXPECT_TRUE(m.PadTypesLoaded);
    ASSERT_EQ(m.WireList.size(), 4u);
    EXPECT_EQ(m.WireList[0].PadType, "P");
    EXPECT_EQ(m.WireList[1].PadType, "") << "a line of three words is passed over";
    EXPECT_EQ(m.WireList[2].PadType, "S");
    EXPECT_EQ(m.WireList[3].PadType, "") << "only the first entry of a pad takes its type";
    // Rows counted from 0 are shown from 1; the pad without an SBP row counts as row 0.
    EXPECT_EQ(m.WireList[0].TierLabel, "1");
    EXPECT_EQ(m.WireList[1].TierLabel, "4");
    EXPECT_EQ(m.WireList[2].TierLabel, "1");

    const ViewModel plain = read(kld);
    EXPECT_FALSE(plain.PadTypesLoaded);
    EXPECT_EQ(plain.WireList[0].PadType, "");

    // Rows 1 to 4 stay as written; an empty row met first keeps every label.
    const ViewModel ones = read("CompL 10\nCompW 10\nCompZ 1\nCBP C 3 3 CBP-NS 1 1 N L Rectangle\n"
                                "CBP B 2 2 CBP-NS 1 1 N L Rectangle\nSBP B 5 5 SBP-NS 1 1 0 R N 2\n"
                                "WB C 3 3 C 6 6 1 0\nWB B 2 2 B 5 5 1 0\n");
    EXPECT_EQ(ones.WireList[0].TierLabel, "");
    EXPECT_EQ(ones.WireList[1].TierLabel, "2");
}

TEST(ViewerKld, FileReadReplacesModelAndReportsMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kld");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SD_CompW 1000\r\nCompL 1000\r\nCompW 1000\r\nCompZ 100\r\n"
                "SD_CBP S 1 1 CBP-NS 1 1 N L Rectangle\r\n");
    }
    ViewModel m;
    m.setup.BaseLoopHeight = 42; // set-up values outlive a reading
    ASSERT_EQ(ReadKLDFile(path, m), ReadResult::Ok);
    EXPECT_EQ(m.SDCompW, 10);
    EXPECT_EQ(m.ViewSDPads.size(), 1u);
    EXPECT_EQ(m.setup.BaseLoopHeight, 42);
    EXPECT_EQ(m.setup.WireMaterial, "Au");

    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("CompL 1000\r\nCompW 1000\r\nCompZ 100\r\n");
    }
    ASSERT_EQ(ReadKLDFile(path, m), ReadResult::Ok);
    EXPECT_EQ(m.SDCompW, 0) << "no stacked die remains from the reading before";
    EXPECT_TRUE(m.ViewSDPads.empty());

    ViewModel kept = m;
    EXPECT_EQ(ReadKLDFile(dir.filePath("gone.kld"), kept), ReadResult::Missing);
    EXPECT_EQ(ReadKLDFile(QString(), kept), ReadResult::Missing);
    EXPECT_EQ(kept.CompW, m.CompW) << "a failed reading leaves the model shown";
}

TEST(ViewerKld, SampleDesign)
{
    ViewModel m;
    ASSERT_EQ(ReadKLDFile(QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld"), m), ReadResult::Ok);
    EXPECT_EQ(m.ViewTechnology, "WIRE_BOND");
    EXPECT_EQ(m.ViewScale, 1000);
    EXPECT_EQ(m.ViewPads.size(), 32u);
    EXPECT_EQ(m.ViewSDPads.size(), 6u);
    EXPECT_EQ(m.WireList.size(), 32u + 4u + 2u);
    EXPECT_TRUE(m.PadTypesLoaded);
    EXPECT_FLOAT_EQ(m.setup.BaseLoopHeight, 500);
    EXPECT_FLOAT_EQ(m.setup.StackExtension, 300);
}

// A file with nothing to show is refused, whatever the reason, and the model shown stays.
TEST(ViewerKld, FileWithoutPackageIsRefused)
{
    struct Case {
        const char *text;
        ReadResult result;
    };
    const Case cases[] = {
        {"", ReadResult::Empty},
        {"\r\n  \r\n\t\n", ReadResult::Empty},
        {"Keldmap File Version 3.1\r\nUNITS Microns\r\n", ReadResult::NoPackage},
        {"CompL 1000\r\nCompW 1000\r\nCBP A1 0 0 L 10 10 N L Rectangle\r\n", ReadResult::NoPackage}, // no COMPZ
        {"CompZ 100\r\nRING 1 Flat 0 0 1 1 1 0\r\n", ReadResult::NoPackage},
        {"CompL 1000\r\nCompZ 100\r\n", ReadResult::NoPackage}, // an outline of no width
        {"CompL 1000\r\nCompW 1000\r\nCompZ 100\r\n", ReadResult::Ok},
        {"CompZ 100\r\nCBP A1 0 0 L 10 10 N L Rectangle\r\n", ReadResult::Ok},
        {"CompZ 100\r\nSD_CBP S1 0 0 L 10 10 N L Rectangle\r\n", ReadResult::Ok},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kld");
    for (const Case &c : cases) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.text);
        }
        ViewModel m;
        ASSERT_EQ(ReadKLDFile(QStringLiteral(TEST_DATA_DIR "/viewer/sample.kld"), m), ReadResult::Ok);
        const size_t pads = m.ViewPads.size();
        EXPECT_EQ(ReadKLDFile(path, m), c.result) << c.text;
        if (c.result != ReadResult::Ok)
            EXPECT_EQ(m.ViewPads.size(), pads) << "the model shown stays: " << c.text;
    }
}
