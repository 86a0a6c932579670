#include "core/SaveFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tess;

namespace {

bool save(const QString &path, const QByteArray &bytes, QString *why = nullptr)
{
    return SaveWholeFile(path, bytes, why);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SaveFile, ReplacesRegularFilesAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("plain.txt"), link = dir.filePath("link.txt");
    const QString pipe = dir.filePath("pipe"), toPipe = dir.filePath("to-pipe"), folder = dir.filePath("folder");

    // A new file, an old one and a link to one are written (through the link).
    ASSERT_TRUE(save(plain, "one"));
    ASSERT_TRUE(save(plain, "two"));
    EXPECT_EQ(contents(plain), "two");
    ASSERT_TRUE(QFile::link(plain, link));
    ASSERT_TRUE(save(link, "three"));
    EXPECT_EQ(contents(plain), "three");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A pipe, a link to it and a folder stay what they are: a plain file put in a device's
    // place is what a rename over /dev/null would leave.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, toPipe));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &target : {pipe, toPipe, folder}) {
        SCOPED_TRACE(target.toStdString());
        QString why;
        EXPECT_FALSE(save(target, "x", &why));
        EXPECT_TRUE(why.contains(target)) << why.toStdString();
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo(toPipe).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 4);
}

TEST(SaveFile, CanWriteAnswersWithoutWriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(save(dir.filePath("old.txt"), "kept"));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder")));
    const struct {
        QString path;
        bool writable;
    } cases[] = {
        {dir.filePath("new.txt"), true},
        {dir.filePath("old.txt"), true},
        {dir.filePath("folder"), false},
        {dir.filePath("missing/new.txt"), false},
        {dir.filePath(QString(300, QLatin1Char('n'))), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveFile::canWrite(c.path), c.writable) << c.path.left(80).toStdString();
    EXPECT_EQ(contents(dir.filePath("old.txt")), "kept");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.txt")));
}

namespace {

class SaveOnAFullDisk : public ::testing::TestWithParam<test::DiskKind> {};

} // namespace

// A small file fits Qt's write buffer and fails only at its flush; a large one is taken in part
// by write(2), which reports no error for the part. Neither may take the old file's place.
TEST_P(SaveOnAFullDisk, KeepsTheOldFileWholeAndSaysWhy)
{
    QByteArray old = "kept as it was\r\n";
    while (old.size() < 9000)
        old += "an older line\r\n";
    const struct {
        const char *name;
        qsizetype size;
        bool atFlush;
    } cases[] = {
        {"small", 100, false},
        {"large", 170568, false},
        {"flushed", 5000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::FullDisk disk(GetParam());
        if (!disk.unusable().isEmpty())
            GTEST_SKIP() << disk.unusable().toStdString();
        if (c.atFlush && GetParam() != test::DiskKind::Seam)
            continue; // a tmpfs fails at the write
        ASSERT_TRUE(disk.put("old.txt", old));
        disk.fill(c.atFlush);
        for (const char *name : {"old.txt", "new.txt"}) {
            QString why;
            EXPECT_FALSE(save(disk.filePath(name), QByteArray(c.size, 'n'), &why)) << name;
            EXPECT_EQ(why, "No space left on device") << name;
        }
        disk.empty();
        EXPECT_EQ(contents(disk.filePath("old.txt")), old);
        EXPECT_EQ(disk.files(), QStringList{"old.txt"}); // nothing new, no temporary file
        // With room again the same save goes through.
        EXPECT_TRUE(save(disk.filePath("old.txt"), QByteArray(c.size, 'n')));
        EXPECT_EQ(contents(disk.filePath("old.txt")), QByteArray(c.size, 'n'));
    }
}

// An append is whole or not there: what the disk took of a line is cut off again.
TEST_P(SaveOnAFullDisk, AppendsWholeOrNotAtAll)
{
    test::FullDisk disk(GetParam());
    if (!disk.unusable().isEmpty())
        GTEST_SKIP() << disk.unusable().toStdString();
    const QByteArray first = "first line\r\n";
    ASSERT_TRUE(disk.put("log.txt", first));
    disk.fill();
    QFile f(disk.filePath("log.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    QString why;
    EXPECT_FALSE(AppendWhole(f, QByteArray(20000, 'x') + "\r\n", &why));
    EXPECT_EQ(why, "No space left on device");
    f.close();
    disk.empty();
    EXPECT_EQ(contents(disk.filePath("log.txt")), first);
}

INSTANTIATE_TEST_SUITE_P(, SaveOnAFullDisk, ::testing::Values(test::DiskKind::Seam, test::DiskKind::Tmpfs),
                         [](const ::testing::TestParamInfo<test::DiskKind> &i) { return test::diskName(i.param); });
