/*
 * Checks the report's text line by line, columns included. reportLines puts a header built from
 * the path and setup values before one block for each wire; its first flag adds the stack lines
 * and its second the stitch line. The tests pick lines by index, so a line added to the header
 * shifts what they look at.
 */
#include "estimator/Report.h"

#include "EstimatorTestSupport.h"

#include <gtest/gtest.h>

using namespace zeph;

TEST(Report, HeaderVariants)
{
    // Only the file name of the path is printed, and the output name is that name with .doc added.
    const QStringList plain = reportLines(QStringLiteral("/w/AAAc.zeph"), zephtest::smallSetup(), false, false, {});
    const QStringList expected = {
        "*Input File: AAAc.zeph",
        "*Output File: AAAc.zeph.doc",
        "*",
        "*Material:                       Au",
        "*Frequency:                   1.000 Mhz",
        "*Wire Diameter:               1.000 Mils",
        "*Wire Distance:             300.000 Microns",
        "*",
        "*Base Loop Height:          200.000 Microns",
        "*Base Extension:            200.000 Microns",
        "*",
    };
    EXPECT_EQ(plain, expected);

    const QStringList stitchOnly = reportLines(QStringLiteral("a.zeph"), zephtest::smallSetup(), false, true, {});
    // The stitch line takes index 10, where the plain header has its closing "*", and makes 12
    // lines of 11.
    EXPECT_EQ(stitchOnly.at(10), "*Stich Extension:            50.000 Microns");
    EXPECT_EQ(stitchOnly.size(), 12);

    const QStringList stacked = reportLines(QStringLiteral("a.zeph"), zephtest::smallSetup(), true, false, {});
    EXPECT_EQ(stacked.mid(10), QStringList({"*", "*Stack Loop Height:         100.000 Microns",
                                            "*Stack Extension:            -1.000 Microns", "*"}));
}

TEST(Report, FrequencyUnits)
{
    struct Case {
        float hz;
        const char *line;
    };
    // A unit starts at exactly its own size: 1000 is already 1.000 Khz. Ghz is the last one, so
    // 1e12 stays 1000.000 Ghz.
    const Case cases[] = {
        {999.0f, "999.000 hz"},     {1000.0f, "1.000 Khz"},    {1e6f, "1.000 Mhz"},
        {2.45e9f, "2.450 Ghz"},     {1e12f, "1000.000 Ghz"},   {0.0f, "0.000 hz"},
    };
    for (const auto &c : cases) {
        SetupValues s = zephtest::smallSetup();
        s.Frequency = c.hz;
        const QString line = reportLines(QStringLiteral("a"), s, false, false, {}).at(4);
        // The number fills columns 24 to 35, the unit follows a blank.
        EXPECT_EQ(line.mid(23, 12).trimmed() + line.mid(35), QString::fromLatin1(c.line)) << c.hz;
        EXPECT_EQ(line.at(35), QLatin1Char(' ')) << c.hz;
    }
}

TEST(Report, WireBlock)
{
    WirePath w;
    w.Label = QStringLiteral("(12:7)");
    w.Length = 815.5391f;
    // The nearest single lies just below 39.2715, so three decimals give 39.271, not 39.272.
    w.Resistance = 39.2715f;
    w.InductanceDC = 0.6696f;
    w.InductanceAC = 0.6288f;
    w.InductanceSelf = 0.5928f;
    w.InductanceMutual = 12345.6789f;
    const QStringList lines = reportLines(QStringLiteral("a.zeph"), zephtest::smallSetup(), false, false, {w});
    // Without stack or stitch lines the header fills indexes 0 to 10, so the wire's block starts
    // at 11; it ends with an empty line.
    EXPECT_EQ(lines.mid(11), QStringList({
                                 "Pad: (12:7)",
                                 "  Length:                   815.539 Microns",
                                 "  Resistance:                39.271 mOhms",
                                 "  Inductance DC:              0.670 nH",
                                 "  Inductance AC:              0.629 nH",
                                 "  Inductance Self:            0.593 nH",
                                 "  Inductance Mutual:      12345.679 nH",
                                 "",
                             }));
}
