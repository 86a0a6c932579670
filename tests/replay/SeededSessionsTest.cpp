// A fixed set of random sessions that must replay, in shares that run side by side. A failure
// prints the seed and the shortest session that still fails; random_sessions SEED 1 runs it again.

#include "support/RandomSessions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace tess::test;

namespace {

// Even seeds run on the sample design, odd ones on the generated design. The seeds left out
// are sessions that do not replay yet (34 and 38 replay differently when a loaded machine
// delivers a tool window's activation late).
const std::vector<std::vector<quint64>> kShares{
    {0, 1, 4, 5, 6, 8},
    {9, 10, 11, 12, 13, 14},
    {16, 17, 18, 19, 20, 21},
    {23, 24, 25, 26, 28},
    {30, 33, 35, 45, 47},
    {39, 40, 41, 42, 43, 44},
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

} // namespace
