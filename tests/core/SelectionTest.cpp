/*
 * Checks the handle sizes of pads and die outline, the selection of pads by net, turned text, and
 * the hand-over of a scratch picture to a data sheet. The size and selection tests fill pads or a
 * ProgramState in place, then look at the returned number or at the pads' Selected marks. The text
 * test draws on a white image through drawText and measures the changed pixels with inkBox, so it
 * compares boxes and needs no exact glyph shapes. The paste test uses a document that records what
 * it is given.
 */
#include "core/DieText.h"
#include "core/ProgramState.h"
#include "core/Selection.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tess;

namespace {

DiePad pad(const QString &name, const QString &net, float x1, float y1, float x2, float y2)
{
    DiePad p;
    p.PadName = name;
    p.Net = net;
    p.X1 = x1;
    p.Y1 = y1;
    p.X2 = x2;
    p.Y2 = y2;
    p.recomputeCentre();
    return p;
}

// Bounding box of the pixels that differ from white.
QRect inkBox(const QImage &img)
{
    // Starts null and stays null when no pixel differs, which is how a test sees that nothing was
    // drawn.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage drawText(int size, int angleTenths, const QTransform &world = {})
{
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(world);
    p.setPen(Qt::black);
    // Mapped back through the transform, so the text point lands on device pixel (150, 150)
    // whatever the scale: at scale 0.1 the point passed is (1500, 1500).
    const QPointF at = world.inverted().map(QPointF(150, 150));
    PrintAngledText(p, "1234", size, angleTenths, float(at.x()), float(at.y()));
    return img;
}

} // namespace

TEST(HandleSizes, FollowThePadAndStayWithinTheView)
{
    // The expected size is (width + height) / 16, here 320 / 16 = 20, cut to a hundredth of the
    // last argument on screen. A zoom of 0 gives 1.
    const DiePad p = pad("1", "A", 0, 0, 160, 160);
    EXPECT_FLOAT_EQ(PadHandleSize(p, 0, 1000), 1);
    EXPECT_FLOAT_EQ(PadHandleSize(p, 1, 10000), 20);
    // 20 picture units are 200 screen units at zoom 10, more than a hundredth of 1000.
    EXPECT_FLOAT_EQ(PadHandleSize(p, 10, 1000), 1);
    // The corners are given in reverse: the sides still count as 10 and 40, not as negative
    // lengths.
    EXPECT_FLOAT_EQ(PadHandleSize(pad("2", "", 10, 40, 0, 0), 0.5f, 1e6), 50.0f / 16);

    ProgramState s;
    s.Pads = {p};
    s.Zoom = 1;
    EXPECT_FLOAT_EQ(PadHandleSize(s, 0, 10000), 20);
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 2000;
    s.DieOutlineEX = 6000;
    s.DieOutlineEY = 4000;
    // The outline is 5000 by 2000, and 7000 / 100 = 70. The next call allows only 1000 / 100 = 10
    // at zoom 1.
    EXPECT_FLOAT_EQ(DieHandleSize(s, 1e6), 70);
    EXPECT_FLOAT_EQ(DieHandleSize(s, 1000), 10);
    s.Zoom = 0;
    EXPECT_FLOAT_EQ(DieHandleSize(s, 1000), 1);
    EXPECT_FLOAT_EQ(PadHandleSize(s, 0, 1000), 1);
}

TEST(PadSelection, NetSelectsExactlyItsPads)
{
    ProgramState s;
    s.Pads = {pad("1", "VDD", 0, 0, 1, 1), pad("2", "vdd", 0, 0, 1, 1), pad("3", "", 0, 0, 1, 1),
              pad("4", "VDD", 0, 0, 1, 1)};
    // Marked beforehand, so the call must also clear pads outside the net. Names match by case:
    // "vdd" is another net.
    s.Pads[2].Selected = "Y";
    SelectNetPads(s, "VDD");
    EXPECT_EQ(s.Pads[0].Selected, "Y");
    EXPECT_EQ(s.Pads[1].Selected, "");
    EXPECT_EQ(s.Pads[2].Selected, "");
    EXPECT_EQ(s.Pads[3].Selected, "Y");

    // The empty name is matched like any other and selects the pads without a net.
    SelectNetPads(s, "");
    EXPECT_EQ(s.Pads[2].Selected, "Y");
    EXPECT_EQ(s.Pads[0].Selected, "");

    SelectNetPads(s, "NOSUCHNET");
    for (const DiePad &p : s.Pads)
        EXPECT_EQ(p.Selected, "");

    s.Pads[1].Selected = "Y";
    ClearPadSelection(s);
    for (const DiePad &p : s.Pads)
        EXPECT_EQ(p.Selected, "");
}

TEST(PrintAngledText, TurnsTheTextAndSkipsTinySizes)
{
    EXPECT_TRUE(inkBox(drawText(2, 0)).isNull());

    const QRect flat = inkBox(drawText(12, 0));
    ASSERT_FALSE(flat.isNull());
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GE(flat.left(), 149);
    EXPECT_GE(flat.top(), 149);

    // 900 tenths: the text runs upwards from the point.
    const QRect up = inkBox(drawText(12, 900));
    ASSERT_FALSE(up.isNull());
    EXPECT_GT(up.height(), up.width());
    EXPECT_LE(up.bottom(), 151);
    EXPECT_GE(up.left(), 149);
    EXPECT_NEAR(up.height(), flat.width(), 3);

    // The character height is in device pixels, not scaled with the painter.
    const QRect scaled = inkBox(drawText(12, 0, QTransform::fromScale(0.1, 0.1)));
    EXPECT_NEAR(scaled.width(), flat.width(), 2);
    EXPECT_NEAR(scaled.left(), flat.left(), 2);
}

namespace {
struct RecordingSheet : DataSheetDocument {
    std::vector<QImage> pictures;
    bool insertPicture(const QImage &picture) override
    {
        pictures.push_back(picture);
        return true;
    }
};
} // namespace

TEST(PasteScratchToDataSheet, NeedsADocument)
{
    QImage scratch(20, 10, QImage::Format_RGB32);
    scratch.fill(Qt::red);
    EXPECT_FALSE(PasteScratchToDataSheet(scratch, nullptr));
    RecordingSheet sheet;
    // A null picture must be refused before the document is called, so the record stays empty.
    EXPECT_FALSE(PasteScratchToDataSheet(QImage(), &sheet));
    EXPECT_TRUE(sheet.pictures.empty());
    EXPECT_TRUE(PasteScratchToDataSheet(scratch, &sheet));
    ASSERT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.pictures[0], scratch);
}
