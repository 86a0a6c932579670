// The estimator's writers on a disk that fills up under them: the old file stays byte for
// byte and the person is told the system's reason.
#include "estimator/ZephController.h"
#include "EstimatorTestSupport.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zeph;
using namespace zephtest;
using tess::test::DiskKind;
using tess::test::FullDisk;

namespace {

// The parameter is the kind of disk, so the one test body runs once for each kind listed at the
// end.
class EstimatorFullDisk : public ::testing::TestWithParam<DiskKind> {};

} // namespace

TEST_P(EstimatorFullDisk, KeepsTheOldFileAndSaysWhy)
{
    const struct {
        const char *name;
        const char *file;
        std::function<void(ZephController &, tess::ScriptedPrompter &, FullDisk &)> write;
    } cases[] = {
        {"report", "small.zeph.doc", [](ZephController &c, tess::ScriptedPrompter &, FullDisk &) { c.CMD_Click(2); }},
        {"setup file", "mine.zeph",
         [](ZephController &c, tess::ScriptedPrompter &p, FullDisk &d) {
             // The file name is queued before the click, so the scripted prompter has its answer
             // ready when the command asks.
             p.files.push_back(d.filePath("mine.zeph"));
             c.CMD_Click(4);
         }},
    };
    for (const auto &w : cases) {
        SCOPED_TRACE(w.name);
        FullDisk disk(GetParam());
        // GTEST_SKIP returns from the whole test body, so the remaining cases are not run either.
        if (!disk.unusable().isEmpty())
            GTEST_SKIP() << disk.unusable().toStdString();
        for (const char *name : {"small.kld", "small.zeph"})
            ASSERT_TRUE(disk.put(QString::fromLatin1(name), readAll(fixture(name))));
        QByteArray old = "the file as it was\r\n";
        // 20 bytes and 599 lines of 15 make 9005, so a partial overwrite of the old file would
        // show in the comparison.
        while (old.size() < 9000)
            old += "an older line\r\n";
        ASSERT_TRUE(disk.put(QString::fromLatin1(w.file), old));
        tess::ScriptedPrompter prompter;
        ZephController c{prompter};
        ASSERT_TRUE(c.startUp({disk.filePath("small.zeph")}));

        // Only the write runs on the full disk: start-up has to read its files before, and the
        // checks read back after.
        disk.fill();
        w.write(c, prompter, disk);
        disk.empty();

        EXPECT_EQ(readAll(disk.filePath(QString::fromLatin1(w.file))), old);
        // The three are small.kld, small.zeph and the old target; a fourth would be a leftover of
        // the failed write.
        EXPECT_EQ(disk.files().size(), 3);
        const QString told = prompter.messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(QLatin1String("No space left on device"))) << told.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, EstimatorFullDisk, ::testing::Values(DiskKind::Seam, DiskKind::Tmpfs),
                         [](const ::testing::TestParamInfo<DiskKind> &i) { return tess::test::diskName(i.param); });
