#include "DieFixture.h"

#include "core/Coordinates.h"
#include "dieview/DieCanvas.h"

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testdie;

// Picture point -> view -> screen pixel -> picture point, and picture point -> user
// coordinate texts (what the status bar shows and the log lines carry) -> picture point,
// for both origins and at several zooms and pans.
TEST(ViewTransform, PictureToViewAndBackForBothOrigins)
{
    const QPointF points[] = {{0, 0}, {150, 8850}, {6000, 4500}, {11850, 150}, {-750, 12345.5}, {3.25, -40}};
    const struct {
        float zoom, left, top;
    } views[] = {{1, 1500, 1500}, {0.25f, -300, 77}, {3.5f, -24000, -9000}};
    for (bool center : {false, true}) {
        ProgramState s;
        makeDie(s);
        s.Center = center;
        for (const auto &vw : views) {
            s.Zoom = vw.zoom;
            s.DieView.PicLeft = vw.left;
            s.DieView.PicTop = vw.top;
            const ViewTransform t = ViewTransform::of(s);
            for (const QPointF &p : points) {
                const QPointF view = t.pictureToView(p.x(), p.y());
                EXPECT_NEAR(view.x(), vw.zoom * p.x() + vw.left, 1e-3);
                EXPECT_NEAR(view.y(), vw.zoom * p.y() + vw.top, 1e-3);
                const QPointF device = t.pictureToDevice(p.x(), p.y());
                EXPECT_NEAR(device.x(), view.x() / 15, 1e-4);
                const QPointF back = t.deviceToPicture(device);
                EXPECT_NEAR(back.x(), p.x(), 1e-3);
                EXPECT_NEAR(back.y(), p.y(), 1e-3);
                // User coordinates: X to the right, Y upwards; read back to the same point
                // within the precision (0.0005 micron = 0.005 picture units).
                const QString ux = XToText(s, float(p.x())), uy = YToText(s, float(p.y()));
                EXPECT_NEAR(TextToX(s, ux), p.x(), 0.006) << center;
                EXPECT_NEAR(TextToY(s, uy), p.y(), 0.006) << center;
            }
        }
        // The origin: the lower-left corner of the outline, or its centre.
        EXPECT_EQ(XToText(s, center ? 6000 : 150), "0.000");
        EXPECT_EQ(YToText(s, center ? 4500 : 8850), "0.000");
    }
}

TEST(ViewTransform, PadColoursAndShapes)
{
    DiePad p;
    for (const char *t : {"Power", "POWER", "power"}) {
        p.Typ = t;
        EXPECT_EQ(padTypeColor(p), DieColor::Red);
    }
    p.Typ = "Ground";
    EXPECT_EQ(padTypeColor(p), DieColor::Green);
    // Types and shapes with letters beyond ASCII are upper-cased whole before they are compared.
    for (const char *t : {"Signal", "", "Analog", "\u00deower", "Gro\u00fcnd", "POWER\u00df"}) {
        p.Typ = QString::fromUtf8(t);
        EXPECT_EQ(padTypeColor(p), DieColor::Blue) << t;
    }
    EXPECT_EQ(colorFromBgr(DieColor::Red), QColor(255, 0, 0));
    EXPECT_EQ(colorFromBgr(DieColor::Blue), QColor(0, 0, 255));
    p.Shape = "Oval";
    EXPECT_TRUE(padDrawnRound(p, false));
    p.Shape = "oval";
    EXPECT_TRUE(padDrawnRound(p, false));
    for (const char *shape : {"Rectangle", "", "\u00d6val", "\u00f6"}) {
        p.Shape = QString::fromUtf8(shape);
        EXPECT_FALSE(padDrawnRound(p, false)) << shape;
    }
    EXPECT_TRUE(padDrawnRound(p, true));
}
