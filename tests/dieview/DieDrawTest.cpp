#include "DieFixture.h"

#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"
#include "dieview/DieViewRenderer.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

using namespace tess;
using namespace tess::testdie;

namespace {

// Device pixel of a picture point with the fixture's view (zoom 1, picture 100 px in).
QPoint px(double x, double y) { return QPoint(int(x / 15 + 100), int(y / 15 + 100)); }

QImage render(ProgramState &s)
{
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    DieViewRenderer r(s);
    r.rebuildBackground();
    QPainter p(&img);
    r.paint(p, img.size());
    return img;
}

// Whether a colour appears within a few pixels of a point.
bool near(const QImage &img, QPoint at, QColor want, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = at + QPoint(dx, dy);
            if (img.rect().contains(q) && QColor(img.pixel(q)) == want)
                return true;
        }
    return false;
}

const QColor kYellow(255, 255, 0), kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255),
    kMagenta(255, 0, 255), kGrey(0xA0, 0xA0, 0xA0), kBlack(0, 0, 0), kPicture(0x30, 0x30, 0x30);

} // namespace

TEST(DieDraw, EveryElementWhereThePartsPlaceIt)
{
    ProgramState s;
    makeSampleDesign(s);
    const QImage img = render(s);
    const QString out = QStringLiteral(BIN_DIR "/../dieview-sample.png");
    img.save(out);

    EXPECT_EQ(QColor(img.pixel(5, 5)), kBlack);
    EXPECT_EQ(QColor(img.pixel(px(5000, 5000))), kPicture);
    // Die outline in yellow along its left edge.
    EXPECT_TRUE(near(img, px(150, 5000), kYellow, 1));
    // Pads filled by type: power red, ground round green, signal and untyped blue.
    EXPECT_EQ(QColor(img.pixel(px(480, 1880))), kRed);
    EXPECT_EQ(QColor(img.pixel(px(600, 4110))), kGreen);
    EXPECT_EQ(QColor(img.pixel(px(3880, 8280))), kBlue);
    EXPECT_EQ(QColor(img.pixel(px(11280, 5880))), kBlue);
    EXPECT_EQ(QColor(img.pixel(px(5880, 480))), kRed);
    // Pad labels in magenta at the pads.
    EXPECT_TRUE(near(img, px(600, 2000), kMagenta, 6));
    // Wires: white, yellow for the selected pad.
    EXPECT_TRUE(near(img, px(100, 2000), kWhite, 1));
    EXPECT_TRUE(near(img, px(125, 3950), kYellow, 1));
    // Flat axis-aligned bond pad of pad 1: its outer side at x = -150.
    EXPECT_TRUE(near(img, px(-150, 2000), kWhite, 1));
    // Round ends of pad 2's bond pad (tier 1): the outer cap's far point at -350 - 50.
    EXPECT_TRUE(near(img, px(-400, 3900), kYellow, 1));
    // Bond pad labels beyond the outer end of the bond pad.
    bool label = false;
    for (int x = 40; x < 90 && !label; ++x)
        for (int y = 215; y < 250 && !label; ++y)
            label = QColor(img.pixel(x, y)) == kMagenta;
    EXPECT_TRUE(label);
    // Stitch between pads 5 and 6.
    EXPECT_TRUE(near(img, px(7000, 600), kWhite, 1));
    // Tier 0: flat ring band half a BPH outside its rectangle; its split gap is black.
    EXPECT_EQ(QColor(img.pixel(px(5000, -100))), kGrey);
    EXPECT_EQ(QColor(img.pixel(px(3000, -100))), kBlack);
    // Tier 1: arc guide line, bulging 15 microns in the middle of the top side.
    EXPECT_TRUE(near(img, px(6000, -500), kGrey, 1));
    EXPECT_FALSE(near(img, px(6000, -350), kGrey, 1));
    // Tier 2: arc ring band. Tier 3: flat guide line.
    EXPECT_TRUE(near(img, px(6000, -720), kGrey, 1));
    EXPECT_TRUE(near(img, px(5000, -850), kGrey, 1));
    // Origin cross at the lower-left corner of the outline, its arm outside the picture.
    EXPECT_TRUE(near(img, px(-150, 8850), kRed, 1));
}

TEST(DieDraw, DieTabShowsNoWiresAndOnlyRingStyleRingsWithSplits)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Tab = 0;
    const QImage img = render(s);
    EXPECT_FALSE(near(img, px(100, 2000), kWhite, 1)); // no wire
    EXPECT_FALSE(near(img, px(7000, 600), kWhite, 1)); // no stitch
    EXPECT_EQ(QColor(img.pixel(px(5000, -100))), kGrey);  // ring tier 0, redrawn for the splits
    EXPECT_EQ(QColor(img.pixel(px(3000, -100))), kGrey);  // ... without its gap
    EXPECT_FALSE(near(img, px(6000, -500), kGrey, 1));   // guide tier 1 not drawn
    // Selected pad 2 is round: three red handles (left, right, centre) on the die tab.
    EXPECT_EQ(QColor(img.pixel(px(600 - 140, 4000))), kRed);
    const HandleBox &centre = s.DieView.Handles[8];
    EXPECT_FLOAT_EQ((centre.X1 + centre.X2) / 2, 600);
}

TEST(DieDraw, PadsAndPinsOffLeavesPictureAndBackground)
{
    ProgramState s;
    makeSampleDesign(s);
    s.ViewPadsAndPins = false;
    const QImage img = render(s);
    EXPECT_EQ(QColor(img.pixel(px(480, 1880))), kPicture);
    EXPECT_EQ(QColor(img.pixel(px(5000, -100))), kGrey);
}

TEST(DieDraw, FlipChipDrawsRoundPadsAndTheFlippedMark)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Tab = 0;
    s.Technology = true;
    const QImage img = render(s);
    // Pad 1's box corner is outside its circle now: the picture shows there.
    EXPECT_EQ(QColor(img.pixel(px(470, 1870))), kPicture);
    EXPECT_EQ(QColor(img.pixel(px(600, 2110))), kRed);
    int yellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 150; x < 850; ++x)
            yellow += QColor(img.pixel(x, y)) == kYellow;
    EXPECT_GT(yellow, 500); // the outline alone gives far fewer

    // With the lower-left origin the mark sits on the upper-left corner of the outline,
    // with the centre origin on the die centre: count yellow near each place.
    auto yellowAround = [](const QImage &im, QPoint at) {
        int n = 0;
        for (int y = at.y() - 40; y <= at.y() + 40; ++y)
            for (int x = at.x() - 100; x <= at.x() + 100; ++x)
                if (QRect(0, 0, im.width(), im.height()).contains(x, y))
                    n += QColor(im.pixel(x, y)) == kYellow;
        return n;
    };
    const QPoint upperLeft = px(s.DieOutlineSX, s.DieOutlineSY);
    const QPoint lowerLeft = px(s.DieOutlineSX, s.DieOutlineEY);
    EXPECT_GT(yellowAround(img, upperLeft), yellowAround(img, lowerLeft) + 100);
    s.Center = true;
    const QImage centred = render(s);
    const QPoint centre = px((s.DieOutlineSX + s.DieOutlineEX) / 2, (s.DieOutlineSY + s.DieOutlineEY) / 2);
    EXPECT_GT(yellowAround(centred, centre), 100);
}

// With the outline's upper-left corner at an edge of the view, the mark is kept whole inside
// the view: as many yellow pixels as where it stands clear of the edges.
TEST(DieDraw, FlippedMarkStaysWholeAtTheViewsEdge)
{
    auto markPixels = [](float picLeft, float picTop) {
        ProgramState s;
        makeSampleDesign(s);
        s.DieView.Tab = 0;
        s.ViewPadsAndPins = false;
        s.DieView.PicLeft = picLeft;
        s.DieView.PicTop = picTop;
        auto yellow = [&] {
            const QImage img = render(s);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += QColor(img.pixel(x, y)) == kYellow;
            return n;
        };
        const int outline = yellow();
        s.Technology = true;
        return yellow() - outline;
    };
    const int clear = markPixels(3000, 3000);
    ASSERT_GT(clear, 500);
    for (const auto &[left, top] : {std::pair{-150.f, 1500.f}, std::pair{1500.f, -150.f}, std::pair{-150.f, -150.f}})
        EXPECT_NEAR(markPixels(left, top), clear, clear / 10) << left << " " << top;
}

TEST(DieDraw, LabelsVanishBelowThreePoints)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieFontSize = "2";
    const QImage img = render(s);
    int magenta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            magenta += QColor(img.pixel(x, y)) == kMagenta;
    EXPECT_EQ(magenta, 0);
}

TEST(DieDraw, SuppressedRedrawDrawsNothingAndKeepsHandles)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Tab = 0;
    s.SuppressRedraw = true;
    s.DieView.Handles[3] = HandleBox{1, 2, 3, 4};
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    DrawDieData(p, s);
    p.end();
    EXPECT_EQ(s.DieView.Handles[3].X2, 3);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_EQ(QColor(img.pixel(x, y)), kBlack);
}

TEST(DieDraw, SplitBandsStoreTheirBoxNormalised)
{
    ProgramState s;
    makeSampleDesign(s);
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    QPainter p(&img);
    DieCanvas c(p, s);
    DrawSplitRings(c);
    const RingSplit &g = s.SplitRings[0];
    EXPECT_FLOAT_EQ(g.BoxX1, 2800);
    EXPECT_FLOAT_EQ(g.BoxX2, 3200);
    EXPECT_FLOAT_EQ(g.BoxY1, s.Tiers[0].RingY1 - 100);
    EXPECT_FLOAT_EQ(g.BoxY2, s.Tiers[0].RingY1);
}

TEST(DieViewRenderer, APanMovesTheKeptBackgroundWithoutRebuildingIt)
{
    Env env;
    makeSampleDesign(env.state);
    DieViewRenderer r(env.state);
    r.rebuildBackground();
    QImage before(kViewW, kViewH, QImage::Format_RGB32), after = before;
    {
        QPainter p(&before);
        r.paint(p, before.size());
    }
    NavTBclk(env.sv, "PanRight"); // a quarter view: 250 pixels
    {
        QPainter p(&after);
        r.paint(p, after.size());
    }
    EXPECT_EQ(r.backgroundBuilds(), 1);
    EXPECT_EQ(r.lateRenders(), 0);
    // The ring band moved 250 pixels left with the picture.
    const QPoint ring = px(5000, -100);
    EXPECT_EQ(QColor(before.pixel(ring)), kGrey);
    EXPECT_EQ(QColor(after.pixel(ring - QPoint(250, 0))), kGrey);
}

// A frame moved by a pan drag keeps what it moves: moved away (beyond the view, even) and
// back, it is the frame it was, taken from the kept frame; the state is left as it was.
TEST(DieViewRenderer, AFrameMovedAndBackIsTheFrameItWas)
{
    Env env;
    makeSampleDesign(env.state);
    DieViewRenderer r(env.state);
    r.rebuildBackground();
    const QImage frame = r.renderFrame(QSize(kViewW, kViewH)).copy();
    const DieViewState before = env.state.DieView;
    for (const QPoint by : {QPoint(40, -25), QPoint(-3, 7), QPoint(kViewW + 10, 0), QPoint(0, -kViewH)}) {
        const QImage moved = r.movedFrame(by.x(), by.y()).copy();
        // Inside both, the pixels moved along.
        const QPoint inside = QPoint(kViewW / 2, kViewH / 2);
        if (QRect(QPoint(0, 0), frame.size()).contains(inside - by))
            EXPECT_EQ(moved.pixel(inside), frame.pixel(inside - by));
        EXPECT_EQ(r.movedFrame(0, 0), frame) << by.x() << "," << by.y();
    }
    EXPECT_EQ(env.state.DieView.PicLeft, before.PicLeft);
    EXPECT_EQ(env.state.DieView.PicTop, before.PicTop);
}

TEST(DieDraw, DataSheetCopyGoesToTheScratchPicture)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Tab = 0;
    QImage view(kViewW, kViewH, QImage::Format_RGB32), scratch(kViewW / 2, kViewH / 2, QImage::Format_RGB32);
    view.fill(Qt::black);
    scratch.fill(Qt::white);
    s.DieView.DrawToScratch = true;
    s.DieView.ScratchScale = 0.5f;
    {
        QPainter vp(&view), sp(&scratch);
        DrawDieData(vp, s, &sp);
    }
    // Pads become black circles, rectangles keep their colour; pin 1's pointer is black.
    auto count = [&](QColor c) {
        int n = 0;
        for (int y = 0; y < scratch.height(); ++y)
            for (int x = 0; x < scratch.width(); ++x)
                n += QColor(scratch.pixel(x, y)) == c;
        return n;
    };
    EXPECT_GT(count(QColor(Qt::black)), 100);
    EXPECT_GT(count(QColor(255, 0, 0)), 50); // power pads filled red
    // Without the flag nothing goes there.
    scratch.fill(Qt::white);
    s.DieView.DrawToScratch = false;
    {
        QPainter vp(&view), sp(&scratch);
        DrawDieData(vp, s, &sp);
    }
    EXPECT_EQ(count(QColor(Qt::white)), scratch.width() * scratch.height());
}

TEST(DieDraw, DragPreviewDrawsSelectedPadsOnlyWithoutLabels)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Dragging = true;
    const QImage img = render(s);
    EXPECT_EQ(QColor(img.pixel(px(480, 1880))), kPicture);   // pad 1: not selected
    EXPECT_EQ(QColor(img.pixel(px(600, 4110))), kGreen);     // pad 2: selected
    EXPECT_TRUE(near(img, px(125, 3950), kYellow, 1));       // its wire
    int magenta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            magenta += QColor(img.pixel(x, y)) == kMagenta;
    // The second label pass of a stacked die still runs while dragging.
    EXPECT_GT(magenta, 0);
    s.SD_FileName.clear();
    const QImage none = render(s);
    magenta = 0;
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            magenta += QColor(none.pixel(x, y)) == kMagenta;
    EXPECT_EQ(magenta, 0);
}

TEST(DieDraw, FarAwayGeometryIsClippedNotWalked)
{
    ProgramState s;
    makeSampleDesign(s);
    DiePad far = makePad("9", "Power", "Rectangle", 3e30f, -3e30f, 1e29f, 1e29f, "L");
    giveBondPad(s, far, 0, -3e30f, 3e30f, 45);
    s.Pads.push_back(far);
    s.Zoom = 1000;
    QImage img(kViewW, kViewH, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    DrawDieData(p, s); // returns: lines are clipped to the view before they are walked
    SUCCEED();
}

// Wire widths and bond pad sizes far out of range once reached int conversions in the drawing
// of wires, bond pads and stitches: the drawing saturates its pixel values and finishes.
TEST(DieDraw, TierValuesFarOutOfRangeDrawWithoutFault)
{
    for (const float value : {1e20f, -1e20f, 3e38f, std::numeric_limits<float>::infinity()}) {
        ProgramState s;
        makeSampleDesign(s);
        for (Tier &t : s.Tiers) {
            t.Wire = value;
            t.BPW = value;
        }
        QImage img(kViewW, kViewH, QImage::Format_RGB32);
        QPainter p(&img);
        DrawDieData(p, s);
    }
}

// A wire wider than the painter takes once printed a pen warning and was drawn a pixel wide:
// it is drawn as wide as the painter goes, without a warning, and the next wire keeps its own
// colour and width.
TEST(DieDraw, WiresWiderThanThePainterTakesDrawAtItsWidestWithoutWarning)
{
    ProgramState s;
    makeSampleDesign(s);
    s.Pads.resize(2); // pad 1: white wire on tier 0; pad 2: selected, yellow wire on tier 1
    s.Stitches.clear();
    s.Tiers[0].Wire = 1e5f; // about 66,700 pixels
    s.Tiers[1].Wire = 45;   // 30 pixels
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &,
                                                                const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << text;
    });
    const QImage img = render(s);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    // The wide wire's pen covers the view but where later drawing lies over it.
    qsizetype white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            white += QColor(img.pixel(x, y)) == kWhite;
    EXPECT_GT(white, qsizetype(img.width()) * img.height() * 9 / 10);
    // Across the yellow wire, halfway between the pad and its bond pad: its own 30 pixels.
    const QPoint mid = (px(600, 4000) + px(s.Pads[1].WBPX, s.Pads[1].WBPY)) / 2;
    int yellow = 0;
    for (int y = mid.y() - 40; y <= mid.y() + 40; ++y)
        yellow += QColor(img.pixel(mid.x(), y)) == kYellow;
    EXPECT_NEAR(yellow, 30, 2);
}

TEST(DieDraw, BondPadLabelTextAndTurn)
{
    DiePad p = makePad("12a", "", "", 0, 0, 10, 10, "L");
    p.PckagePin = "B7";
    p.MergeSBP = true;
    p.SplitSuffix = "a";
    EXPECT_EQ(SBPLabelText(p), std::optional<QString>("(B7) 12"));
    p.PadName = "12b";
    p.SplitSuffix = "b";
    EXPECT_FALSE(SBPLabelText(p).has_value());
    DiePad q = makePad("5", "", "", 0, 0, 10, 10, "L");
    q.PckagePin = "A3";
    EXPECT_EQ(SBPLabelText(q), std::optional<QString>("(A3) 5"));

    const struct {
        const char *edge;
        float wbpx, wbpy, rot;
        int angle;
    } cases[] = {{"L", -50, -10, 12.5f, -125}, // bond pad above the pad
                 {"L", -50, 10, 12.5f, 125},
                 {"R", 50, 10, 12.5f, -125},  // below the pad
                 {"B", 10, 50, 12.5f, 1025},  // right of the pad
                 {"B", -10, 50, 12.5f, 775},
                 {"T", 0, -50, 12.5f, 775},   // level with the pad counts as right
                 {"t", -10, -50, 12.5f, 1025},
                 {"L", -50, 0, 0.25f, 2},     // a half tenth rounds to even
                 {"L", -50, 0, 372.5f, 125}}; // a full turn more turns the same
    for (const auto &c : cases) {
        DiePad d = makePad("1", "", "", 0, 0, 10, 10, c.edge);
        d.WBPX = c.wbpx;
        d.WBPY = c.wbpy;
        d.WBPRot = c.rot;
        EXPECT_EQ(SBPLabelAngle(d), c.angle) << c.edge << " " << c.wbpx << " " << c.wbpy;
    }
    // Angles far beyond int's tenths, as a file may hold them, fold into one turn.
    for (const float rot : {3e38f, -3e38f, 1e10f}) {
        DiePad d = makePad("1", "", "", 0, 0, 10, 10, "B");
        d.WBPRot = rot;
        const int angle = SBPLabelAngle(d);
        EXPECT_TRUE(angle > 900 - 3600 && angle < 900 + 3600) << rot << ": " << angle;
    }
}

TEST(DieDraw, HandlesOfTheOutlineAndOfSelectedPads)
{
    ProgramState s;
    makeSampleDesign(s);
    s.DieView.Tab = 0;
    s.EditMode = "EditDieOutline";
    QImage img = render(s);
    // Nine boxes centred on corners, edge middles and centre; no pads.
    // A hundredth of height plus width (204) would be wider than a hundredth of the view (150).
    const float h = 150;
    const struct {
        int box;
        float x, y;
    } at[] = {{0, 150, 150}, {1, 11850, 150}, {2, 150, 8850}, {3, 11850, 8850}, {4, 6000, 150},
              {5, 6000, 8850}, {6, 150, 4500}, {7, 11850, 4500}, {8, 6000, 4500}};
    for (const auto &a : at) {
        const HandleBox &b = s.DieView.Handles[size_t(a.box)];
        EXPECT_FLOAT_EQ((b.X1 + b.X2) / 2, a.x) << a.box;
        EXPECT_FLOAT_EQ((b.Y1 + b.Y2) / 2, a.y) << a.box;
        EXPECT_NEAR(b.X2 - b.X1, 2 * h, 1e-2) << a.box;
        EXPECT_EQ(QColor(img.pixel(px(a.x, a.y))), kRed) << a.box;
    }
    EXPECT_EQ(QColor(img.pixel(px(480, 1880))), kPicture); // no pads in this mode

    // A selected rectangular pad gets all nine, flush with its box.
    s.EditMode.clear();
    ClrHandles(s);
    s.Pads[1].Selected.clear();
    s.Pads[0].Selected = "Y";
    img = render(s);
    const DiePad &p = s.Pads[0];
    const HandleBox &ul = s.DieView.Handles[0], &lr = s.DieView.Handles[3], &tc = s.DieView.Handles[4];
    EXPECT_FLOAT_EQ(ul.X1, p.X1);
    EXPECT_FLOAT_EQ(ul.Y1, p.Y1);
    EXPECT_FLOAT_EQ(lr.X2, p.X2);
    EXPECT_FLOAT_EQ(lr.Y2, p.Y2);
    EXPECT_FLOAT_EQ((tc.X1 + tc.X2) / 2, p.X);
    EXPECT_FLOAT_EQ(tc.Y1, p.Y1);
    EXPECT_FLOAT_EQ(ul.X2 - ul.X1, (300 + 300) / 16.0f * 2);
}

// The data-sheet copy of a bond pad keeps its colours however small the view shows it: the
// axis-aligned flat box in its own colour, turned outlines and round ends in black.
TEST(DieDraw, BondPadsOnTheScratchPictureAtAnyZoom)
{
    const struct {
        int tier;
        QColor scratch;
    } tiers[] = {{0, kYellow}, {1, kBlack}, {2, kBlack}, {3, kBlack}};
    for (float zoom : {1.0f, 0.05f}) {
        for (const auto &t : tiers) {
            ProgramState s;
            makeSampleDesign(s);
            s.SD_FileName.clear();
            s.ViewCBPNumbers = false;
            DiePad p = makePad("1", "Power", "Rectangle", 6000, 4500, 300, 300, "L");
            giveBondPad(s, p, t.tier, 3000, 4500, 20);
            p.Selected = "Y";
            // The wire ends on the pad itself, away from the bond pad.
            p.SBPUseOffset = -1;
            p.SBPSiteX = p.X;
            p.SBPSiteY = p.Y;
            s.Pads = {p};
            s.Zoom = zoom;
            s.DieView.PicLeft = 0;
            s.DieView.PicTop = 0;
            s.DieView.DrawToScratch = true;
            s.DieView.ScratchScale = 1;
            QImage view(kViewW, kViewH, QImage::Format_RGB32), scratch = view;
            view.fill(Qt::black);
            scratch.fill(Qt::white);
            {
                QPainter vp(&view), sp(&scratch);
                DrawDieData(vp, s, &sp);
            }
            const QPoint at(int(3000 * zoom / 15), int(4500 * zoom / 15));
            EXPECT_TRUE(near(scratch, at, t.scratch, 5)) << "tier " << t.tier << " zoom " << zoom;
        }
    }
}

// Pad numbers stay centred on their pads at every zoom, also where the text is larger than
// the glyph stamps go (it is then drawn through the painter).
TEST(DieDraw, PadNumberCentredAtEveryZoom)
{
    for (float zoom : {1.0f, 6.0f, 20.0f, 60.0f}) {
        ProgramState s;
        makeSampleDesign(s);
        s.DieView.Tab = 0;
        s.Pads = {makePad("8", "Signal", "Rectangle", 6000, 4500, 300, 300, "L")};
        s.Zoom = zoom;
        s.DieView.PicLeft = 7500 - zoom * 6000;
        s.DieView.PicTop = 6000 - zoom * 4500;
        QImage img(kViewW, kViewH, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            DrawDieData(p, s);
        }
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (QColor(img.pixel(x, y)) == kMagenta)
                    box |= QRect(x, y, 1, 1);
        ASSERT_FALSE(box.isEmpty()) << zoom;
        // The digit's ink sits a little above the middle of the text cell (room for descents).
        const double tol = 2 + 0.25 * box.height();
        EXPECT_NEAR(box.center().x(), 500, tol) << zoom;
        EXPECT_NEAR(box.center().y(), 400, tol) << zoom;
        EXPECT_NEAR(box.height(), 8 * zoom * 20 / 15 * 0.7, 0.4 * 8 * zoom * 20 / 15) << zoom;
    }
}
