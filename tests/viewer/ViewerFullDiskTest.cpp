// The viewer's setup file on a disk that fills up under it: the old file stays byte for byte,
// the person is told the system's reason, and the estimator is not started on a cut setup.
#include "support/FullDisk.h"
#include "viewer/SetupController.h"
#include "viewer/ViewerController.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using tess::test::DiskKind;
using tess::test::FullDisk;

namespace {

// A file that cannot be opened reads as empty, which never equals the old text, so a lost file
// fails the comparison as a cut one does.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ViewerFullDisk : public ::testing::TestWithParam<DiskKind> {};

} // namespace

TEST_P(ViewerFullDisk, TheSetupFileKeepsTheOldFileAndSaysWhy)
{
    const struct {
        const char *name;
        const char *file;
        std::function<void(SetupController &, tess::ScriptedPrompter &, FullDisk &)> write;
    } cases[] = {
        {"save", "mine.zeph",
         [](SetupController &s, tess::ScriptedPrompter &p, FullDisk &d) {
             // The answer is queued before the click, so that it is there when the save asks for a
             // file.
             p.files.push_back(d.filePath("mine.zeph"));
             s.Cmd_Click(6);
         }},
        {"estimator start", "design.zeph", [](SetupController &s, tess::ScriptedPrompter &, FullDisk &) { s.Cmd_Click(2); }},
    };
    for (const auto &w : cases) {
        SCOPED_TRACE(w.name);
        FullDisk disk(GetParam());
        // The skip returns from the whole test, so the cases after this one do not run either.
        if (!disk.unusable().isEmpty())
            GTEST_SKIP() << disk.unusable().toStdString();
        ASSERT_TRUE(disk.put("design.kld", "CompL 1000\r\nCompW 1000\r\nCompZ 300\r\nCBP A 1 1 CBP-NS 1 1 N L Rectangle\r\n"));
        ASSERT_TRUE(disk.put("zeph", "#!/bin/sh\n"));
        // Grows to 9005 bytes: 20 for the first line and 599 times 15 for the added ones.
        QByteArray old = "KLDFile=design.kld\r\n";
        while (old.size() < 9000)
            old += "an older line\r\n";
        ASSERT_TRUE(disk.put(QString::fromLatin1(w.file), old));
        tess::ScriptedPrompter prompter;
        ViewerController viewer{prompter};
        viewer.KLDPath = disk.filePath("design.kld");
        ASSERT_EQ(viewer.Form_Load(), ReadResult::Ok);
        QStringList started;
        viewer.setup.zephProgram = disk.filePath("zeph");
        // Only records the program and reports success, so a start that should not happen shows up
        // in the list without running anything.
        viewer.setup.startProgram = [&](const QString &program, const QStringList &, QString *) {
            started << program;
            return true;
        };

        // Filled only once the files are put and the design is loaded, so that the write under
        // test is what meets the full disk.
        disk.fill();
        w.write(viewer.setup, prompter, disk);
        disk.empty();

        EXPECT_EQ(readAll(disk.filePath(QString::fromLatin1(w.file))), old);
        // The design, the program and the old setup file: a fourth would be a partial or temporary
        // file left behind.
        EXPECT_EQ(disk.files().size(), 3);
        EXPECT_TRUE(started.isEmpty());
        const QString told = prompter.messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(QLatin1String("No space left on device"))) << told.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, ViewerFullDisk, ::testing::Values(DiskKind::Seam, DiskKind::Tmpfs),
                         [](const ::testing::TestParamInfo<DiskKind> &i) { return tess::test::diskName(i.param); });
