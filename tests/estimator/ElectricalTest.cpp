#include "estimator/Electrical.h"
#include "estimator/EstimatorKld.h"
#include "estimator/WirePaths.h"
#include "EstimatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zeph;
using namespace zephtest;

namespace {

// A straight level wire of the given segment lengths, at height z.
WirePath levelWire(std::initializer_list<float> lengths, float z = 0)
{
    WirePath w;
    w.Label = QStringLiteral("w");
    float x = 0;
    for (float l : lengths) {
        w.Segments.push_back({x, 0, z, x + l, 0, z});
        x += l;
    }
    return w;
}

const double Pi = 3.14159265358979;
double dcOhms(double rho, double lengthUm, double diameterUm)
{
    return rho * lengthUm * 1e6 / (Pi * (diameterUm / 2) * (diameterUm / 2));
}

} // namespace

// Hand computation of the small design (double precision, from the formulas).
TEST(Electrical, SmallDesignAgainstHandValues)
{
    EstDesign d;
    ASSERT_TRUE(readEstimatorKld(fixture("small.kld"), d));
    auto paths = buildWirePaths(d, smallSetup());
    calcResistance(paths, smallSetup());
    calcInductance(paths, smallSetup(), d);
    struct Expected {
        double length, resistance, dc, ac, self, mutual;
    };
    const Expected want[] = {
        {815.5391, 39.2715, 0.6696, 0.6288, 0.5928, 0.1731},
        {951.4735, 45.8173, 0.8106, 0.7630, 0.6639, 0.2213},
        {491.2254, 23.6545, 0.3535, 0.3290, 0.3420, 0.0783},
    };
    ASSERT_EQ(paths.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto &w = paths[i];
        SCOPED_TRACE(w.Label.toStdString());
        EXPECT_NEAR(w.Length, want[i].length, 1e-3);
        EXPECT_NEAR(w.Resistance, want[i].resistance, 1e-3);
        EXPECT_NEAR(w.InductanceDC, want[i].dc, 1e-3);
        EXPECT_NEAR(w.InductanceAC, want[i].ac, 1e-3);
        EXPECT_NEAR(w.InductanceSelf, want[i].self, 1e-3);
        EXPECT_NEAR(w.InductanceMutual, want[i].mutual, 1e-3);
    }
}

// Below the frequency where the skin depth is small against the wire the skin formula
// falls far under the DC value; the resistance never drops below DC.
TEST(Electrical, ResistanceNeverBelowDc)
{
    const double D = 25.4;
    struct Case {
        float frequency;
        double expected; // milliohms for 1000 microns of gold
    };
    const double dc = dcOhms(2.44e-5, 1000, D);
    const double skin10G = 2.44e-5 * 1000 / ((D - 0.075 / 1e5) * Pi * (0.075 / 1e5));
    const Case cases[] = {
        {0.0f, dc},           // DC run
        {1.0f, dc},           // skin depth beyond the wire: formula negative
        {1e6f, dc},           // formula 12 times too low
        {1e10f, skin10G},     // high frequency: formula unchanged
    };
    ASSERT_GT(skin10G, dc);
    for (const auto &c : cases) {
        std::vector<WirePath> paths{levelWire({400, 600})};
        SetupValues s = smallSetup();
        s.Frequency = c.frequency;
        calcResistance(paths, s);
        EXPECT_NEAR(paths[0].Resistance, c.expected, 1e-3 * c.expected) << c.frequency;
        EXPECT_FLOAT_EQ(paths[0].Length, 1000.0f) << c.frequency;
    }
    EXPECT_NEAR(dc / (2.44e-5 * 1000 / ((D - 7.5e-5) * Pi * 7.5e-5)), 11.8, 0.1);
}

TEST(Electrical, Materials)
{
    struct Case {
        const char *material;
        double rho;
    };
    for (const Case c : {Case{"Au", 2.44e-5}, Case{"al", 2.82e-5}, Case{"cu", 1.68e-5}, Case{"Ag", 0.0}}) {
        std::vector<WirePath> paths{levelWire({1000})};
        SetupValues s = smallSetup();
        s.Material = QString::fromLatin1(c.material);
        calcResistance(paths, s);
        EXPECT_NEAR(paths[0].Resistance, dcOhms(c.rho, 1000, 25.4), 1e-3) << c.material;
        EXPECT_FLOAT_EQ(paths[0].Length, 1000.0f) << c.material;
    }
}

TEST(Electrical, InductanceRules)
{
    SetupValues s = smallSetup();
    EstDesign d;
    d.CompZ = 200;
    d.CompW = 1000;
    d.CompL = 1000;
    const double r = 0.00254 / 2;

    // Three segments: no self inductance; DC and AC from the whole length.
    std::vector<WirePath> three{levelWire({100, 100, 100}, 50)};
    calcResistance(three, s);
    calcInductance(three, s, d);
    const double l = 0.03;
    EXPECT_FLOAT_EQ(three[0].InductanceSelf, 0.0f);
    EXPECT_NEAR(three[0].InductanceDC, 2 * l * (std::log(2 * l / r) - 0.75), 1e-5);
    EXPECT_NEAR(three[0].InductanceAC, 2 * l * (std::log(2 * l / r) - 1), 1e-5);

    // Mutual: a wire exactly as long as the distance gets 2l ln 2; a shorter one 0.
    s.WireDistance = 300;
    std::vector<WirePath> equal{levelWire({300}, 50), levelWire({299}, 50)};
    calcResistance(equal, s);
    calcInductance(equal, s, d);
    EXPECT_NEAR(equal[0].InductanceMutual, 2 * 0.03 * std::log(2.0), 1e-5);
    EXPECT_FLOAT_EQ(equal[1].InductanceMutual, 0.0f);

    // Six segments: the last two form one piece at the height of the first of them.
    WirePath six = levelWire({10, 10, 10, 10, 10, 10}, 100);
    six.Segments[5].Z1 = 900;
    six.Segments[5].Z2 = 900;
    std::vector<WirePath> sixes{six};
    calcResistance(sixes, s);
    calcInductance(sixes, s, d);
    const double first = 2 * std::log(2 * 0.02 / r) * 0.004;
    const double later = 2 * std::log(2 * 0.01 / r) * 0.002;
    EXPECT_NEAR(sixes[0].InductanceSelf, first + later, 1e-5);
}

TEST(Electrical, StackAndStitchHeights)
{
    SetupValues s = smallSetup();
    EstDesign d;
    d.CompZ = 100;
    d.CompW = 1000;
    d.CompL = 1000;
    const double r = 0.00254 / 2;
    // Segment 4 at height 300 runs from over the die (x 400) to exactly its edge (x 500).
    auto wire = [] {
        WirePath w;
        w.Label = QStringLiteral("s");
        for (int i = 0; i < 4; ++i)
            w.Segments.push_back({0, 0, float(i), 0, 0, float(i + 1)});
        w.Segments.push_back({400, 0, 300, 500, 0, 300});
        w.Segments.push_back({500, 0, 300, 500, 0, 290}); // folded into segment 4
        return w;
    };
    // First leg at the stack loop height (100) for stacked and stitch wires, else the base one (200).
    const double firstLeg = 2 * std::log(2 * 0.01 / r) * 0.0004;
    struct Case {
        bool stack, stitch;
        double height; // cm of segment 4 after the die is taken off
        double firstLeg;
    };
    const double baseLeg = 2 * std::log(2 * 0.02 / r) * 0.0004;
    for (const Case c : {Case{true, false, 0.02, firstLeg}, Case{false, true, 0.02, firstLeg},
                         Case{false, false, 0.03, baseLeg}}) {
        WirePath w = wire();
        w.StackFlag = c.stack;
        w.StitchFlag = c.stitch;
        std::vector<WirePath> paths{w};
        calcResistance(paths, s);
        calcInductance(paths, s, d);
        EXPECT_NEAR(paths[0].InductanceSelf, c.firstLeg + 2 * std::log(2 * c.height / r) * 0.011, 1e-5)
            << c.stack << c.stitch;
    }
    // Both ends off the die: the stacked wire keeps its full height.
    WirePath off = wire();
    off.StackFlag = true;
    off.Segments[4].X1 = 500;
    off.Segments[4].X2 = 600;
    std::vector<WirePath> offs{off};
    calcResistance(offs, s);
    calcInductance(offs, s, d);
    EXPECT_NEAR(offs[0].InductanceSelf, firstLeg + 2 * std::log(2 * 0.03 / r) * 0.011, 1e-5);
}

TEST(Electrical, FaultsNameTheirCause)
{
    EstDesign d;
    d.CompZ = 200;
    d.CompW = 1000;
    d.CompL = 1000;
    auto fault = [&](SetupValues s, WirePath w) -> QString {
        std::vector<WirePath> paths{w};
        calcResistance(paths, s);
        try {
            calcInductance(paths, s, d);
        } catch (const RunFault &f) {
            return f.text();
        }
        return {};
    };
    const WirePath seven = levelWire({10, 10, 10, 10, 10, 10, 10}, 300);
    SetupValues s = smallSetup();
    s.WireDiameter = 0;
    EXPECT_TRUE(fault(s, seven).contains(QStringLiteral("diameter")));
    s = smallSetup();
    s.BaseLoopHeight = 0;
    EXPECT_TRUE(fault(s, seven).contains(QStringLiteral("loop height")));
    s = smallSetup();
    s.WireDistance = 0;
    EXPECT_TRUE(fault(s, seven).contains(QStringLiteral("wire distance")));
    // A stitch segment below the base die's surface.
    WirePath low = levelWire({10, 10, 10, 10, 10, 10, 10}, 100);
    low.StitchFlag = true;
    low.Label = QStringLiteral("(A:B)");
    EXPECT_TRUE(fault(smallSetup(), low).isEmpty()); // clamped to the wire radius first
    WirePath stackLow = low;
    stackLow.StitchFlag = false;
    stackLow.StackFlag = true;
    const QString text = fault(smallSetup(), stackLow);
    EXPECT_TRUE(text.contains(QStringLiteral("(A:B)"))) << text.toStdString();

    // No wires: nothing to fault on, whatever the values.
    std::vector<WirePath> none;
    s.Frequency = 0;
    calcResistance(none, s);
    EXPECT_NO_THROW(calcInductance(none, s, d));
}
