#include "commands/CommandLine.h"
#include "core/CommandLog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tess;

TEST(CommandTokenizer, SplitsArgumentTexts)
{
    // Single-byte (Latin-1) texts, as the files and the run log hold them.
    struct Case {
        const char *args;
        std::vector<const char *> plain;
        std::vector<const char *> paren;
    };
    const Case cases[] = {
        {"(10:20) (30:40)", {}, {"10", "20", "30", "40"}},
        {"p12 3 (1.5:-2)", {"P12", "3"}, {"1.5", "-2"}},
        {"Shift (1:2) (3:4)", {"SHIFT"}, {"1", "2", "3", "4"}},
        {"7:8:9", {"7", "8", "9"}, {}},
        {"7  8", {"7", "8"}, {}},
        {"1,5", {"1,5"}, {}},
        {"( 1 : 2 )", {}, {" 1 ", " 2 "}},
        {"a\tb", {"AB"}, {}},
        {"a)b", {"AB"}, {}},
        {"ZW=(1:2) (3:4)", {"ZW="}, {"1", "2", "3", "4"}},
        {"pad7(1:2)", {"PAD7"}, {"1", "2"}},
        {"(1:2)x(3:4)", {"X"}, {"1", "2", "3", "4"}},
        {"()", {}, {}},
        {"  a  ::  b  ", {"A", "B"}, {}},
        {"a (b c", {"A"}, {"B C"}},
        {"((1:2))", {}, {"1", "2"}},
        {"\xe9t\xe9", {"\xc9T\xc9"}, {}},
        // Letters without a Latin-1 capital stay as they are.
        {"\xb5m \xdf (\xff:\xe0)", {"\xb5M", "\xdf"}, {"\xff", "\xc0"}},
        {"", {}, {}},
    };
    const auto latin1 = [](const std::vector<const char *> &l) {
        QStringList out;
        for (const char *t : l)
            out << QString::fromLatin1(t);
        return out;
    };
    for (const Case &c : cases) {
        QStringList plain{"junk"}, paren{"junk"};
        SplitCommandArgs(QString::fromLatin1(c.args), plain, paren);
        EXPECT_EQ(plain, latin1(c.plain)) << c.args;
        EXPECT_EQ(paren, latin1(c.paren)) << c.args;
    }
}

// A token that begins with a double quote is one token to the lone closing quote, case kept;
// a quote anywhere else is an ordinary character.
TEST(CommandTokenizer, QuotedTokensAreTakenWhole)
{
    struct Case {
        const char *args;
        std::vector<const char *> plain;
        std::vector<const char *> paren;
    };
    const Case cases[] = {
        {"7 \"VDD CORE:1\"", {"7", "VDD CORE:1"}, {}},
        {"\"pad a\":\"Net b\"", {"pad a", "Net b"}, {}},
        {"(0:1) \"v 1\":\"v:2\":vss", {"v 1", "v:2", "VSS"}, {"0", "1"}},
        {"\"a \"\"q\"\" b\"", {"a \"q\" b"}, {}},
        {"\"tab\there\"", {"tab\there"}, {}},
        {"\"(x)\" y", {"(x)", "Y"}, {}},
        {"(\"1 2\":3)", {}, {"1 2", "3"}},
        {"\"\" x", {"", "X"}, {}},
        {"\"open to the end", {"open to the end"}, {}},
        {"ab\"c d\"", {"AB\"C", "D\""}, {}},
        {"\"\"\"\"", {"\""}, {}},
    };
    const auto latin1 = [](const std::vector<const char *> &l) {
        QStringList out;
        for (const char *t : l)
            out << QString::fromLatin1(t);
        return out;
    };
    for (const Case &c : cases) {
        QStringList plain, paren;
        SplitCommandArgs(QString::fromLatin1(c.args), plain, paren);
        EXPECT_EQ(plain, latin1(c.plain)) << c.args;
        EXPECT_EQ(paren, latin1(c.paren)) << c.args;
    }
}

// A logged name reads back as that very name: one with small letters in double quotes (read
// without them it would be its twin in capitals), one the tokenizer keeps as it is unquoted.
TEST(CommandTokenizer, LoggedNamesReadBackAsThemselves)
{
    struct Case {
        QString name, logged;
    };
    const Case cases[] = {
        {"A1", "A1"},
        {"VDD_A", "VDD_A"},
        {"12", "12"},
        {"SD3", "SD3"},
        {"a1", "\"a1\""},
        {"vdd_a", "\"vdd_a\""},
        {"r7", "\"r7\""},
        {"SDa1", "\"SDa1\""},
        {"VDD core:1", "\"VDD core:1\""},
        {"q\"x", "\"q\"\"x\""},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\"\xc3\xa9t\xc3\xa9\"")}, // Latin-1 small letters
        {QString::fromUtf8("\xc3\x9f\xc3\xbf"), QString::fromUtf8("\xc3\x9f\xc3\xbf")},         // no Latin-1 capital: kept
        {QString::fromUtf8("\xce\xbb" "1"), QString::fromUtf8("\"\xce\xbb" "1\"")},                  // a Greek small letter
        {"", "\"\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CommandArg(c.name), c.logged) << c.name.toStdString();
        QStringList plain, paren;
        SplitCommandArgs(QStringLiteral("(1:2) ") + CommandArgList({c.name, c.name}), plain, paren);
        EXPECT_EQ(plain, (QStringList{c.name, c.name})) << c.name.toStdString();
    }
    // A command that reads the word as typed keeps its line as it always was.
    EXPECT_EQ(CommandArg(QStringLiteral("a1"), ArgCase::AsTyped), QStringLiteral("a1"));
    EXPECT_EQ(CommandArg(QStringLiteral("vdd core"), ArgCase::AsTyped), QStringLiteral("\"vdd core\""));
}

TEST(CommandTokenizer, UnclosedParenthesisDoesNotCarryOver)
{
    QStringList plain, paren;
    SplitCommandArgs("a (1 2", plain, paren);
    EXPECT_EQ(paren, QStringList{"1 2"});
    SplitCommandArgs("b 3", plain, paren);
    EXPECT_EQ(plain, (QStringList{"B", "3"}));
    EXPECT_TRUE(paren.isEmpty());
}

TEST(CommandTokenizer, SplitsLinesIntoCodeAndArguments)
{
    struct Case {
        QString line;
        QString code;
        QString args;
        QStringList plain;
    };
    const Case cases[] = {
        {"ZA>ZoomAll", "ZA", "", {}},
        {"za", "ZA", "", {}},
        {" ZA ", " ZA ", "", {}},               // no "=" and no ">": not trimmed
        {" ZA >ZoomAll", "ZA", "", {}},
        {" za =", "ZA", "", {}},
        {"OPCC>OptionPadColorCode=Yes", "OPCC", "Yes", {"YES"}},
        {"DXFDV>DXFDV>DXFDefaultValues", "DXFDV", "", {}},
        {"FKey5>FunctionKey=ZA>ZoomAll", "FKEY5", "ZA>ZoomAll", {"ZA>ZOOMALL"}},
        {"FKEY6=OP=2", "FKEY6", "OP=2", {"OP=2"}},
        {"RUN=  My.vud  ", "RUN", "My.vud", {"MY.VUD"}},
        {"WAIT=1.5", "WAIT", "1.5", {"1.5"}},
        {"RACancel", "RACANCEL", "", {}},
        {"*Date=x", "*DATE", "x", {"X"}},
    };
    for (const Case &c : cases) {
        CommandSplit s;
        ASSERT_TRUE(SplitCommandLine(c.line, s)) << c.line.toStdString();
        EXPECT_EQ(s.code, c.code) << c.line.toStdString();
        EXPECT_EQ(s.args, c.args) << c.line.toStdString();
        EXPECT_EQ(s.tokens, c.plain) << c.line.toStdString();
    }
    CommandSplit s;
    EXPECT_FALSE(SplitCommandLine(QString(), s));
}

// A code and a word without quotes are read in capitals by one rule, each character by its own
// capital: no letter becomes two (a sharp s stays one, a ligature makes no code of two letters),
// and a Latin-1 letter whose capital is no Latin-1 character stays as it is.
TEST(CommandTokenizer, CodesAndWordsAreReadInCapitalsByOneRule)
{
    struct Case {
        QString line, code;
        QStringList plain;
    };
    const Case cases[] = {
        {QStringLiteral("\uFB01kld=x"), QStringLiteral("\uFB01KLD"), {"X"}}, // not FIKLD
        {QStringLiteral("\u00df=1"), QStringLiteral("\u00df"), {"1"}},
        {QStringLiteral("aspn=\u00df"), "ASPN", {QStringLiteral("\u00df")}},
        {QStringLiteral("propcomp=\u00ff:\u00b5:\u01c6:\u00e9"), "PROPCOMP",
         {QStringLiteral("\u00ff"), QStringLiteral("\u00b5"), QStringLiteral("\u01c4"), QStringLiteral("\u00c9")}},
        {QStringLiteral("\u0131p=\u017f"), QStringLiteral("IP"), {"S"}}, // one letter for one, beyond Latin-1
    };
    for (const Case &c : cases) {
        CommandSplit s;
        ASSERT_TRUE(SplitCommandLine(c.line, s)) << c.line.toStdString();
        EXPECT_EQ(s.code, c.code) << c.line.toStdString();
        EXPECT_EQ(s.tokens, c.plain) << c.line.toStdString();
        // The same rule tells the logger which words to quote: each reads back as itself.
        for (const QString &t : s.tokens) {
            QStringList again, paren;
            SplitCommandArgs(CommandArg(t), again, paren);
            EXPECT_EQ(again, QStringList{t}) << t.toStdString();
        }
    }
}

// The long name is the text after the code's first ">", up to the "=": a key binding's long
// name tells the form that only binds. A letter that upper-cases to two (sharp s) does not move it.
TEST(CommandTokenizer, LongNamesAndKeyBindingHeads)
{
    const std::pair<QString, QString> names[] = {
        {"FKey5>FunctionKeyBound=ZA>ZoomAll", "FunctionKeyBound"},
        {"DXFDV>DXFDV>DXFDefaultValues", "DXFDV>DXFDefaultValues"},
        {QStringLiteral(u" \u00DF\u00DFa > Long name = x>y"), "Long name"},
        {"ZA", ""},
        {"ZA>", ""},
    };
    for (const auto &[line, longName] : names) {
        CommandSplit s;
        ASSERT_TRUE(SplitCommandLine(line, s)) << line.toStdString();
        EXPECT_EQ(s.longName, longName) << line.toStdString();
    }

    // The heads of a line of keys bound to keys, read one after another over the one text.
    const QString line = QStringLiteral("FKEY2=  fkey3 >FunctionKeyBound = FKEY4=ZA=1");
    QStringList codes, longNames, rests;
    KeyBindingHead head;
    for (qsizetype at = 0; ReadKeyBindingHead(line, at, head); at = head.argsBegin) {
        codes << head.code;
        longNames << head.longName;
        rests << line.mid(head.argsBegin);
    }
    EXPECT_EQ(codes, (QStringList{"FKEY2", "FKEY3", "FKEY4"}));
    EXPECT_EQ(longNames, (QStringList{"", "FunctionKeyBound", ""}));
    EXPECT_EQ(rests, (QStringList{"fkey3 >FunctionKeyBound = FKEY4=ZA=1", "FKEY4=ZA=1", "ZA=1"}));
    for (const char *notAKey : {"ZA=FKEY2=1", "FKEY5", "", " =FKEY2=1"})
        EXPECT_FALSE(ReadKeyBindingHead(QString::fromLatin1(notAKey), 0, head)) << notAKey;
}

TEST(CommandTokenizer, NumberCheck)
{
    struct Case {
        QString text;
        bool integerOnly;
        bool ok;
    };
    const Case cases[] = {
        {"", true, true},        {"", false, true},         {"12", true, true},
        {"1.5", true, false},    {"1.5", false, true},      {"-0,25", false, true},
        {"1-2", true, true},     {"+-+", true, true},       {" 1", false, false},
        {"1e5", false, false},   {"x", false, false},       {"1 2", true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumberText(c.text, c.integerOnly), c.ok)
            << c.text.toStdString() << " " << c.integerOnly;
}

// Every name, logged as a command argument, reads back as the one token it was.
TEST(CommandTokenizer, LoggedArgumentsReadBackWhole)
{
    const QStringList names = {"VDD",     "vdd core", "VDD CORE:1", "a\tb",  "q\"x\"", "(x)",
                               "D(0)",    "\"",       " lead",       "trail ", "\xe9t\xe9 1", "x:", ""};
    for (const QString &n : names) {
        const QString arg = CommandArg(n);
        QStringList plain, paren;
        SplitCommandArgs(QStringLiteral("7 ") + arg, plain, paren);
        ASSERT_EQ(plain.size(), 2) << arg.toStdString();
        // Quoted names keep their case; plain ones are upper-cased as every token is.
        EXPECT_EQ(plain[1], arg == n ? n.toUpper() : n) << arg.toStdString();
        EXPECT_TRUE(paren.isEmpty()) << arg.toStdString();
    }
    // A plain name is logged as it always was.
    EXPECT_EQ(CommandArg(QStringLiteral("VSS_L_0")), QStringLiteral("VSS_L_0"));
    // An empty name keeps its word: written as nothing, the line's next word would take its place.
    EXPECT_EQ(CommandArg(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(CommandArgList({QStringLiteral("a b"), QStringLiteral("C")}), QStringLiteral("\"a b\":C"));
    QStringList plain, paren;
    SplitCommandArgs(QStringLiteral("(0:1) ") + CommandArgList({"n 1", "n:2", "n3"}), plain, paren);
    EXPECT_EQ(plain, (QStringList{"n 1", "n:2", "n3"}));
}

// An empty name in a list of names is written "" and read back as the empty name it was, in
// any place of the list; the lone quote a person may type reads as the same empty name.
TEST(CommandTokenizer, EmptyNamesOfAListReadBack)
{
    const QList<QStringList> lists = {{""}, {"", "a"}, {"a", ""}, {"a", "", "b c"}, {"", ""}};
    for (const QStringList &names : lists) {
        const QString text = QStringLiteral("S ") + CommandArgList(names);
        QStringList plain, paren;
        SplitCommandArgs(text, plain, paren);
        EXPECT_EQ(plain.mid(1).join('|'), names.join('|')) << text.toStdString();
        EXPECT_TRUE(paren.isEmpty()) << text.toStdString();
    }
    for (const char *typed : {"+ \"\"", "+ \""}) {
        QStringList plain, paren;
        SplitCommandArgs(QString::fromLatin1(typed), plain, paren);
        EXPECT_EQ(plain, (QStringList{"+", ""})) << typed;
        EXPECT_EQ(QStringLiteral("Shift ") + CommandArgList(plain.mid(1)), QStringLiteral("Shift \"\"")) << typed;
    }
}
