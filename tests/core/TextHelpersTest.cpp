/*
 * Checks the text helpers: reading and writing numbers, splitting lines, taking paths apart,
 * matching and finding files, comparing pad numbers and reading lines. Most tests run a table of
 * inputs with their expected results, and the number tests also compare two ways to the same value
 * bit for bit. The file tests build their trees in temporary folders. Some tests change
 * process-wide state, the locale or the current folder, and put it back before they end, since the
 * tests after them run in the same process.
 */
#include "core/LineReader.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/WholeNumber.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include <clocale>
#include <cmath>
#include <unistd.h>

using namespace tess;

// Blanks, tabs and line ends are dropped wherever they stand, so "3 4" reads as 34. A comma is a
// decimal point, D works as E in an exponent, and reading stops at the first character that does
// not fit. A text that does not start with a number gives 0.
TEST(TextToNumber, ReadsTheLeadingNumber)
{
    struct Case {
        const char *text;
        float value;
    };
    // "1,234.5" reads as 1.234: the comma is taken as the decimal point, so the later point ends
    // the number. In "2E+" the exponent has no digits and is left off, which gives 2. The &H and
    // &O forms are read in base 16 and 8, so &H1F is 31 and &O17 is 15.
    const Case cases[] = {
        {"", 0.0f},
        {"1,5", 1.5f},
        {"-1,25", -1.25f},
        {"1.5.3", 1.5f},
        {" 7 ", 7.0f},
        {"3 4", 34.0f},
        {"1 234", 1234.0f},
        {"\t5\n", 5.0f},
        {"2E2", 200.0f},
        {"1.5e3", 1500.0f},
        {"1.5D3", 1500.0f},
        {"2.5d-1", 0.25f},
        {"2E", 2.0f},
        {"2E+", 2.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"+8", 8.0f},
        {"12.5mm", 12.5f},
        {"1,234.5", 1.234f},
        {"x1", 0.0f},
        {"abc", 0.0f},
        {"-", 0.0f},
        {".", 0.0f},
        {"mm12", 0.0f},
        {"--5", 0.0f},
        {"5a", 5.0f},
        {"&H1F", 31.0f},
        {"&hff", 255.0f},
        {"&O17", 15.0f},
        {"&Hxyz", 0.0f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(TextToNumber("12.3456789"), 12.3456789f);
}

// A text that is a number and nothing else is read by a shorter way than one with blanks
// around it; both must give the same float, bit for bit.
TEST(TextToNumber, ANumberAloneReadsAsWithBlanksAround)
{
    // The values sit at the edges of a float: 3.4028235e38 is the largest one, 1E-45 rounds to the
    // smallest above zero and 1e-46 to zero, and 16777217 is 2^24 + 1, which a float cannot hold.
    const char *texts[] = {"0", "-0", "+0", "7", "-7", "0.1", "-0.1", "12.5", "1.", ".5", "-.5", "+.25",
                           "3.4028235e38", "3.4028236e38", "1e39", "1E-45", "1e-46", "-2.5D-3", "2.5d+3",
                           "1.5E07", "123456789", "16777217", "0.30000001192092896",
                           "1234567890123456789012345678901234567890.5", // longer than the short way takes
                           "00012", "1e400", "-1e400"};
    for (const char *t : texts) {
        const QString alone = QString::fromLatin1(t);
        const float a = TextToNumber(alone);
        const float b = TextToNumber(QLatin1Char(' ') + alone + QLatin1Char(' '));
        // Compared as bits because == takes -0 and +0 as equal, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<quint32>(a), std::bit_cast<quint32>(b)) << t;
    }
}

TEST(TextToNumber, TellsANumberTooLargeForAFloat)
{
    // Only a decimal number too large counts as beyond. One too small, such as 1e-400, does not,
    // nor does 0e999, which is zero despite its exponent. Blanks are dropped here as well, so "1 e
    // 400" is found.
    const struct {
        const char *text;
        bool beyond;
    } cases[] = {{"1000000000000000000000000000000000000000", true}, {"1e39", true}, {"-1e39", true},
                 {"1e400", true}, {"1 e 400", true}, {"1d39", true}, {"3e38", false}, {"0", false},
                 {"0e999", false}, {"1e-400", false}, {"1e-39", false}, {"abc", false}, {"", false},
                 {"&HFFFFFFFFFF", false}, {"150.5", false}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberTextBeyondFloat(QString::fromLatin1(c.text)), c.beyond) << c.text;
}

TEST(TextToNumber, IsAlwaysFinite)
{
    // Words such as "nan" and "inf" are in the list because common number parsers accept them and
    // would return a value that is not finite.
    const char *texts[] = {"1e39", "-1e39", "1e400", "1e-400", "nan", "inf", "-inf",
                           "99999999999999999999999999999999999999999999999999",
                           "&HFFFFFFFFFF"};
    for (const char *t : texts) {
        const float v = TextToNumber(QString::fromLatin1(t));
        EXPECT_TRUE(std::isfinite(v)) << t;
    }
    // A number out of range reads as 0 and is not held at the largest float. The 0 alone does not
    // tell it from a real zero; NumberTextBeyondFloat does.
    EXPECT_EQ(TextToNumber("1e39"), 0.0f);
    EXPECT_EQ(TextToNumber("3e38"), 3e38f);
}

// The short way to a decimal's double gives what from_chars gives, to the bit, or leaves the
// text to it: at the edges of exact digits and powers of ten, signs of zero, and odd forms.
TEST(ExactDecimal, GivesFromCharsValueOrDeclines)
{
    const char *texts[] = {"0", "-0", "-0.0", "0e5", ".5", "5.", "-.5", "00012.50", "12345.678", "1.25e6",
                           "1E22", "1e23", "1e-22", "1e-23", "4.4e-22", "123456789012345", "1234567890123456",
                           "9007199254740993", "0.000000000000000000001", "0.1000000000000000001", "3e38",
                           "-45.5", "1e+3", "1e-", "e5", ".", "-", "", "1.2.3", "1e5x", "+1"};
    for (const char *t : texts) {
        const char *end = t + std::strlen(t);
        double expected = 0, got = 0;
        const auto res = std::from_chars(t, end, expected, std::chars_format::general);
        // Declining is allowed for any text in this loop, so only accepted ones are compared. The
        // second loop names those that must be declined.
        if (!ExactDecimal(t, end, got))
            continue;
        // An accepted text must be one that from_chars reads to its very end: a value for the
        // front part of "1e5x" would fail here.
        ASSERT_TRUE(res.ec == std::errc() && res.ptr == end) << t;
        EXPECT_EQ(std::bit_cast<quint64>(got), std::bit_cast<quint64>(expected)) << t;
    }
    // Declined here are 16 digits, powers of ten beyond 22 either way, and forms that are not one
    // whole number. 10^22 is the largest power of ten that a double holds exactly. The leading
    // plus is declined because from_chars does not take it either.
    double v = 0;
    for (const char *t : {"1234567890123456", "1e23", "1e-23", "1e-", "1.2.3", "+1", ""})
        EXPECT_FALSE(ExactDecimal(t, t + std::strlen(t), v)) << t;
}

TEST(FormatNumber, RoundsHalfAwayFromZeroWithPoint)
{
    struct Case {
        float value;
        const char *precision;
        const char *text;
    };
    // Rounding works on the decimal digits of the float and not on its exact binary value: 1.05f
    // is slightly below 1.05, yet gives 1.1. About seven digits count, so 1234567.8f gives
    // 1234568.0 with one decimal. A negative value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {0.0f, "0.000", "0.000"},
        {1.0f, "0.0", "1.0"},
        {2000.0f, "0.000", "2000.000"},
        {-5.0f, "0.000", "-5.000"},
        {0.125f, "0.00", "0.13"},
        {-0.125f, "0.00", "-0.13"},
        {0.25f, "0.0", "0.3"},
        {2.0005f, "0.000", "2.001"},
        {1.05f, "0.0", "1.1"},
        {9.9996f, "0.000", "10.000"},
        {0.5f, "0", "1"},
        {-0.0004f, "0.000", "0.000"},
        {1234567.8f, "0.0", "1234568.0"},
        {0.000123f, "0.000", "0.000"},
        {123.456f, "0.00", "123.46"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.precision)), QString::fromLatin1(c.text))
            << c.value << " " << c.precision;
    // Infinity and NaN have no number text; the result is empty.
    EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity(), "0.000"), "");
    EXPECT_EQ(FormatNumber(std::nanf(""), "0.000"), "");
}

TEST(FormatNumber, IgnoresTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *old = setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; then this checks the C locale only
    EXPECT_EQ(FormatNumber(1.5f, "0.000"), "1.500");
    // What FormatNumber writes must read back under the same locale.
    EXPECT_EQ(TextToNumber(FormatNumber(-2.25f, "0.00")), -2.25f);
    // Both the C locale and Qt's default are put back, or later tests would run with German
    // settings.
    setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(before);
}

// The general form of a number in a command line: what %g keeps, never in exponent form, and
// a command line's number check takes it.
TEST(PlainNumber, WritesWhatGKeepsWithoutAnExponent)
{
    // The value is rounded to the given count of significant digits and then written out with
    // zeros. 10000552 at seven digits is 1.000055e+07 in %g and becomes 10000550; 10000892 at six
    // digits becomes 10000900.
    struct Case {
        double value;
        int significant;
        const char *text;
    } cases[] = {
        {12.5, 7, "12.5"},          {-300, 6, "-300"},          {0, 7, "0"},
        {1234567.4, 7, "1234567"},  {10000552, 7, "10000550"},  {10000892, 6, "10000900"},
        {-10002850, 7, "-10002850"}, {0.00001, 7, "0.00001"},   {0.000001234, 7, "0.000001234"},
        {123456789012.0, 7, "123456800000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PlainNumber(c.value, c.significant).toStdString(), c.text) << c.value;
        // Read back, the text must give the same float as the expected one, so no digit or sign is
        // lost on the way through TextToNumber.
        EXPECT_EQ(TextToNumber(PlainNumber(c.value, c.significant)), TextToNumber(QString::fromLatin1(c.text)));
    }
}

TEST(SplitLine, GivesExactlyTheTokens)
{
    struct Case {
        QString line;
        QChar delimiter;
        QStringList tokens;
    };
    const QChar comma = ',', blank = ' ', tab = '\t', semi = ';', eq = '=';
    // With a comma, tab or other mark as delimiter, empty tokens are kept: "a,," gives three. With
    // a blank as delimiter, runs of blanks and tabs count as one and those at the ends give no
    // token, so "  x   y " gives two. Tokens are trimmed in either case, and an empty line gives
    // one empty token, not an empty list.
    const Case cases[] = {
        {"a , b", comma, {"a", "b"}},
        {"a,,", comma, {"a", "", ""}},
        {",", comma, {"", ""}},
        {"a,,b", comma, {"a", "", "b"}},
        {",a", comma, {"", "a"}},
        {"a,b,", comma, {"a", "b", ""}},
        {"x", comma, {"x"}},
        {"x,y", comma, {"x", "y"}},
        {"", comma, {""}},
        {"   ", comma, {""}},
        {"", blank, {""}},
        {"  x   y ", blank, {"x", "y"}},
        {"a\tb", blank, {"a", "b"}},
        {"a\t\tb", tab, {"a", "", "b"}},
        {" a \t b ", tab, {"a", "b"}},
        {"\ta", tab, {"", "a"}},
        {"a\t,\tb", comma, {"a", "b"}},
        {"Key=Value = x", eq, {"Key", "Value", "x"}},
        {"1;2 ;3", semi, {"1", "2", "3"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitLine(c.line, c.delimiter), c.tokens) << c.line.toStdString();
    // The delimiter may also be passed as a string, with the same result.
    EXPECT_EQ(SplitLine("a,b", QStringLiteral(",")), QStringList({"a", "b"}));
    EXPECT_EQ(SplitLine("x,y", QStringLiteral(",")).size() - 1, 1);
}

TEST(SplitLine, LeavesItsArgumentAlone)
{
    const QString line = " a\tb ";
    SplitLine(line, ',');
    EXPECT_EQ(line, " a\tb ");
}

TEST(PathHelpers, TakePathsApartAtEitherSeparator)
{
    EXPECT_EQ(PathOnly("C:\\p\\f.prj"), "C:\\p\\");
    EXPECT_EQ(PathOnly("C:\\p\\"), "C:\\p\\");
    EXPECT_EQ(PathOnly("/home/u/f.prj"), "/home/u/");
    // The last separator of either kind decides, also when a path mixes them. PathOnly keeps that
    // separator, so a file name can be added directly.
    EXPECT_EQ(PathOnly("/home/u\\sub\\f.prj"), "/home/u\\sub\\");
    EXPECT_EQ(PathOnly("f.prj"), "");

    EXPECT_EQ(FileNameOnly("C:\\p\\f.prj"), "f.prj");
    EXPECT_EQ(FileNameOnly("/home/u/f.prj"), "f.prj");
    EXPECT_EQ(FileNameOnly("f.prj"), "f.prj");
    // A path that ends in a separator has no file name, and PathOnly returns it whole.
    EXPECT_EQ(FileNameOnly("C:\\p\\"), "");

    // The dot stays in the result, so callers add the new extension without one. Only the last
    // extension goes: "/a/b.c.d" keeps its ".c.".
    EXPECT_EQ(StripExtension("C:\\a\\b.PinList"), "C:\\a\\b.");
    EXPECT_EQ(StripExtension("C:\\p\\f.prj"), "C:\\p\\f.");
    EXPECT_EQ(StripExtension("/a/b.c.d"), "/a/b.c.");
    EXPECT_EQ(SlashPath("C:\\a\\b"), "C:/a/b");
}

TEST(PathHelpers, ExtensionNeverComesFromAFolderName)
{
    // A file name without a dot keeps its folder: the new extension lands on the file.
    EXPECT_EQ(StripExtension("C:\\x.y\\pins") + "wrl", "C:\\x.y\\pins.wrl");
    // The dot in the folder name must not be taken for the start of an extension. Since "pins" has
    // no dot, StripExtension adds one, and the result still takes a bare extension.
    EXPECT_EQ(StripExtension("/x.y/pins") + "wrl", "/x.y/pins.wrl");
    EXPECT_EQ(StripExtension("pins") + "wrl", "pins.wrl");
}

// A relative name is made whole from the current folder; one that is whole stays as it is.
TEST(PathHelpers, WholePathTakesARelativeNameFromTheCurrentFolder)
{
    const QString here = QDir::currentPath();
    struct Case {
        const char *path, *whole; // whole: null for the current folder itself
    };
    // Leading "./" parts and doubled slashes go, but a ".." after a folder name stays: if "d" were
    // a link, removing "d/.." could name another file. A backslash and outer blanks are ordinary
    // characters of the name.
    const Case cases[] = {
        {"x.prj", "/x.prj"},           {"d/x.prj", "/d/x.prj"}, {"./x.prj", "/x.prj"},
        {".//./d/x.prj", "/d/x.prj"},  {"d/../x.prj", "/d/../x.prj"}, {"d\\x.prj", "/d\\x.prj"},
        {" x ", "/ x "},               {".", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WholePath(QString::fromLatin1(c.path)), here + (c.whole ? QString::fromLatin1(c.whole) : "/")) << c.path;
    EXPECT_EQ(WholePath("/w/x.prj"), "/w/x.prj");
    EXPECT_EQ(WholePath(""), "");
    // A leading ".." climbs from the current folder, which is a physical path; above the root
    // stays the root.
    const QString up = QFileInfo(here).path();
    // A parent that is the root already ends in a slash, so it is replaced by an empty string here
    // to avoid expecting "//x.prj".
    EXPECT_EQ(WholePath("../x.prj"), (up == "/" ? QString() : up) + "/x.prj");
    EXPECT_EQ(WholePath("./.././x.prj"), (up == "/" ? QString() : up) + "/x.prj");
    QString many = "x.prj";
    for (int i = 0; i < 64; ++i)
        many.prepend("../");
    EXPECT_EQ(WholePath(many), "/x.prj");
}

// A current folder that was removed has no path: a relative name names no file, and is not
// taken from the root.
TEST(PathHelpers, WholePathOfARelativeNameIsEmptyWithoutACurrentFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString before = QDir::currentPath();
    const QString gone = tmp.filePath("gone");
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // The process stays in the folder after it is removed, which is the state under test; the
    // folder must be entered first.
    ASSERT_TRUE(QDir().rmdir(gone));
    QStringList made;
    for (const char *name : {"./a.kld", "../b.csv", "x.txt", "d/x.prj", ".."})
        made << WholePath(QString::fromLatin1(name));
    // A whole path needs no current folder, so it must come through unchanged even now.
    const QString whole = WholePath("/w/x.prj");
    // The old folder is put back before the results are checked, so that the tests which follow
    // have a current folder again.
    QDir::setCurrent(before);
    // One empty result for each of the five names, the bare ".." among them.
    EXPECT_EQ(made, QStringList(5, QString()));
    EXPECT_EQ(whole, "/w/x.prj");
}

// Only CR and LF end a line of a script or a settings file; every other character, a TAB or
// another control character among them, stands in one line. A message shows them all as "?".
TEST(PathHelpers, LineEndsAndControlCharactersAreFoundAndShown)
{
    // U+0085 and U+2028 are line breaks in Unicode but not here, so they pass through both
    // functions unchanged. The NUL is added as a QChar, which keeps it inside the name instead of
    // ending it.
    for (char16_t c : {u'\n', u'\r', u'\t', u'\0', u'\x1b', u'\x7f', u'\u0085', u'\u2028', u'\u00e9'}) {
        const QString name = QStringLiteral("/w/a") + QChar(c) + QStringLiteral("b");
        const bool lineEnd = c == u'\n' || c == u'\r';
        const bool control = c < 0x20 || c == 0x7f;
        EXPECT_EQ(HoldsLineEnd(name), lineEnd) << int(c);
        EXPECT_EQ(ShownLineEnds(name), lineEnd ? QStringLiteral("/w/a?b") : name) << int(c);
        EXPECT_EQ(ShownControlCharacters(name), control ? QStringLiteral("/w/a?b") : name) << int(c);
    }
}

// One rule for an extension: ASCII letters in either case, any other character as it is. The
// Kelvin sign folds to "k" and upper-cases to itself, so two rules told it apart differently.
TEST(PathHelpers, AnExtensionMatchesInEitherCaseOfItsLetters)
{
    EXPECT_TRUE(EndsWithExtension("/w/a.KLD", u".kld"));
    EXPECT_TRUE(EndsWithExtension("/w/a.PinList", u".pinlist"));
    EXPECT_TRUE(EndsWithExtension("/w/a.dxfsu", u".DXFsu"));
    // A name that is nothing but the extension matches; one without the dot does not.
    EXPECT_TRUE(EndsWithExtension(".kld", u".kld"));
    EXPECT_FALSE(EndsWithExtension("kld", u".kld"));
    EXPECT_FALSE(EndsWithExtension("/w/a.kl", u".kld"));
    EXPECT_FALSE(EndsWithExtension(QStringLiteral("/w/kelvin.\u212Ald"), u".kld"));
    EXPECT_FALSE(EndsWithExtension(QStringLiteral("/w/a.\u017Ftch"), u".stch")); // long s
}

TEST(FileExists, OrdinaryFilesOnly)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("f.prj");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(tmp.path()));
    EXPECT_FALSE(FileExists(tmp.path() + "/"));
    EXPECT_FALSE(FileExists(tmp.filePath("missing.prj")));
    EXPECT_FALSE(FileExists(""));
    // The last part of a path may hold wildcards, and one matching file in that folder is enough.
    // In a missing folder the answer is false.
    EXPECT_TRUE(FileExists(tmp.filePath("*.prj")));
    EXPECT_TRUE(FileExists(tmp.filePath("f.pr?")));
    EXPECT_FALSE(FileExists(tmp.filePath("*.wrl")));
    EXPECT_FALSE(FileExists(tmp.filePath("nofolder/f.prj")));
}

TEST(MatchesWildcard, StarsAndQuestionMarksWithoutRegardToCase)
{
    // The pattern must cover the whole name: "*.prj" does not match "chip.prj.bak". A star may
    // stand for nothing and a question mark stands for exactly one character. Brackets are
    // literal, unlike in shell patterns, and letters outside ASCII also match in either case.
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.prj", "chip.PRJ", true},     {"*.prj", "chip.prj.bak", false},
        {"f.pr?", "F.prj", true},        {"f.pr?", "f.pr", false},
        {"*", "", true},                 {"", "", true},
        {"", "a", false},                {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},      {"a**?", "ab", true},
        {"[ab].txt", "a.txt", false},    {"[ab].txt", "[ab].txt", true},
        {"*ü*", "MÜLLER.prj", true},     {"Проект*", "проект.PinList", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
            << c.pattern << " / " << c.name;

    // Many stars against a long name that misses: a backtracking match would not end.
    const QString stars = QString(QStringLiteral("*y")).repeated(60) + QStringLiteral("z");
    EXPECT_FALSE(MatchesWildcard(stars, QString(400, QLatin1Char('y'))));
    // The same pattern against a name with the final letter must match, so the quick answer above
    // is not merely a refusal of long patterns.
    EXPECT_TRUE(MatchesWildcard(stars, QString(400, QLatin1Char('y')) + QStringLiteral("Z")));
}

TEST(FileExists, ANameOfManyStarsIsAnsweredAtOnce)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString long1 = QString(200, QLatin1Char('y'));
    for (const QString &n : {long1 + ".prj", long1 + "x.prj", QStringLiteral("chip.vud")}) {
        QFile f(tmp.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // No file ends in "q", so each name has to be ruled out. The two long names fit all sixty "*y"
    // parts in a great many ways, which is the costly case for backtracking.
    const QString pattern = QString(QStringLiteral("*y")).repeated(60) + QStringLiteral("?*q");
    EXPECT_FALSE(FileExists(tmp.filePath(pattern)));
    EXPECT_TRUE(FileExists(tmp.filePath(QString(QStringLiteral("*y")).repeated(60) + QStringLiteral("?.prj"))));
}

namespace {
// Creates an empty file along with the folders above it; an existing file would be emptied. A
// failed ASSERT returns from this helper only, and the calling test goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(FindFileInTree, HigherCopiesWinAndOnlyFolderMaskDescends)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/";
    touch(root + "a/b/tool.exe");
    touch(root + "z/Tool.EXE");
    // The copy one folder down wins over the one two folders down, although "a" sorts before "z".
    // Names match in either case, and the result carries the spelling found on disk.
    EXPECT_EQ(FindFileInTree(root, "tool.exe"), root + "z/Tool.EXE");
    touch(root + "tool.exe");
    EXPECT_EQ(FindFileInTree(root, "tool.exe"), root + "tool.exe");
    // A root without its closing slash gives the same path as one with it.
    EXPECT_EQ(FindFileInTree(tmp.path(), "TOOL.exe"), root + "tool.exe");

    // The file lies one level below "a". Without the folder attribute in the mask only "a" itself
    // is searched, so nothing is found; the next call has it and descends.
    EXPECT_EQ(FindFileInTree(root + "a/", "tool.exe", kSystemAttribute), "");
    EXPECT_EQ(FindFileInTree(root + "a/", "tool.exe", kFolderAttribute), root + "a/b/tool.exe");
    EXPECT_EQ(FindFileInTree(root, "other.exe"), "");
    EXPECT_EQ(FindFileInTree(root + "missing/", "tool.exe"), "");
}

TEST(FindFileInTree, LinkLoopsEnd)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/";
    QDir().mkpath(root + "a/b");
    // b/up points back at the top: without a visited set the search never ends.
    ASSERT_EQ(symlink(tmp.path().toLocal8Bit().constData(), (root + "a/b/up").toLocal8Bit().constData()), 0);
    // A second link leads back to "a", so the loop can be entered at two depths.
    ASSERT_EQ(symlink((root + "a").toLocal8Bit().constData(), (root + "a/b/again").toLocal8Bit().constData()), 0);
    EXPECT_EQ(FindFileInTree(root, "absent.exe"), "");
    touch(root + "a/b/deep.exe");
    // The file can also be reached through the links, but the path returned is the direct one.
    EXPECT_EQ(FindFileInTree(root, "deep.exe"), root + "a/b/deep.exe");
}

TEST(PadNumbers, CompareAsTheirNumbers)
{
    // The number starts after a prefix of two characters and is rounded to a whole one, with
    // halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A text too short to hold a
    // prefix gives 0.
    EXPECT_EQ(PadNumberAfterPrefix("SD12"), 12);
    EXPECT_EQ(PadNumberAfterPrefix("SD2.5"), 2);
    EXPECT_EQ(PadNumberAfterPrefix("SD3.5"), 4);
    EXPECT_EQ(PadNumberAfterPrefix("5"), 0);
    EXPECT_EQ(PadNumberAfterPrefix(""), 0);
    // Above 32767, so a 16-bit result would not hold it.
    EXPECT_EQ(PadNumberAfterPrefix("SD40000"), 40000);

    struct Case {
        const char *a;
        const char *b;
        bool same;
    };
    // Letters after the number do not count, so "5a" and "5b" are the same, and a comma equals a
    // point. "abc" and "xyz" are also the same, as neither holds a number. "SD3" and "3" differ
    // although their digits agree.
    const Case cases[] = {
        {"SD3", "SD3", true},
        {"7", "7b", true},
        {"5a", "5b", true},
        {"5", "5a", true},
        {"SD3", "3", false},
        {"3", "SD3", false},
        {"XY3", "SD3", true},
        {"abc", "xyz", true},
        {"1,5", "1.5", true},
        {"6", "7", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SamePadNumber(c.a, c.b), c.same) << c.a << " " << c.b;

    const QString a = "SD3", b = "SD3";
    SamePadNumber(a, b);
    EXPECT_EQ(a, "SD3");
    EXPECT_EQ(b, "SD3");
}

TEST(ReportFileNotFound, WarnsWithTheName)
{
    ScriptedPrompter p;
    ReportFileNotFound(p, "x.prj");
    // Stops the test if no message was recorded, because the lines below read the first entry.
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].text, "File x.prj not found!");
    EXPECT_EQ(p.shown[0].title, "File access error");
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Warning);
}

TEST(LineReader, ReadsFilesWithAnyLineEnd)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.filePath("mixed.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Holds all three line ends, and a last line without one. CR-LF must count as one end, or
        // an empty line would appear between "a" and "b".
        f.write("a\r\nb\nc\rd");
    }
    LineReader r;
    ASSERT_TRUE(r.open(path));
    QStringList lines;
    while (!r.atEnd())
        lines << ReadLineAnyEol(r);
    EXPECT_EQ(lines, QStringList({"a", "b", "c", "d"}));
    // Reading on after the end gives an empty string, the same as an empty line would, so loops
    // have to ask atEnd() first.
    EXPECT_EQ(ReadLineAnyEol(r), "");
}
