#include "core/KldRows.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

// The words of a line as a reader of Latin-1 bytes gets them, and their count.
QStringList latin1Words(const QByteArray &line, qsizetype most, qsizetype *count)
{
    WordCutter<QLatin1StringView> cutter;
    std::vector<QLatin1StringView> words;
    *count = cutter.cut(QLatin1StringView(line), words, most);
    QStringList out;
    for (QLatin1StringView w : words)
        out << w.toString();
    return out;
}

} // namespace

TEST(KldRowWords, CutAtBlanksWithQuotedNamesWhole)
{
    struct Case {
        const char *line;
        QStringList words;
    };
    const Case cases[] = {
        {"CBP  7   1.0\t2.0  ", {"CBP", "7", "1.0", "2.0"}},
        {"CBP 2 \"VDD CORE\" L", {"CBP", "2", "VDD CORE", "L"}},
        {"\"a \"\"b\"\"\" c", {"a \"b\"", "c"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x \"\"\"\"", {"x", "\""}},
        {"x \"\t\"", {"x", "\t"}},
        // A quote that does not close before a blank is read as it stands, as files written
        // before quoting read.
        {"x \"open y", {"x", "\"open", "y"}},
        {"x \"a\"b c", {"x", "\"a\"b", "c"}},
        {"x a\"b\" c", {"x", "a\"b\"", "c"}},
        {"x \"a\"\" c", {"x", "\"a\"\"", "c"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KldRowWords(QString::fromLatin1(c.line)), c.words) << c.line;
        qsizetype count = 0;
        EXPECT_EQ(latin1Words(c.line, 100, &count), c.words) << c.line;
        EXPECT_EQ(count, c.words.size()) << c.line;
    }
}

TEST(KldRowWords, CountsOneWordBeyondTheOnesTaken)
{
    qsizetype count = 0;
    EXPECT_EQ(latin1Words("a b \"c d\" e f", 3, &count), QStringList({"a", "b", "c d"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(latin1Words("a b", 3, &count).size(), 2);
    EXPECT_EQ(count, 2);
}

// Every name reads back as the one word it is; a name a cut would not misread keeps its bytes.
TEST(KldRowWords, WrittenNamesReadBackWhole)
{
    const QString names[] = {"VDD CORE", "A B C", "tab\there", "\"q7", "q\"7", "\"", "\"\"", "", " lead",
                             "trail ", QStringLiteral("nb\u00a0sp\u00a0"), QStringLiteral("ctl\x01"), "*star",
                             QStringLiteral("\u00c4\u00df"), "VDD", "A:B", "x(1)", "\"a\"", "\"a\"\"b\"",
                             "\"a\"b", "\"a\"\"", "\"\"\""};
    for (const QString &name : names) {
        const QString written = WrittenWord(name);
        const QString line = QStringLiteral("CBP ") + written + QStringLiteral("   1.0");
        EXPECT_EQ(KldRowWords(line), QStringList({"CBP", name, "1.0"})) << line.toStdString();
        // In Latin-1 bytes too, as the estimator reads them.
        qsizetype count = 0;
        const QStringList w = latin1Words(line.toLatin1(), 11, &count);
        EXPECT_EQ(count, 3) << line.toStdString();
        EXPECT_EQ(w.value(1), name) << line.toStdString();
    }
    // Only what a cut at blanks would misread is quoted: a name it reads whole keeps its bytes.
    for (const QString &plain : {QStringLiteral("VDD"), QStringLiteral("A:B"), QStringLiteral("x(1)"),
                                 QStringLiteral("*star"), QStringLiteral("NET_1"), QStringLiteral("a'b"),
                                 QStringLiteral("n\"q"), QStringLiteral("q\""), QStringLiteral("nb\u00a0sp\u00a0"),
                                 QStringLiteral("ctl\x01"), QStringLiteral("\v\f")})
        EXPECT_EQ(WrittenWord(plain), plain) << plain.toStdString();
    EXPECT_EQ(WrittenWord(QStringLiteral("VDD CORE")), QStringLiteral("\"VDD CORE\""));
    EXPECT_EQ(WrittenWord(QStringLiteral("tab\there")), QStringLiteral("\"tab\there\""));
    EXPECT_EQ(WrittenWord(QStringLiteral("\"a\"")), QStringLiteral("\"\"\"a\"\"\""));
    EXPECT_EQ(WrittenWord(QStringLiteral("\"\"")), QStringLiteral("\"\"\"\"\"\""));
    EXPECT_EQ(WrittenWord(QString()), QStringLiteral("\"\""));
    // A leading quote that does not close in its name may close in a later word of the row.
    const QString row = QStringLiteral("STCH ") + WrittenWord(QStringLiteral("\"a")) + QStringLiteral(" 1 2 ")
                        + WrittenWord(QStringLiteral("b\""));
    EXPECT_EQ(KldRowWords(row), QStringList({"STCH", "\"a", "1", "2", "b\""})) << row.toStdString();
    EXPECT_EQ(row, QStringLiteral("STCH \"\"\"a\" 1 2 b\""));
}

// A doubled quote is read from a copy that lives as long as the cutter: a reader that keeps the
// views of names (the estimator's index) keeps them valid across lines.
TEST(KldRowWords, UndoubledNamesOutliveTheirLine)
{
    WordCutter<QLatin1StringView> cutter;
    std::vector<QLatin1StringView> words, kept;
    for (const QByteArray line : {QByteArray("CBP \"a\"\"b\" 1"), QByteArray("CBP \"c\"\"d\" 2")}) {
        QByteArray copy = line;
        cutter.cut(QLatin1StringView(copy), words, 11);
        kept.push_back(words[1]);
        copy.fill('x');
    }
    EXPECT_EQ(kept[0], QLatin1StringView("a\"b"));
    EXPECT_EQ(kept[1], QLatin1StringView("c\"d"));
}

TEST(KldColumns, EachRowKindByItsWords)
{
    // `columns` gives the word of each column from 1 on, "-" where the row leaves it out or
    // blank; `whole` whether the row is as the designer writes one.
    struct Case {
        KldRow kind;
        const char *line;
        const char *columns;
        bool whole;
    };
    const Case cases[] = {
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 VDD L Rectangle", "1 2 3 4 5 6 7 8 9", true},
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 \"VDD CORE\" L Rectangle", "1 2 3 4 5 6 7 8 9", true},
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 VDD Rectangle", "1 2 3 4 5 6 7 - 8", true}, // without a side
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 VDD L", "1 2 3 4 5 6 7 8 -", false},        // without a shape
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60", "1 2 3 4 5 6 - - -", false},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 45 Rectangle VDD 1", "1 2 3 4 5 6 7 8 9 10", true},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 -4.5 Oval", "1 2 3 4 5 6 7 8 - -", false},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 ,5", "1 2 3 4 5 6 7 - - -", false},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 Rectangle VDD 1", "1 2 3 4 5 6 - 7 8 9", true}, // without Rot
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 Rectangle", "1 2 3 4 5 6 - 7 - -", false},
        {KldRow::Ring, "RING 1 Flat 0 0 1 1 1 0 \"Sig nal\"", "1 2 3 4 5 6 7 8 9", true},
        {KldRow::Ring, "RING 1 Flat 0 0 1 1 1 0", "1 2 3 4 5 6 7 8 -", true},
        {KldRow::AttachPad, "DAP Rectangle 0 0 1 1", "1 2 3 4 5 -", true},
        {KldRow::AttachPad, "DAP Line 0 0 1 1 0.2", "1 2 3 4 5 6", true},
        {KldRow::AttachPad, "DAP Line 0 0 1 1", "1 2 3 4 5 -", false},
    };
    for (const Case &c : cases) {
        const QStringList w = KldRowWords(QString::fromLatin1(c.line));
        const KldColumns columns(c.kind, w, w.size());
        QStringList at;
        const qsizetype n = QString::fromLatin1(c.columns).split(' ').size();
        for (int column = 1; column <= n; ++column)
            at << (columns.word(column) < 0 ? QStringLiteral("-") : QString::number(columns.word(column)));
        EXPECT_EQ(at.join(' '), QString::fromLatin1(c.columns)) << c.line;
        EXPECT_EQ(columns.whole(), c.whole) << c.line;
    }
}

TEST(KldColumns, ARowIsReadWhereItHoldsWhatTheReaderNeedsAndNoWordMovedWhatItReads)
{
    struct Case {
        KldRow kind;
        const char *line;
        KldRowUse use;
        bool usable;
    };
    const Case cases[] = {
        // Columns past the ones a reader needs may be left out...
        {KldRow::Pad, "CBP 12 760 -40 0 0 0 0 R", {6, 9}, true},
        {KldRow::Pad, "CBP 12 760 -40 CBP-NS 80 60", {6, 9}, true},
        {KldRow::Pad, "CBP 12 760 -40", {3, 8}, true},
        {KldRow::Pad, "CBP 12 760 -40 CBP-NS 80", {6, 9}, false},
        {KldRow::Pad, "CBP 12 760", {3, 8}, false},
        {KldRow::BondPad, "SBP 12 5 5", {3, 3}, true},
        {KldRow::BondPad, "SBP 12 5 5 SBP-NS 40 20", {6, 10}, true},
        {KldRow::Wire, "WB 1 0 0 1 5 5 200", {7, 8}, true},
        {KldRow::Wire, "WB 1 0 0 1 5 5", {7, 8}, false},
        {KldRow::Stitch, "STCH SD1 0 0 7 5 5 350", {8, 8}, false},
        {KldRow::Ring, "RING 1 Flat 0 0 1 1 1", {8, 8}, false},
        {KldRow::RingSegment, "SRSEG 1 T 0", {4, 4}, false},
        // ... or added at the end, where no name can have moved them.
        {KldRow::RingSegment, "SRSEG 1 T 0 1 extra", {4, 4}, true},
        {KldRow::AttachPad, "DAP Line 0 0 1 1 0.2 extra", {6, 6}, true},
        // A name with a blank written without quotes moves the columns behind it.
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 VDD CORE L Rectangle", {3, 8}, false},
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 VDD CORE L", {3, 8}, false},
        {KldRow::Pad, "CBP 1 0 0 CBP-NS 80 60 A B L Rectangle", {6, 9}, false},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 45 Rectangle VDD CORE 1", {3, 3}, false},
        {KldRow::BondPad, "SBP 1 5 5 SBP-NS 40 20 Rectangle VDD CORE 1", {6, 6}, false},
        {KldRow::Wire, "WB A B 0 0 1 5 5 200 0", {8, 8}, false},
        {KldRow::Stitch, "STCH SD1 0 0 7 5 5 350 200 9", {8, 8}, false},
        // The net at the end of a ring row is read by no one.
        {KldRow::Ring, "RING 1 Flat 0 0 1 1 1 0 Sig nal", {8, 8}, true},
    };
    for (const Case &c : cases) {
        const QStringList w = KldRowWords(QString::fromLatin1(c.line));
        EXPECT_EQ(KldColumns(c.kind, w, w.size()).usable(c.use), c.usable) << c.line;
        // A reader of views cuts at most eleven words and counts one more.
        qsizetype count = 0;
        const QStringList views = latin1Words(c.line, 11, &count);
        EXPECT_EQ(KldColumns(c.kind, views, count).usable(c.use), c.usable) << c.line;
    }
}

TEST(SkippedRows, TheMessageNamesTheFirstRowAndHowMany)
{
    SkippedRows rows;
    rows.skip(7, QStringLiteral("CBP"));
    rows.skip(9, QStringLiteral("CBP 100 0"));
    EXPECT_EQ(SkippedRowsMessage(rows, QStringLiteral("/w/%1 chip.kld")),
              QStringLiteral("2 row(s) of /w/%1 chip.kld could not be read and were skipped.\n"
                             "The first is line 7:\nCBP"));
}
