/*
 * Checks the die attach pad in its two forms: as rows of text in a KLD file and as grey pixels in
 * the die view. Each test starts from the same 1000 x 800 micron die, changes a few fields of the
 * state and compares the rows or pixels with values worked out by hand. Rows are in microns from
 * the die's upper left corner, with y negative going down, or from its centre when Center is set.
 * The last tests put the section into a whole file and draw the pad on a view and a scratch
 * picture.
 */
#include "dieattach/AttachFixture.h"

#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "dieattach/DieAttachKld.h"
#include "dieattach/DieAttachPattern.h"
#include "dieview/DieCanvas.h"
#include "exchange/KldWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testattach;

namespace {

// Pads a number on the left to a 16-character column. A longer value would not be cut, so it would
// push the later columns to the right.
QString f(const char *v) { return QString::fromLatin1(v).rightJustified(16, QLatin1Char(' ')); }

// A row is a 15-character label and five columns of 16, 95 characters in all. The default width is
// the fixture's DieAttachStyleWidth of 10.
QString line(const char *x1, const char *y1, const char *x2, const char *y2, const char *w = "10.000")
{
    return QStringLiteral("DAP Line       ") + f(x1) + f(y1) + f(x2) + f(y2) + f(w);
}

// Each title ends in the same character column as the numbers below it: StartX ends at 31, which
// is the label's 15 plus 16.
const QString kLineHeader = QStringLiteral(
    "*   Shape                StartX          Starty            EndX            EndY           Width");
const QString kRectHeader =
    QStringLiteral("*   Shape            UpperLeftX      UpperLeftY     LowerRightX     LowerRightY");

// GoogleTest builds a new fixture object for each test, so a test may change s without putting it
// back.
class DieAttachKld : public ::testing::Test {
protected:
    void SetUp() override { makeAttachDesign(s); }
    ProgramState s;
};

} // namespace

TEST_F(DieAttachKld, SolidPadInBothOriginModes)
{
    // The margin of 50 goes around the die, which spans x 0 to 1000 and y 0 to -800; that gives
    // -50, 50 and 1050, -850. With Center set, x falls by 500 and y rises by 400, half the die
    // each way.
    s.DieAttachStyle = QStringLiteral("Solid");
    const QStringList lowerLeft = DieAttachKldSection(s);
    ASSERT_EQ(lowerLeft.size(), 4);
    EXPECT_EQ(lowerLeft[0], "[Die Attach Pad]");
    EXPECT_EQ(lowerLeft[1], kRectHeader);
    EXPECT_EQ(lowerLeft[2], QStringLiteral("DAP Rectangle  ") + f("-50.000") + f("50.000") + f("1050.000") + f("-850.000"));
    EXPECT_EQ(lowerLeft[2].size(), 79);
    EXPECT_EQ(lowerLeft[3], "* End Solid Attach Pad");

    s.Center = true;
    EXPECT_EQ(DieAttachKldSection(s)[2],
              QStringLiteral("DAP Rectangle  ") + f("-550.000") + f("450.000") + f("550.000") + f("-450.000"));
}

TEST_F(DieAttachKld, HatchedPadWithBorderRowsAndColumns)
{
    s.DieAttachStyle = QStringLiteral("Hatch");
    s.DieAttachGrid = {1, 1};
    const QStringList got = DieAttachKldSection(s);
    // The border lines run along the middle of their own width: margin 50 less half of width 10
    // leaves 45 outside the die. One row and one column halve the space between them, so the row
    // lies at (45 - 845) / 2 = -400 and the column at (-45 + 1045) / 2 = 500.
    const QStringList want = {"[Die Attach Pad]",
                              kLineHeader,
                              line("-45.000", "45.000", "1045.000", "45.000"),
                              line("-45.000", "-845.000", "1045.000", "-845.000"),
                              line("-45.000", "45.000", "-45.000", "-845.000"),
                              line("1045.000", "45.000", "1045.000", "-845.000"),
                              "* End Hatched Attach Pad Margin",
                              line("-45.000", "-400.000", "1045.000", "-400.000"),
                              line("500.000", "45.000", "500.000", "-845.000"),
                              "* End Hatched Attach Pad"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[2].size(), 95);

    s.Center = true;
    EXPECT_EQ(DieAttachKldSection(s)[8], line("0.000", "445.000", "0.000", "-445.000"));

    // No rows and no columns: the border, then both closing lines.
    s.Center = false;
    // Zero and a negative count are treated alike: no inner lines.
    s.DieAttachGrid = {0, -3};
    const QStringList bare = DieAttachKldSection(s);
    ASSERT_EQ(bare.size(), 8);
    EXPECT_EQ(bare[6], "* End Hatched Attach Pad Margin");
    EXPECT_EQ(bare[7], "* End Hatched Attach Pad");
}

TEST_F(DieAttachKld, CornerAndSideConnectionsToTheFirstActiveRingTier)
{
    s.DieAttachStyle = QStringLiteral("Solid");
    s.DieAttachRing = QStringLiteral("Both");
    s.DieAttachRingCount = 2;
    // Lines start on the pad's 45 line and end at 110, the tier distance 100 plus half of the bond
    // pad height 20. Two side lines cut the 890 long side in three: 45 - 890 / 3 = -251.667. Their
    // ends cut the same side grown by 100 at both ends: 145 - 1090 / 3 = -218.333.
    const QStringList got = DieAttachKldSection(s);
    // The width column is the hatch width, whatever the ring width.
    const QStringList want = {"[Die Attach Pad]",
                              kRectHeader,
                              QStringLiteral("DAP Rectangle  ") + f("-50.000") + f("50.000") + f("1050.000") + f("-850.000"),
                              "* End Solid Attach Pad",
                              kLineHeader,
                              line("-45.000", "45.000", "-110.000", "110.000"),
                              line("1045.000", "45.000", "1110.000", "110.000"),
                              line("-45.000", "-845.000", "-110.000", "-910.000"),
                              line("1045.000", "-845.000", "1110.000", "-910.000"),
                              "* End Corner Ring Attach",
                              // Fanned out: ends spread over the side grown by the tier distance.
                              line("-45.000", "-251.667", "-110.000", "-218.333"),
                              line("1045.000", "-251.667", "1110.000", "-218.333"),
                              line("-45.000", "-548.333", "-110.000", "-581.667"),
                              line("1045.000", "-548.333", "1110.000", "-581.667"),
                              line("318.333", "45.000", "285.000", "110.000"),
                              line("318.333", "-845.000", "285.000", "-910.000"),
                              line("681.667", "45.000", "715.000", "110.000"),
                              line("681.667", "-845.000", "715.000", "-910.000"),
                              "* End Side Ring Attach"};
    EXPECT_EQ(got, want);

    // Ortho: straight across; centre origin shifts every value by half the die.
    s.DieAttachOrtho = true;
    s.Center = true;
    // Entry 10 is the first side line and entry 14 the first one at the top. Both ends now share
    // the start's place: -251.667 + 400 = 148.333, and 318.333 - 500 = -181.667.
    const QStringList ortho = DieAttachKldSection(s);
    EXPECT_EQ(ortho[10], line("-545.000", "148.333", "-610.000", "148.333"));
    EXPECT_EQ(ortho[14], line("-181.667", "445.000", "-181.667", "510.000"));
}

TEST_F(DieAttachKld, SideConnectionEndsOnTheArcOfAnArcTier)
{
    s.DieAttachStyle = QStringLiteral("Solid");
    s.DieAttachRing = QStringLiteral("Side");
    s.DieAttachRingCount = 1;
    s.Tiers[1].FlatArc = QStringLiteral("Arc");
    s.Tiers[1].Bulge = 30;
    // A single connection sits in the middle of its side, so fanning out does not tilt it. Its end
    // is 110 plus the bulge of 30, thus 140 beyond the die. No corner block is written in this
    // mode, so the side lines follow the header at once.
    const QStringList got = DieAttachKldSection(s);
    // In the middle of a side the ring lies the whole bulge beyond its straight side.
    EXPECT_EQ(got[5], line("-45.000", "-400.000", "-140.000", "-400.000"));
    EXPECT_EQ(got[6], line("1045.000", "-400.000", "1140.000", "-400.000"));
    EXPECT_EQ(got[7], line("500.000", "45.000", "500.000", "140.000"));
    EXPECT_EQ(got[8], line("500.000", "-845.000", "500.000", "-940.000"));
    EXPECT_EQ(got[9], "* End Side Ring Attach");
}

TEST_F(DieAttachKld, GatesAndTiersThatLeaveNothingOrOnlyPartOfTheSection)
{
    s.DieAttachStyle = QStringLiteral("Solid");
    s.DieAttachRing = QStringLiteral("Corner");
    // Each gate shuts one condition on a fresh copy of a state that otherwise writes a section, so
    // an empty result can be laid to that condition alone.
    struct Gate {
        const char *name;
        std::function<void(ProgramState &)> close;
    } gates[] = {
        {"view flag off", [](ProgramState &st) { st.ViewDieAttachPad = false; }},
        {"die tab", [](ProgramState &st) { st.DieView.Tab = 0; }},
        {"pad picked", [](ProgramState &st) { st.PickedPads[0] = 3; }},
        {"style None", [](ProgramState &st) { st.DieAttachStyle = QStringLiteral("None"); }},
        {"style empty", [](ProgramState &st) { st.DieAttachStyle.clear(); }},
    };
    for (const Gate &g : gates) {
        ProgramState closed = s;
        g.close(closed);
        EXPECT_TRUE(DieAttachKldSection(closed).isEmpty()) << g.name;
    }

    // A guide tier active before the ring tier: no connection, not even the closing line.
    ProgramState guide = s;
    // The search stops at the first active tier even if it is no ring; it does not go on to the
    // ring in tier 1. Five rows are left: the solid pad's four and the line header.
    guide.Tiers[0].Active = QStringLiteral("Y");
    guide.Tiers[0].PadRing = QStringLiteral("Guide");
    EXPECT_EQ(DieAttachKldSection(guide).size(), 5);
    EXPECT_EQ(DieAttachKldSection(guide).last(), kLineHeader);

    // No scale: the hatched border is guarded like the solid pad; no row holds nan or inf.
    ProgramState noScale = s;
    noScale.ScaleX = 0;
    noScale.DieAttachStyle = QStringLiteral("Hatch");
    EXPECT_EQ(DieAttachKldSection(noScale), (QStringList{"[Die Attach Pad]", kLineHeader}));
    noScale.DieAttachStyle = QStringLiteral("Solid");
    // Ring mode "None" keeps the line header out, so this shows that the solid pad drops its own
    // header and closing line too, not just its row.
    noScale.DieAttachRing = QStringLiteral("None");
    EXPECT_EQ(DieAttachKldSection(noScale), (QStringList{"[Die Attach Pad]"}));

    // An unknown style passes the gates: no pad, the header, then the connections; an empty
    // ring mode differs from "None" and still writes the header.
    ProgramState odd = s;
    odd.DieAttachStyle = QStringLiteral("Mesh");
    // Seven rows: the title, the line header, four corner lines and their closing line.
    EXPECT_EQ(DieAttachKldSection(odd).size(), 7);
    odd.DieAttachStyle = QStringLiteral("Solid");
    odd.DieAttachRing.clear();
    EXPECT_EQ(DieAttachKldSection(odd).last(), kLineHeader);
}

TEST_F(DieAttachKld, NumbersUseADotWhateverTheLocale)
{
    // The default locale belongs to the whole process. It is kept here and put back before the
    // checks, so later tests do not run with the German one, which would write -12,500.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    s.DieAttachStyle = QStringLiteral("Solid");
    s.DieAttachStyleMargin = 12.5f;
    const QString row = DieAttachKldSection(s)[2];
    QLocale::setDefault(before);
    EXPECT_TRUE(row.contains(QLatin1String("-12.500"))) << row.toStdString();
    EXPECT_FALSE(row.contains(QLatin1Char(','))) << row.toStdString();
}

TEST_F(DieAttachKld, HugeCountsAreClampedNotOverflowed)
{
    s.DieAttachStyle = QStringLiteral("Hatch");
    s.DieAttachGrid = {32767, 0};
    // The first grid number is the count of rows. The rows are asked for directly, since their
    // number shows the clamp without reading the whole section.
    EXPECT_EQ(AttachHatchRows(s).size(), size_t(kMaxAttachCount));
}

TEST_F(DieAttachKld, SectionStandsBeforeTheEndOfTheKldFile)
{
    DiePad p;
    p.PadName = QStringLiteral("1");
    p.X1 = 1100;
    p.X2 = 1200;
    p.Y1 = 2100;
    p.Y2 = 2200;
    p.X = 1150;
    p.Y = 2150;
    p.Edge = QStringLiteral("L");
    s.Pads.push_back(p);
    s.Part = QStringLiteral("P");
    s.DieAttachStyle = QStringLiteral("Solid");
    KldWriteInfo info;
    info.outputName = QStringLiteral("x.kld");
    QStringList lines = KldLines(s, info);
    const int at = int(lines.indexOf(QStringLiteral("[Die Attach Pad]")));
    // Must stop the test when the title is not found: the next line reads the entry before it, and
    // at would be -1.
    ASSERT_GT(at, 0);
    EXPECT_TRUE(lines[at - 1].isEmpty());
    // The solid section is four rows long, so at + 4 is the first line behind it.
    EXPECT_EQ(lines.mid(at + 4), (QStringList{QString(), QStringLiteral("[End P]")}));

    s.DieView.Tab = 0;
    lines = KldLines(s, info);
    // Without the section two empty lines stand before the end line.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{QString(), QString(), QStringLiteral("[End P]")}));
}

TEST_F(DieAttachKld, DieViewDrawsThePadInTheBackgroundGrey)
{
    s.Zoom = 1;
    s.DieView.PicLeft = 0;
    s.DieView.PicTop = 0;
    s.DieAttachStyle = QStringLiteral("Solid");
    // The image starts black, so grey can only come from the drawing. The canvas is flushed before
    // the image is handed back for reading.
    auto render = [](ProgramState &st) {
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        DieCanvas c(p, st);
        DrawDieAttachPad(c);
        c.flush();
        return img;
    };
    const QColor grey(0xA0, 0xA0, 0xA0);
    // Picture point (x, y) lies at pixel (x / 15, y / 15). The pad box: 880..3520 x 1880..4040.
    QImage img = render(s);
    EXPECT_EQ(QColor(img.pixel(150, 200)), grey);
    EXPECT_EQ(QColor(img.pixel(55, 200)), QColor(Qt::black));  // left of the pad (x 825)
    EXPECT_EQ(QColor(img.pixel(150, 120)), QColor(Qt::black)); // above it (y 1800)

    // Index 0 is a pick as well; the fixture's -1 stands for none. The pixel that was grey before
    // must now stay black.
    s.PickedPads[0] = 0;
    img = render(s);
    EXPECT_EQ(QColor(img.pixel(150, 200)), QColor(Qt::black));
}

TEST_F(DieAttachKld, DataSheetScratchCopyKeepsTheGreyAndScalesThePen)
{
    s.Zoom = 1;
    s.DieView.PicLeft = 0;
    s.DieView.PicTop = 0;
    s.DieAttachStyle = QStringLiteral("Hatch");
    s.DieView.DrawToScratch = true;
    s.DieView.ScratchScale = 2;
    QImage view(400, 400, QImage::Format_RGB32), scratch(800, 800, QImage::Format_RGB32);
    view.fill(Qt::black);
    scratch.fill(Qt::black);
    {
        // The inner block ends both painters before their images are read below.
        QPainter p(&view), sp(&scratch);
        DieCanvas c(p, s, &sp);
        DrawDieAttachPad(c);
        c.flush();
    }
    // The top border's centre line lies at picture y 2000 - 120 + 12 = 1892: view pixel 126.1,
    // scratch pixel 252.3. Its pen: 10 microns * 2.4 / 15 = 1.6, so 2 on the view, 3.2 so 3 on
    // the scratch picture (scaled before rounding, not 2 * 2).
    const QColor grey(0xA0, 0xA0, 0xA0);
    EXPECT_EQ(QColor(view.pixel(150, 126)), grey);
    EXPECT_EQ(QColor(scratch.pixel(300, 252)), grey);
    int thick = 0;
    // Counts the grey pixels down one column, over 15 rows around the line at 252. The span is
    // wide enough to hold a pen that came out too thick, so a width of 4 would be seen as 4.
    for (int y = 245; y < 260; ++y)
        thick += QColor(scratch.pixel(300, y)) == grey;
    EXPECT_EQ(thick, 3);
}
