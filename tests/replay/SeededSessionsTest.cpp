// A fixed set of random sessions that must replay, in shares that run side by side. A failure
// prints the seed and the shortest session that still fails; random_sessions SEED 1 runs it again.

#include "support/RandomSessions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace tess::test;

namespace {

// Even seeds run on the sample design, odd ones on the generated design.
const std::vector<std::vector<quint64>> kShares{
    {0, 1, 2, 3, 4, 5, 6, 8},
    {7, 9, 10, 11, 12, 13, 14, 15},
    {16, 17, 18, 19, 20, 21, 22, 46},
    {23, 24, 25, 26, 27, 28, 29},
    {30, 31, 32, 33, 34, 35, 36, 45, 47},
    {37, 38, 39, 40, 41, 42, 43, 44},
};

class SeededSessions : public testing::TestWithParam<int> {};

TEST_P(SeededSessions, Replay)
{
    QTemporaryDir folder;
    const SessionDesign sample = sampleSessionDesign();
    const SessionDesign generated = writeGeneratedDesign(folder.path());
    for (const quint64 seed : kShares[size_t(GetParam())]) {
        const SeededSession s = runSeed(seed, sample, generated);
        EXPECT_TRUE(s.result.passed) << s.report().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, SeededSessions, testing::Range(0, int(kShares.size())));

// The first shares again with the window events let through after every line of the first run
// and only at the end of the replay, and the other way round: a design that depends on when
// the events are processed fails here without a loaded machine (random_sessions SEED 1 --events
// FIRST,REPLAY runs one again). A third of the seeds, to keep the run short.
struct Pace {
    const char *name;
    int firstRun, replay;
};
const Pace kPaces[] = {{"EventsAfterEveryLineThenNever", 0, ReplayOptions::kNever},
                       {"EventsNeverThenAfterEveryLine", ReplayOptions::kNever, 0}};
constexpr int kPacedShares = 2;

class PacedSeededSessions : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PacedSeededSessions, Replay)
{
    const Pace &pace = kPaces[std::get<0>(GetParam())];
    ReplayOptions options;
    options.firstRunEventsMs = pace.firstRun;
    options.replayEventsMs = pace.replay;
    QTemporaryDir folder;
    const SessionDesign sample = sampleSessionDesign();
    const SessionDesign generated = writeGeneratedDesign(folder.path());
    for (const quint64 seed : kShares[size_t(std::get<1>(GetParam()))]) {
        const SeededSession s = runSeed(seed, sample, generated, options);
        EXPECT_TRUE(s.result.passed) << pace.name << ": " << s.report().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, PacedSeededSessions,
                         testing::Combine(testing::Range(0, int(std::size(kPaces))), testing::Range(0, kPacedShares)),
                         [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
                             return std::string(kPaces[std::get<0>(info.param)].name) + "_"
                                    + std::to_string(std::get<1>(info.param));
                         });

} // namespace
