#include "estimator/WireDistance.h"

#include <gtest/gtest.h>

using namespace zeph;

namespace {

std::vector<EstPad> along(std::initializer_list<float> xs)
{
    std::vector<EstPad> pads;
    for (float x : xs) {
        EstPad p;
        p.X = x;
        p.Y = x;
        pads.push_back(p);
    }
    return pads;
}

} // namespace

TEST(WireDistance, SidePitchDropsWideGaps)
{
    struct Case {
        std::vector<EstPad> pads;
        std::optional<float> pitch;
    };
    const Case cases[] = {
        {along({0, 100, 200, 1000}), 100.0f},   // 800 > 2 x 333.33 is dropped
        {along({0, 100, 300}), 150.0f},         // gaps 100 and 200 both within twice their mean
        {along({0, 10, 20, 60}), 20.0f},        // 40 = 2 x 20 is kept
        {along({5, 5, 5}), 0.0f},
        {along({300, 100}), 200.0f},            // a single gap counts as it is
        {along({7}), std::nullopt},
        {along({}), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto p = sidePitch(c.pads, false);
        ASSERT_EQ(p.has_value(), c.pitch.has_value());
        if (p)
            EXPECT_FLOAT_EQ(*p, *c.pitch);
    }
}

TEST(WireDistance, MeanOfUsableSidesTimesOneAndAHalf)
{
    EstDesign d;
    d.EstTopPads = along({0, 100, 200});
    d.EstBottomPads = along({0, 100});
    d.EstLeftPads = along({0, 100, 200, 300});
    d.EstRightPads = along({0, 100});
    EXPECT_FLOAT_EQ(*estimateWireDistance(d), 150.0f);

    // Sides of fewer than two pads are left out instead of ending the run.
    d.EstLeftPads = along({0, 300, 600});
    d.EstRightPads = along({50});
    d.EstBottomPads.clear();
    EXPECT_FLOAT_EQ(*estimateWireDistance(d), 1.5f * 200.0f);

    d.EstTopPads = along({1});
    d.EstLeftPads.clear();
    EXPECT_FALSE(estimateWireDistance(d).has_value());
}
