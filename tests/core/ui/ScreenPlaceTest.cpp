#include "core/ui/ScreenPlace.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tess;

namespace {

constexpr qint64 kMax = std::numeric_limits<int>::max();
constexpr qint64 kMin = std::numeric_limits<int>::min();

// A 1920 x 1040 area below a 40-pixel panel; 15 twips to the pixel.
TEST(ScreenPlaceTest, StoredPlacesLandOnTheAvailableArea)
{
    const QRect screen(0, 40, 1920, 1040);
    const QSize present(600, 500);
    struct Case {
        qint64 left, top, width, height;
        QRect expected;
    } cases[] = {
        {1500, 3000, 12000, 9000, QRect(100, 200, 800, 600)},          // on the screen: unchanged
        {0, 0, 0, 0, QRect(0, 40, 600, 500)},                          // no size kept: present size
        {kMax, kMax, 12000, 9000, QRect(1120, 480, 800, 600)},         // far right and below
        {kMin, kMin, kMax, kMax, QRect(0, 40, 1920, 1040)},            // huge: fills the area
        {-15000, 30000, 12000, 9000, QRect(0, 480, 800, 600)},         // y 2000 clamped to 40 + 1040 - 600
    };
    for (const Case &c : cases) {
        const QRect got = TwipsPlaceOnScreen(c.left, c.top, c.width, c.height, 15, screen, present);
        EXPECT_EQ(got, c.expected) << c.left << " " << c.top << " " << c.width << " " << c.height;
        EXPECT_TRUE(screen.contains(got)) << c.left;
    }
    // A window whose size is not known yet keeps its title bar's start on the area.
    EXPECT_EQ(TwipsPlaceOnScreen(kMax, kMin, 0, 0, 15, screen, present, QSize(160, 40)),
              QRect(1760, 40, 600, 500));
    EXPECT_EQ(TwipsPlaceOnScreen(27000, 15000, 0, 0, 15, screen, present, QSize(160, 40)),
              QRect(1760, 1000, 600, 500));
}

TEST(ScreenPlaceTest, PixelsBackToTwipsSaturate)
{
    EXPECT_EQ(PixelsToTwips(100, 15), 1500);
    EXPECT_EQ(PixelsToTwips(200000000, 15), kMax);
    EXPECT_EQ(PixelsToTwips(-200000000, 15), kMin);
    EXPECT_EQ(PixelsToTwips(7, 0), 7); // a bad factor counts as 1
}

} // namespace
