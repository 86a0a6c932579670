// The start's question whether to look for the helper programs, answered in the window: the
// answer is the run log's first line, so that the replay in another program folder answers it
// so too and writes the copy of the helper paths there (Yes) or nothing (No), as the start did.
// The driver compares the program folders, that copy among their files.
#include "support/JourneyDriver.h"

#include <QFile>

namespace tess::test {
namespace {

struct StartAnswer {
    const char *button;
    bool copy; // QRSV001.ini in the program folder
};

void PrintTo(const StartAnswer &a, std::ostream *os)
{
    *os << a.button;
}

class StartAnswerJourney : public Journey, public ::testing::WithParamInterface<StartAnswer> {};

TEST_P(StartAnswerJourney, TheAnswerIsLoggedAndReplayed)
{
    const StartAnswer &c = GetParam();
    d.answerFirstStart(QLatin1String(c.button));
    d.start();
    EXPECT_EQ(d.runLog().value(0), QStringLiteral("SFC>SupportFileCheck=") + c.button);
    EXPECT_EQ(QFile::exists(d.home(QStringLiteral("QRSV001.ini"))), c.copy);
    // Work on both tabs after it, which the replay runs after the answer.
    for (const char *tab : {"Die", "Wire Bond"}) {
        d.clickTab(nullptr, QLatin1String(tab));
        d.menu({"Options", "Pad Color Code"});
    }
    EXPECT_FALSE(d.state().ColorCode) << "on, and off again";
    d.finishAndReplay();
}

INSTANTIATE_TEST_SUITE_P(Answers, StartAnswerJourney,
                         ::testing::Values(StartAnswer{"No", false}, StartAnswer{"Yes", true}),
                         [](const auto &info) { return std::string(info.param.button); });

} // namespace
} // namespace tess::test
