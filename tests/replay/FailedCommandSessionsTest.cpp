// Random sessions with commands put in that fail half way (a file they write cannot be
// written) or name a missing file: what a failed command leaves (the design, its files, the
// windows) is what the replay, which does not run it, has. random_sessions SEED 1 --failing
// runs one again.

#include "support/RandomSessions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess::test;

TEST(FailedCommandSessions, Replay)
{
    QTemporaryDir folder, failing;
    SessionDesign sample = sampleSessionDesign();
    SessionDesign generated = writeGeneratedDesign(folder.path());
    writeFailingFiles(failing.path());
    addFailingFiles(sample, failing.path());
    addFailingFiles(generated, failing.path());
    for (const quint64 seed : {0, 1, 2, 3, 4, 5, 6, 7}) {
        const SeededSession s = runSeed(seed, sample, generated, {}, true);
        EXPECT_TRUE(s.result.passed) << s.report().toStdString();
    }
}
