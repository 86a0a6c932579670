#include "core/LineReader.h"

#include <gtest/gtest.h>

using tess::LineReader;

TEST(LineReader, ReadsEveryLineEnd)
{
    struct Case {
        QByteArray data;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"x\ry\n", {"x", "y"}},
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"", {}},
        {"\xe9t\xe9\n", {QString::fromLatin1("\xe9t\xe9")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tess::splitLinesAnyEol(c.data), c.lines) << c.data.toStdString();
}

TEST(LineReader, AtEndGivesEmptyLine)
{
    LineReader r(QByteArray("a\r\n"));
    EXPECT_EQ(r.readLine(), "a");
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readLine(), "");
}

TEST(LineReader, WritesCrLf)
{
    EXPECT_EQ(tess::joinLinesCrLf({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
}
