/*
 * Checks the numbered toolbar pictures by their pixels: numbers from 1 up to the count must draw
 * something, the numbers tried outside that range must give a null image, and pictures of one
 * group must differ. One helper counts opaque pixels, the other turns an image into a byte string
 * to compare and hash.
 */
#include "mainwin/IconList.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tess;

namespace {

int opaquePixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 128;
    return n;
}

QByteArray bytes(const QImage &img)
{
    // Both sides go through one format, so equal pixels give equal bytes. At four bytes a pixel
    // the rows need no padding, which could otherwise differ between equal pictures.
    const QImage c = img.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char *>(c.constBits()), c.sizeInBytes());
}

} // namespace

TEST(IconList, EveryNumberHasAVisiblePicture)
{
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        const QImage img = toolbarPicture(n);
        ASSERT_EQ(img.size(), QSize(16, 16)) << n;
        EXPECT_GT(opaquePixels(img), 12) << n;
    }
    EXPECT_TRUE(toolbarPicture(0).isNull());
    EXPECT_TRUE(toolbarPicture(124).isNull());
    EXPECT_TRUE(navPicture(12).isNull());
    EXPECT_EQ(bytes(navPicture(1)), bytes(toolbarPicture(43)));

    // With ICON_SHEET set to a path, the run also saves all pictures there to look at; nothing is
    // checked.
    const char *sheet = getenv("ICON_SHEET");
    if (sheet)
        toolbarPictureSheet(16, 4).save(QString::fromLocal8Bit(sheet));
}

TEST(IconList, PicturesThatStandForDifferentThingsDiffer)
{
    // The state pictures of the main toolbar and the options toolbar must tell their choices apart.
    for (const std::vector<int> &group :
         {std::vector<int>{43, 44, 45, 46, 47, 48, 49, 50, 51}, std::vector<int>{31, 32, 33},
          std::vector<int>{97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108},
          std::vector<int>{24, 25, 26, 27}, std::vector<int>{15, 42, 16, 95, 109, 110},
          std::vector<int>{28, 29, 30, 33, 34, 35, 39, 41, 36}, std::vector<int>{10, 21, 22, 23, 7, 5, 52, 53, 123},
          std::vector<int>{3, 2, 4, 1, 5, 7, 86, 108, 49}, std::vector<int>{17, 18, 19, 20, 37, 38}}) {
        QSet<QByteArray> seen;
        for (int n : group) {
            const QByteArray b = bytes(toolbarPicture(n));
            EXPECT_FALSE(seen.contains(b)) << "picture " << n << " repeats one of its group";
            seen.insert(b);
        }
    }
}
