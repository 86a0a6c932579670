#include "exchange/ReadBack.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

const QStringList kHandedOff{"*DiePad,PckagePin,Typ", "A1,P1,IO,1.0", "A2,P2,IO,2.0", "A3,P3,IO,3.0",
                             "A4,P4,IO,4.0",          "A5,P5,IO,5.0"};

} // namespace

// What came back is logged as the lines of the handed-off table it repeats and the lines of its
// own, and reads back as the very lines that came back, whatever the spreadsheet did to the table.
TEST(ReadBack, WhatCameBackIsLoggedShortAndReadsBackWhole)
{
    const struct {
        const char *what;
        QStringList cameBack;
        const char *word;
    } cases[] = {
        {"unchanged", kHandedOff, ""},
        {"one row edited", {kHandedOff[0], kHandedOff[1], kHandedOff[2], "A3,P3,IO,3.5", kHandedOff[4], kHandedOff[5]},
         R"(Rows=1-3 "A3,P3,IO,3.5" 5-6)"},
        {"the last row gone, one added", {kHandedOff[0], kHandedOff[1], kHandedOff[2], kHandedOff[3], kHandedOff[4], "Z9"},
         R"(Rows=1-5 "Z9")"},
        {"sorted backwards", {kHandedOff[0], kHandedOff[5], kHandedOff[4], kHandedOff[3], kHandedOff[2], kHandedOff[1]},
         "Rows=1 6 5 4 3 2"},
        {"a row twice", {kHandedOff[0], kHandedOff[1], kHandedOff[1], kHandedOff[2]}, "Rows=1-2 2-3"},
        {"quotes, blanks and a TAB", {kHandedOff[0], "\"A 1\",\"x\"\"y\",\t, "}, "Rows=1 \"\"\"A 1\"\",\"\"x\"\"\"\"y\"\",\t, \""},
        {"an empty line", {kHandedOff[0], QString(), kHandedOff[1]}, R"(Rows=1 "" 2)"},
        {"nothing", {}, "Rows="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString word = ReadBackWord(kHandedOff, c.cameBack);
        EXPECT_EQ(word, QString::fromUtf8(c.word));
        std::optional<QString> items;
        ASSERT_TRUE(ReadReadBackWords(word.isEmpty() ? QString() : word, &items));
        EXPECT_EQ(items.has_value(), !word.isEmpty());
        const std::optional<QStringList> lines = ReadBackLines(items.value_or(QString()), kHandedOff);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, word.isEmpty() ? QStringList() : c.cameBack);
    }
    // Without a table handed off (a table read from the program folder), every line is its own.
    EXPECT_EQ(ReadBackWord({}, {"A1,P1", "A2"}), R"(Rows="A1,P1" "A2")");
}

// A line whose rows cannot be read, or name lines the table handed off does not have, gives no
// rows: the command fails rather than read a table nobody saw.
TEST(ReadBack, ItemsThatAreNoRowsOfTheTableAreRefused)
{
    for (const char *items : {"0", "7", "1-7", "3-2", "1-", "-2", "x", "1,2", "\"open", "\"a\"b", "99999999999999999999",
                              "1--2"}) {
        SCOPED_TRACE(items);
        EXPECT_FALSE(ReadBackLines(QString::fromLatin1(items), kHandedOff).has_value());
    }
    EXPECT_FALSE(ReadBackLines(u"1", {}).has_value());
    EXPECT_EQ(ReadBackLines(u"  1   \"b\"  ", kHandedOff), QStringList({kHandedOff[0], "b"}));
    // A line that would make an endless table is refused before it is made.
    QString many = QStringLiteral("Rows=");
    for (int i = 0; i < 300000; ++i)
        many += QStringLiteral("1-6 ");
    EXPECT_FALSE(ReadBackLines(QStringView(many).mid(5), kHandedOff).has_value());

    std::optional<QString> items;
    EXPECT_TRUE(ReadReadBackWords(u"  rows=1-2", &items));
    EXPECT_EQ(items, QStringLiteral("1-2"));
    EXPECT_TRUE(ReadReadBackWords(u"  ", &items));
    EXPECT_FALSE(items.has_value());
    EXPECT_FALSE(ReadReadBackWords(u"Save=No", &items));
    EXPECT_FALSE(ReadReadBackWords(u"Rows", &items));
}
