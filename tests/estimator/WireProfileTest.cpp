/*
 * Paints a wire profile into an off-screen image at 15 twips per pixel, then checks single pixels
 * by twip position, with default colours and then greyed ones.
 */
#include "estimator/WireProfile.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zeph;

namespace {

QImage draw(const WireProfile &w)
{
    QImage img(int(WireProfile::Width / 15), int(WireProfile::Height / 15), QImage::Format_RGB32);
    // Red would show wherever painting left a gap, so the white check below proves the background
    // is painted.
    img.fill(Qt::red);
    QPainter p(&img);
    paintWireProfile(p, w, 1.0 / 15.0);
    return img;
}

QColor at(const QImage &img, double xTwips, double yTwips)
{
    // Truncates to the pixel holding the point: 1300, 1370 twips reads pixel 86, 91.
    return img.pixelColor(int(xTwips / 15), int(yTwips / 15));
}

} // namespace

TEST(WireProfile, DrawsBarsAndWiresInTheirStateColours)
{
    WireProfile w;
    QImage img = draw(w);
    EXPECT_EQ(at(img, 1300, 1370), QColor(0, 192, 192)); // base die bar, below its caption
    EXPECT_EQ(at(img, 900, 1190), QColor(0, 255, 0));    // stacked die bar
    EXPECT_EQ(at(img, 4000, 500), QColor(Qt::white));    // background
    EXPECT_EQ(at(img, 2850, 1320), QColor(Qt::black));   // substrate pad line, 3 pixels thick
    EXPECT_EQ(at(img, 1260, 1110), QColor(Qt::black));   // base wire rising

    // Only colours change, so the same points must now read GreyedColor.
    w.DieColor = {GreyedColor, GreyedColor};
    w.BbwColor.fill(GreyedColor);
    w.SBPColor.fill(GreyedColor);
    img = draw(w);
    EXPECT_EQ(at(img, 1300, 1370), GreyedColor);
    EXPECT_EQ(at(img, 2850, 1320), GreyedColor);
    EXPECT_EQ(at(img, 1260, 1110), GreyedColor);
}
