#include "netlist/LoadAnswers.h"

#include "netlist/QtPrint.h"

#include <gtest/gtest.h>

using namespace tess;

namespace {

using NetList = LoadAnswers::NetList;
using Die = LoadAnswers::Die;

} // namespace

// Every answer a person can give is written as words that read back to the same answers,
// names with blanks, quotes and colons included.
TEST(LoadAnswers, WordsReadBackToTheSameAnswers)
{
    const std::vector<LoadAnswers> cases = {
        {.netList = NetList::Make, .die = Die::Blank, .noSave = true},
        {.netList = NetList::Keep, .die = Die::None, .noSave = true},
        {.netList = NetList::None, .die = Die::Picture, .dieFile = "/w/die (1).bmp",
         .dieSize = DieSizeAnswer{true, "4800.000", "5200.000", false}, .noSave = true},
        {.netList = NetList::File, .netListFile = "/w/a \"b\": c.wrl", .dieSize = DieSizeAnswer{}},
        {.dieSize = DieSizeAnswer{true, "4 800", "5:2", true}, .programFolder = true},
        {.die = Die::Blank, .noSave = true, .toProgramFolder = true},
    };
    for (const LoadAnswers &a : cases) {
        const QString words = LoadAnswerWords(a);
        SCOPED_TRACE(words.toStdString());
        const std::optional<LoadAnswers> read = ReadLoadAnswerWords(words);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, a);
    }
    EXPECT_EQ(S(LoadAnswerWords(cases[2])),
              " NetList=None Die=\"/w/die (1).bmp\" DieSize=4800.000:5200.000:LLC Save=No");
    // Words are read in either case and any order; none is no answer.
    const std::optional<LoadAnswers> mixed = ReadLoadAnswerWords(u"  save=NO die=blank  NETLIST=keep ");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(*mixed, (LoadAnswers{.netList = NetList::Keep, .die = Die::Blank, .noSave = true}));
    EXPECT_FALSE(ReadLoadAnswerWords(u"")->any());
}

// A word it does not know, one given twice, a value it cannot read or a size OK would not
// store fails the line rather than answer otherwise than the person did.
TEST(LoadAnswers, WordsThatAnswerNothingKnownAreRefused)
{
    for (const char16_t *words :
         {u"Exact", u"NetList", u"NetList=", u"NetList=Yes", u"NetList=\"\"", u"NetList=\"a", u"NetList=\"a\"b",
          u"Die=Yes", u"Die=Blank Die=None", u"DieSize=1:2", u"DieSize=1:2:Middle", u"DieSize=0:5:LLC",
          u"DieSize=5:abc:LLC", u"DieSize=:5:LLC", u"DieSize=\"5:5:LLC", u"DieSize=Cancel:1", u"Save=Yes", u"Save",
          u"ProgramFolder=1", u"ToProgramFolder ToProgramFolder", u"NetList=Make,Die=Blank"})
        EXPECT_FALSE(ReadLoadAnswerWords(words)) << QString::fromUtf16(words).toStdString();
}

// The name before the words is always in double quotes, so that the words are not read as
// part of it; without answers the line is as it always was.
TEST(LoadAnswers, TheNameStandsInQuotesBeforeTheWords)
{
    const LoadAnswers none;
    const LoadAnswers some{.die = Die::None, .noSave = true};
    EXPECT_EQ(S(LoadLineArg("/w/chip.PinList", ".pinlist", none)), "/w/chip.PinList");
    EXPECT_EQ(S(LoadLineArg("/w/chip.PinList", ".pinlist", some)), "\"/w/chip.PinList\" Die=None Save=No");
    EXPECT_EQ(S(LoadLineArg("/w/chip.txt", ".pinlist", some)), "\"/w/chip.txt\" Exact Die=None Save=No");
    EXPECT_EQ(S(LoadLineArg("/w/a\"b.bmp", QString(), some)), "\"/w/a\"\"b.bmp\" Die=None Save=No");
}
