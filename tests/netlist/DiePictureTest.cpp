#include "netlist/DiePicture.h"

#include "core/ProgramState.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace tess;

// Pictures as Qt may return them: the die takes their size in twips (15 per pixel), also
// where the pixel count times 15 no longer fits an int.
TEST(DiePicture, SizesInTwipsForTinyAndVeryWidePictures)
{
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{200, 150}, Case{150'000'000, 1}}) {
        SCOPED_TRACE(c.w);
        const QImage img(c.w, c.h, QImage::Format_Mono);
        ASSERT_FALSE(img.isNull());
        ProgramState s;
        TakeDiePicture(s, img, QStringLiteral("die.bmp"), true);
        EXPECT_FLOAT_EQ(s.BMPwidth, float(c.w) * 15);
        EXPECT_FLOAT_EQ(s.BMPheight, float(c.h) * 15);
        EXPECT_FLOAT_EQ(s.BMPratio, float(c.w) / float(c.h));
        EXPECT_FLOAT_EQ(s.DieOutlineEX, s.BMPwidth);
        EXPECT_FLOAT_EQ(s.DieOutlineEY, s.BMPheight);
        EXPECT_EQ(s.Zoom, 1);
    }
}

// A project's picture keeps the picture sizes the project gave.
TEST(DiePicture, ProjectPictureKeepsTheProjectsSizes)
{
    ProgramState s;
    s.BMPwidth = 7300;
    s.DieOutlineEX = 7120;
    TakeDiePicture(s, QImage(20, 10, QImage::Format_RGB32), QStringLiteral("die.bmp"), false);
    EXPECT_FLOAT_EQ(s.BMPwidth, 7300);
    EXPECT_FLOAT_EQ(s.DieOutlineEX, 7120);
    EXPECT_FLOAT_EQ(s.DiePicWidth, 300);
    EXPECT_FLOAT_EQ(s.DiePicHeight, 150);
}
