/*
 * Runs the viewer's text helpers on fixed inputs: numbers read from loosely written text, paths
 * split on either slash, and file checks in a temporary folder.
 */
#include "viewer/ViewerText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

TEST(ViewerText, TextToNumber)
{
    struct Case {
        const char *text;
        float value;
    };
    // A comma counts as a decimal point and a second one ends the number, so "1,234,5" reads as
    // 1.234. Blanks inside drop out, which makes "3 4" 34. 1e60 is beyond a float's range and
    // reads as 0.
    const Case cases[] = {
        {"", 0.0f},        {"-2,5", -2.5f},    {"1,5", 1.5f},     {"1.5.3", 1.5f},  {" 7 ", 7.0f},
        {"3 4", 34.0f},    {"2E2", 200.0f},    {"1.5D3", 1500.0f}, {"x1", 0.0f},    {"12abc", 12.0f},
        {"1,234,5", 1.234f}, {".5", 0.5f},     {"-", 0.0f},       {"&H1F", 31.0f}, {"1e60", 0.0f},
        {"1000000.000", 1000000.0f}, {"-1.000", -1.0f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(TextToNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // EXPECT_EQ allows no rounding slack, unlike EXPECT_FLOAT_EQ above.
    EXPECT_EQ(TextToNumber(QStringLiteral("12.3456789")), 12.3456789f);
}

TEST(ViewerText, PathsAndFiles)
{
    EXPECT_EQ(FileNameOnly(QStringLiteral("C:\\p\\f.prj")), QStringLiteral("f.prj"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("/p/q/f.zeph")), QStringLiteral("f.zeph"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("f.prj")), QStringLiteral("f.prj"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("/p/")), QString());
    // The closing separator stays, so path and file name join back to the input.
    EXPECT_EQ(PathOnly(QStringLiteral("/p/q/f.zeph")), QStringLiteral("/p/q/"));
    EXPECT_EQ(PathOnly(QStringLiteral("C:\\p\\f.prj")), QStringLiteral("C:\\p\\"));
    EXPECT_EQ(PathOnly(QStringLiteral("f.zeph")), QString());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file stays empty, so existence may not depend on size.
    f.close();
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(FileExists(QString()));
}
