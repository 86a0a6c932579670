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
        // Every kind of end in one file, in every order.
        {"a\rb\r\nc\nd\n\re\r", {"a", "b", "c", "d", "", "e"}},
        {"\r\r\n\n", {"", "", ""}},
        {"\n\r\n\rlast", {"", "", "", "last"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tess::splitLinesAnyEol(c.data), c.lines) << c.data.toStdString();
}

// A file read in pieces is cut into the same lines wherever the pieces end, a CR-LF split
// between two pieces among them.
TEST(LineReader, CutterGivesTheSameLinesWhateverThePieces)
{
    const QByteArray texts[] = {"a\r\nb\nc", "x\ry\n", "one\r\n\r\nthree\r\n", "",
                                "a\rb\r\nc\nd\n\re\r", "\r\r\n\n", "\n\r\n\rlast", "no end",
                                "\xe9t\xe9\r\n\xe9",
                                // LF only and CR only, then a CR or a CR-LF after many LF lines,
                                // and a lone CR at the very end.
                                "a\nbb\nccc\nd", "a\rbb\rccc\rd\r", "a\nb\nc\nd\re\r\nf", "a\rb\rc\nd\n",
                                "x\ny\nz\r"};
    for (const QByteArray &text : texts) {
        const QStringList expected = tess::splitLinesAnyEol(text);
        for (qsizetype piece = 1; piece <= text.size() + 1; ++piece) {
            tess::ByteLineCutter cutter;
            qsizetype seen = 0;
            for (qsizetype got = std::min(piece, text.size());; got = std::min(got + piece, text.size())) {
                const bool atEnd = got == text.size();
                cutter.feed(text.constData(), got, atEnd, [&](QLatin1StringView, qsizetype index) {
                    EXPECT_EQ(index, seen++);
                });
                if (atEnd)
                    break;
            }
            QStringList lines;
            for (QLatin1StringView l : cutter.lines(text.constData()))
                lines << QString(l);
            EXPECT_EQ(lines, expected) << text.toHex().toStdString() << " in pieces of " << piece;
            EXPECT_EQ(cutter.ascii(), !text.contains('\xe9'));
        }
    }
}

// Each byte is searched a bounded number of times, whatever the line ends: a file without any CR
// (or LF) does not have its rest searched again for every line.
TEST(LineReader, CutterSearchesEachByteAtMostTwice)
{
    const char *ends[] = {"\r\n", "\n", "\r", "\n\r"};
    for (const char *end : ends) {
        QByteArray text;
        for (int i = 0; i < 20000; ++i)
            text += "pad" + QByteArray::number(i) + end;
        text += "last";
        for (const qsizetype piece : {qsizetype(4096), text.size()}) {
            tess::ByteLineCutter cutter;
            for (qsizetype got = std::min(piece, text.size());; got = std::min(got + piece, text.size())) {
                cutter.feed(text.constData(), got, got == text.size(), [](QLatin1StringView, qsizetype) {});
                if (got == text.size())
                    break;
            }
            EXPECT_EQ(cutter.count(), tess::splitLinesAnyEol(text).size());
            EXPECT_LE(cutter.bytesSearched(), 2 * text.size())
                << QByteArray(end).toHex().toStdString() << " in pieces of " << piece;
        }
    }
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

// Text beyond Latin-1: UTF-8 when the whole file is valid UTF-8 with a byte above 127,
// Latin-1 otherwise.
TEST(TextEncoding, DecodesUtf8OnlyWhenTheWholeFileIsUtf8)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"M\xc3\xbcller", QString::fromUtf8("Müller")},
        {"\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82", QString::fromUtf8("Проект")},
        // A Latin-1 file: é and ü as single bytes are not UTF-8.
        {"\xe9t\xe9 M\xfcller", QString::fromLatin1("\xe9t\xe9 M\xfcller")},
        // One Latin-1 byte among UTF-8 makes the whole file Latin-1.
        {"M\xc3\xbcller \xfc", QString::fromLatin1("M\xc3\xbcller \xfc")},
        // A sequence cut off at the end of the file is not UTF-8 either.
        {"abc\xc3", QString::fromLatin1("abc\xc3")},
        // Overlong forms and encoded surrogates are not UTF-8.
        {"\xc0\xaf", QString::fromLatin1("\xc0\xaf")},
        {"\xed\xa0\x80", QString::fromLatin1("\xed\xa0\x80")},
        // The byte-order mark some editors put first is no part of the text.
        {"\xef\xbb\xbfRUN=x", "RUN=x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tess::DecodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(TextEncoding, WritesLatin1WhenItFitsElseUtf8)
{
    EXPECT_EQ(tess::EncodeText(QString::fromUtf8("Müller")), QByteArray("M\xfcller"));
    EXPECT_EQ(tess::EncodeText(QString::fromUtf8("Müller/Проект")),
              QString::fromUtf8("Müller/Проект").toUtf8());
    // A file whose bytes are Latin-1 is written back byte for byte.
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    EXPECT_EQ(tess::EncodeText(tess::DecodeText(everyByte)), everyByte);
    // Lines are encoded as one text: a single line outside Latin-1 makes the whole file UTF-8,
    // so it reads back as it was written.
    const QStringList lines{QString::fromUtf8("Größe"), QString::fromUtf8("Проект")};
    EXPECT_EQ(tess::splitLinesAnyEol(tess::joinLinesCrLf(lines)), lines);
    const QStringList latin{QString::fromUtf8("Größe"), "x"};
    EXPECT_EQ(tess::joinLinesCrLf(latin), QByteArray("Gr\xf6\xdf" "e\r\nx\r\n"));
}
