#include "core/QuotedText.h"
#include "core/QuotedWords.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Names that a blank-, comma- or TAB-separated line loses or cuts when written as they are.
const QString kOddNames[] = {"VDD CORE", "A B C", " lead", "trail ", "a\tb", "x,y", "\"q7", "\"",
                             "say \"hi\"", "", "  ", "\"a\"", "a\"\"b", "*star", "ÿ ß µ", "n\"q", "\"a\"\"b\"",
                             "\"\""};

} // namespace

// Every odd name, written as a word or a field, reads back as itself beside plain names.
TEST(QuotedText, OddNamesReadBackWholeInWordsAndFields)
{
    for (const QString &name : kOddNames) {
        const QString words = "Pad " + WrittenWord(name) + " to " + WrittenWord("7");
        EXPECT_EQ(SplitQuotedLine(words, QLatin1Char(' ')), QStringList({"Pad", name, "to", "7"}))
            << words.toStdString();
        for (QChar sep : {QLatin1Char(','), QLatin1Char('\t')}) {
            const QString row = QStringList{"n1", FieldText(name, sep), "", "3.5"}.join(sep);
            EXPECT_EQ(SplitQuotedLine(row, sep), QStringList({"n1", name, "", "3.5"})) << row.toStdString();
        }
    }
}

// A name that needs no quotes is written as it is, and a line without a quote is cut as SplitLine
// cuts it: files without such names keep their bytes and their reading.
TEST(QuotedText, PlainNamesAndLinesWithoutQuotesAreUnchanged)
{
    for (const char *plain : {"VDD", "12a", "SD1", "net(3)", "a:b", "mid\"quote", "x-y"}) {
        EXPECT_EQ(WrittenWord(plain), plain);
        EXPECT_EQ(FieldText(plain, QLatin1Char(',')), plain);
    }
    const char *lines[] = {"  a  b\tc  ", "a,,b,", " , x ,\t y\t,", "", "   ", "one"};
    for (const char *line : lines)
        for (QChar sep : {QLatin1Char(' '), QLatin1Char(','), QLatin1Char('\t')})
            EXPECT_EQ(SplitQuotedLine(QString::fromLatin1(line), sep), SplitLine(QString::fromLatin1(line), sep))
                << line;
}

// A field that begins with a quote but is not one whole quoted text is read as a plain field, as
// older files and other programs' files hold such names.
TEST(QuotedText, FieldsThatAreNoWholeQuotedTextReadAsTheyStand)
{
    struct Case {
        const char *line;
        QChar sep;
        QStringList fields;
    } cases[] = {
        {"Pad \"q7 to 7", QLatin1Char(' '), {"Pad", "\"q7", "to", "7"}},
        {"Pad \"a\"b to 7", QLatin1Char(' '), {"Pad", "\"a\"b", "to", "7"}},
        {"\"open,2,3", QLatin1Char(','), {"\"open", "2", "3"}},
        {"\"a\"x,2", QLatin1Char(','), {"\"a\"x", "2"}},
        {"\"a\" ,2", QLatin1Char(','), {"a", "2"}},
        {"1, \"b c\" ", QLatin1Char(','), {"1", "b c"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitQuotedLine(QString::fromLatin1(c.line), c.sep), c.fields) << c.line;
    EXPECT_EQ(WholeQuotedText(u"\"a\"\"b\""), QString("a\"b"));
    EXPECT_FALSE(WholeQuotedText(u"\"a\"b"));
    EXPECT_FALSE(WholeQuotedText(u"\"a"));
}
