/*
 * Checks the conversion between drawing coordinates and the die coordinates shown as text, in both
 * directions. Each test fills a ProgramState with an outline, scales, an origin mode and a
 * precision, then compares converted values with hand-worked or round-tripped ones. The scales
 * have to be set before converting, since the conversions divide or multiply by them. Drawing Y
 * grows downward while the text's Y grows upward, so Y changes sign on the way. The last test
 * covers rotation about a centre, which mirrors Y as well.
 */
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tess;

namespace {

// Outline (1000, 2000)-(6000, 4000), die 5000 x 2000 microns: both scales 1.
ProgramState sampleDie(bool center)
{
    ProgramState s;
    s.DieOutlineSX = 1000;
    s.DieOutlineSY = 2000;
    s.DieOutlineEX = 6000;
    s.DieOutlineEY = 4000;
    s.DieWidth = "5000";
    s.DieHeight = "2000";
    // A scale is drawing units per micron: 5000 units over 5000 microns gives 1, so expected texts
    // can be worked out by plain subtraction.
    s.ScaleX = ScaleFor(s.DieOutlineEX - s.DieOutlineSX, 5000);
    s.ScaleY = ScaleFor(s.DieOutlineEY - s.DieOutlineSY, 2000);
    s.Center = center;
    s.DiePrecision = "0.000";
    return s;
}

} // namespace

TEST(Coordinates, LowerLeftOriginMeasuresUpFromTheBottomEdge)
{
    const ProgramState s = sampleDie(false);
    EXPECT_EQ(s.ScaleX, 1.0f);
    EXPECT_EQ(XToText(s, 1000), "0.000");
    EXPECT_EQ(XToText(s, 6000), "5000.000");
    EXPECT_EQ(YToText(s, 4000), "0.000");
    EXPECT_EQ(YToText(s, 2000), "2000.000");
    // Measured up from the bottom edge at 4000: 4000 - 3000.5 = 999.5.
    EXPECT_EQ(YToText(s, 3000.5f), "999.500");
    EXPECT_EQ(TextToX(s, "10"), 1010.0f);
    // Y is read back with the same origin it is written with.
    EXPECT_EQ(TextToY(s, "0"), 4000.0f);
    EXPECT_EQ(TextToY(s, "2000"), 2000.0f);
    EXPECT_EQ(TextToY(s, "500"), 3500.0f);
    // A decimal comma reads like a decimal point.
    EXPECT_EQ(TextToX(s, "1,5"), TextToX(s, "1.5"));
    // Text that is no number counts as 0, which lands on the left edge at 1000.
    EXPECT_EQ(TextToX(s, "abc"), 1000.0f);
}

TEST(Coordinates, CentreOriginMeasuresFromTheMiddle)
{
    const ProgramState s = sampleDie(true);
    // The outline's middle is (3500, 3000), so the left edge reads 1000 - 3500 = -2500 and the top
    // edge 3000 - 2000 = 1000.
    EXPECT_EQ(XToText(s, 3500), "0.000");
    EXPECT_EQ(YToText(s, 3000), "0.000");
    EXPECT_EQ(XToText(s, 1000), "-2500.000");
    EXPECT_EQ(YToText(s, 2000), "1000.000");
    EXPECT_EQ(TextToY(s, "1000"), 2000.0f);
    EXPECT_EQ(TextToY(s, "-1000"), 4000.0f);
    EXPECT_EQ(TextToX(s, "-2500"), 1000.0f);
}

TEST(Coordinates, DistancesIgnoreOriginAndOutline)
{
    for (bool center : {false, true}) {
        ProgramState s = sampleDie(center);
        s.ScaleX = 10;
        s.ScaleY = 10;
        // Moving the left edge must not alter a distance; only the scale counts, so -50 / 10 gives
        // -5, and for Y the sign flips too.
        s.DieOutlineSX = 123;
        EXPECT_EQ(DxToText(s, -50), "-5.000");
        EXPECT_EQ(DyToText(s, 50), "-5.000");
        EXPECT_EQ(DyToText(s, -25), "2.500");
        s.DiePrecision = "0.0";
        EXPECT_EQ(DxToText(s, 1234), "123.4");
    }
}

// Every text written for a point reads back to a point that writes the same text, and a
// typed value comes back as typed, for both origins, all precisions and a skewed scale.
TEST(Coordinates, TextsReplayToTheSamePlace)
{
    // Some points lie outside the outline on purpose, such as -200 and 12000, because they must
    // survive the round trip too.
    const float xs[] = {1234.5f, 1500.f, 2000.75f, 5555.55f, 9901.3f, 1000.f, -200.f, 12000.f};
    const float ys[] = {987.25f, 1000.f, 3333.33f, 4444.4f, 8680.f, 7000.1f, 0.f, 15000.f};
    const char *typed[] = {"0", "1", "-1", "123.4", "1000.5", "-2000.25", "3210.5", "2875.2"};
    for (bool center : {false, true}) {
        for (const char *precision : {"0.0", "0.00", "0.000"}) {
            ProgramState s;
            s.DieOutlineSX = 1234.5f;
            s.DieOutlineSY = 987.25f;
            s.DieOutlineEX = 1234.5f + 8668.35f;
            s.DieOutlineEY = 987.25f + 7619.4125f;
            s.DieWidth = "3210,5";
            s.DieHeight = "2875.25";
            // The scales come out near 2.7 and 2.65, so an X and Y mix-up would show.
            s.ScaleX = ScaleFor(s.DieOutlineEX - s.DieOutlineSX, 3210.5f);
            s.ScaleY = ScaleFor(s.DieOutlineEY - s.DieOutlineSY, 2875.25f);
            s.Center = center;
            s.DiePrecision = precision;
            // The step is the last decimal shown: "0.00" has 4 characters, giving 10^-2 = 0.01.
            const float step = std::pow(10.0f, -float(QString(precision).size() - 2));
            for (float x : xs) {
                const QString t = XToText(s, x);
                const float back = TextToX(s, t);
                EXPECT_EQ(XToText(s, back), t) << center << precision << x;
                // Rounding moves a value by at most half a step, which the scale turns into
                // drawing units; the extra 0.01 allows for float error. With "0.0" that is 0.05 *
                // 2.7 + 0.01 = 0.145.
                EXPECT_NEAR(back, x, (step / 2) * s.ScaleX + 0.01f);
            }
            for (float y : ys) {
                const QString t = YToText(s, y);
                const float back = TextToY(s, t);
                EXPECT_EQ(YToText(s, back), t) << center << precision << y;
                EXPECT_NEAR(back, y, (step / 2) * s.ScaleY + 0.01f);
            }
            for (const char *text : typed) {
                const QString want = FormatNumber(TextToNumber(text), precision);
                EXPECT_EQ(XToText(s, TextToX(s, text)), want) << center << precision << text;
                EXPECT_EQ(YToText(s, TextToY(s, text)), want) << center << precision << text;
            }
            // The outline's corners carry the die size in the lower-left mode.
            if (!center) {
                EXPECT_EQ(TextToNumber(YToText(s, s.DieOutlineSY)), TextToNumber(FormatNumber(2875.25f, precision)));
                EXPECT_EQ(YToText(s, s.DieOutlineEY), FormatNumber(0, precision));
            }
        }
    }
}

TEST(Coordinates, ZeroScaleGivesEmptyTextsNeverInfinity)
{
    EXPECT_EQ(ScaleFor(5000, 0), 0.0f);
    EXPECT_EQ(ScaleFor(0, 5000), 0.0f);
    // The quotient 1e60 exceeds the float range, so the result is 0 instead of infinity.
    EXPECT_EQ(ScaleFor(1e30f, 1e-30f), 0.0f);
    EXPECT_EQ(ScaleFor(5000, 2500), 2.0f);

    for (bool center : {false, true}) {
        ProgramState s; // no die size, no outline
        s.Center = center;
        s.ScaleX = ScaleFor(s.DieOutlineEX - s.DieOutlineSX, TextToNumber(s.DieWidth));
        s.ScaleY = ScaleFor(s.DieOutlineEY - s.DieOutlineSY, TextToNumber(s.DieHeight));
        EXPECT_EQ(XToText(s, 100), "");
        EXPECT_EQ(YToText(s, 100), "");
        EXPECT_EQ(DxToText(s, 100), "");
        EXPECT_EQ(DyToText(s, 100), "");
        // Reading text must stay finite even when the scale is 0.
        EXPECT_TRUE(std::isfinite(TextToX(s, "12")));
        EXPECT_TRUE(std::isfinite(TextToY(s, "12")));
        const CoordFrame f = CoordFrame::of(s);
        EXPECT_EQ(UserX(f, 100), 0.0f);
        EXPECT_EQ(UserY(f, 100), 0.0f);
    }
    // A die size given but no outline yet.
    ProgramState s = sampleDie(false);
    // Each axis depends on its own scale: Y goes blank while X still converts.
    s.ScaleY = 0;
    EXPECT_EQ(YToText(s, 3000), "");
    EXPECT_EQ(XToText(s, 1000), "0.000");
}

TEST(RotatePoint, TurnsAndMirrors)
{
    // Even at 0 degrees Y is mirrored about the centre (2, 5): 3 lies 2 below 5 and comes back as
    // 7.
    const FloatPoint p0 = RotatePoint(7, 3, 2, 5, 0);
    EXPECT_FLOAT_EQ(p0.x, 7);
    EXPECT_FLOAT_EQ(p0.y, 2 * 5 - 3);
    // The offset (1, 0) from the centre turns into (0, -1), giving (2, 4).
    const FloatPoint p90 = RotatePoint(3, 5, 2, 5, 90);
    EXPECT_NEAR(p90.x, 2, 1e-6);
    EXPECT_NEAR(p90.y, 4, 1e-6);
    const FloatPoint p180 = RotatePoint(3, 5, 2, 5, 180);
    EXPECT_NEAR(p180.x, 1, 1e-6);
    EXPECT_NEAR(p180.y, 5, 1e-6);
    EXPECT_FLOAT_EQ(DegToRad(180), float(4 * std::atan(1.0)));
    EXPECT_FLOAT_EQ(DegToRad(90), float(2 * std::atan(1.0)));
}
