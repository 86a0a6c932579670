/*
 * Checks the helpers that turn the text of a command line into values and then into pads. A line
 * is split first, and its argument is read as yes or no, as a number or as words. Names are looked
 * up in the pad list of a program state, where the selection marks are kept too. Each test builds
 * its own state, so none depends on another.
 */
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {
CommandSplit split(const QString &line)
{
    CommandSplit s;
    SplitCommandLine(line, s);
    return s;
}
} // namespace

TEST(ExecutorHelpers, YesNoByFirstLetter)
{
    struct Case {
        const char *line;
        bool missingMeansYes;
        std::optional<bool> value;
    };
    // The flag decides only for an absent value: "X" and "X=" give yes when it is set. It does not
    // rescue a wrong one, so "maybe", two words or a bracketed letter give no value even then.
    const Case cases[] = {
        {"X", true, true},     {"X", false, std::nullopt}, {"X=Yes", false, true},  {"X=nope", false, false},
        {"X=y", false, true},  {"X=maybe", true, std::nullopt}, {"X=Y N", true, std::nullopt},
        {"X=(Y)", true, std::nullopt}, {"X=", true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(yesNoArgument(split(c.line), c.missingMeansYes), c.value) << c.line;
}

TEST(ExecutorHelpers, NumbersAndPads)
{
    // A decimal comma is read like a point, while exponent notation is refused.
    EXPECT_EQ(numberToken("-0,25"), -0.25f);
    EXPECT_EQ(numberToken("1.5", true), std::nullopt);
    EXPECT_EQ(numberToken("1e3"), std::nullopt);

    ProgramState s;
    for (const char *n : {"1", "A7", "12"}) {
        DiePad p;
        p.PadName = n;
        s.Pads.push_back(p);
    }
    s.Pads[0].Selected = "Y";
    EXPECT_EQ(findPadByName(s, "A7"), 1);
    EXPECT_EQ(findPadByName(s, "a7"), 1); // no exact match: found ignoring case
    EXPECT_EQ(findPadByName(s, "B"), -1);
}

// Command tokens are upper-cased: a name with lower-case letters is found ignoring case, but
// an exact match anywhere in the list comes first.
TEST(ExecutorHelpers, NamesMatchIgnoringCaseOnlyWithoutAnExactMatch)
{
    ProgramState s;
    // "Clk" stands before "CLK" on purpose: a search that stopped at the first case-blind match
    // would return 1, not 2.
    for (const char *n : {"vdd_core", "Clk", "CLK", "x1"}) {
        DiePad p;
        p.PadName = n;
        s.Pads.push_back(p);
    }
    EXPECT_EQ(findPadByName(s, "VDD_CORE"), 0);
    EXPECT_EQ(findPadByName(s, "CLK"), 2);  // exact beats the earlier case-blind match
    EXPECT_EQ(findPadByName(s, "X1"), 3);
    EXPECT_EQ(findPadByName(s, "VDD"), -1);
    EXPECT_TRUE(selectNamedPads(s, {"VDD_CORE", "X1"}));
    EXPECT_EQ(s.Pads[0].Selected, "Y");
    EXPECT_EQ(s.Pads[3].Selected, "Y");
    EXPECT_EQ(findNameIndex(QStringList{"U1", "ic_a", "IC_B"}, "IC_A"), 1);
}

TEST(ExecutorHelpers, PadNumbersAndSelections)
{
    ProgramState s;
    for (const char *n : {"1", "A7", "12"}) {
        DiePad p;
        p.PadName = n;
        s.Pads.push_back(p);
    }
    s.Pads[0].Selected = "Y";
    EXPECT_EQ(findPadByNumber(s, "12"), 2);

    // One unknown name refuses the whole list before any pad is touched, so the old selection
    // survives.
    EXPECT_FALSE(selectNamedPads(s, {"A7", "99"}));
    EXPECT_EQ(s.Pads[0].Selected, "Y"); // unchanged
    // A valid list replaces the selection rather than adding to it: pad "1" loses its mark.
    EXPECT_TRUE(selectNamedPads(s, {"A7", "12"}));
    EXPECT_EQ(s.Pads[0].Selected, "");
    EXPECT_EQ(s.Pads[1].Selected, "Y");
    EXPECT_EQ(s.Pads[2].Selected, "Y");

    s.ScaleX = 10;
    s.ScaleY = 20;
    // User distances are multiplied by the scale of their axis, and y changes sign: 2 * 10 = 20,
    // but 2 * 20 gives -40.
    EXPECT_EQ(userDxToPicture(s, 2), 20);
    EXPECT_EQ(userDyToPicture(s, 2), -40);
}

// Names read as typed: a quoted word is one word without its quotes, others as before.
TEST(ExecutorHelpers, WordsAsTypedTakeQuotedNamesWhole)
{
    struct Case {
        const char *args;
        const char *first;
        const char *rest; // after the first word
    };
    // A blank or a colon ends a word. A remainder that is one quoted word loses its quotes, and a
    // doubled quote inside it becomes one; with more text after it, as in "a b" c, it stays as
    // typed.
    const Case cases[] = {
        {"12 vdd core", "12", "vdd core"},
        {"12:vdd:core", "12", "vdd:core"},
        {"a:p7b", "a", "p7b"},
        {"7 \"VDD CORE:1\"", "7", "VDD CORE:1"},
        {"\"pad 1\":\"net \"\"x\"\"\"", "pad 1", "net \"x\""},
        {"\"pad 1\" plain rest", "pad 1", "plain rest"},
        {"7 \"a b\" c", "7", "\"a b\" c"},
        {"7 ", "7", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(firstWordAsTyped(QString::fromLatin1(c.args)), QString::fromLatin1(c.first)) << c.args;
        EXPECT_EQ(argsAfterWords(QString::fromLatin1(c.args), 1), QString::fromLatin1(c.rest)) << c.args;
    }
}
