#include "core/SaveFile.h"
#include "core/KeptFiles.h"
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

// A save puts a new file in the old one's place, and the new file is the old one but for its
// bytes: every mode bit, set-group-ID among them, and the owner and group where this process
// may give them (root may give any; others keep their own).
TEST(SaveFile, TheNewFileKeepsTheOldOnesModeAndOwner)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        mode_t mode;
        bool anotherOwner;
        bool rootOnly; // a read-only file is no one else's to save over
    } cases[] = {
        {"read-only", 0444, false, true},
        {"set-group-ID", 02750, false, false},
        {"owned by another user and group", 0604, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !root)
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.txt");
        ASSERT_TRUE(save(path, "old"));
        const QByteArray native = QFile::encodeName(path);
        if (c.anotherOwner)
            ASSERT_EQ(::chown(native.constData(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(native.constData(), &before), 0);

        QString why;
        ASSERT_TRUE(save(path, "new", &why)) << why.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        EXPECT_EQ(contents(path), "new");
        EXPECT_NE(after.st_ino, before.st_ino); // a new file took the old one's place
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
}

// Every save that fails is noted by its whole path, for a run that must say which of its files
// were not written.
TEST(SaveFile, FailedSavesAreNotedByPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder")));
    const qsizetype before = UnwrittenFiles().size();
    EXPECT_TRUE(save(dir.filePath("fine.txt"), "x"));
    EXPECT_FALSE(save(dir.filePath("folder"), "x"));
    {
        const ScopedSaveFault full({dir.path(), 1});
        EXPECT_FALSE(save(dir.filePath("full.txt"), "x"));
    }
    EXPECT_EQ(UnwrittenFiles().mid(before), QStringList({dir.filePath("folder"), dir.filePath("full.txt")}));
}

// A command's files put back: the old bytes of each file it replaced (also one a step inside
// it replaced and ended well with), none of the files it made, and no kept copy left over;
// ended well, the new files stay and no kept copy is left either.
TEST(KeptFiles, PutBackWhatTheCommandFoundAndLeaveNoCopy)
{
    QTemporaryDir dir;
    const QString net = dir.filePath("chip.wrl"), report = dir.filePath("chip.wrl_SBN"),
                  linked = dir.filePath("other-name.wrl");
    ASSERT_TRUE(save(net, "edited by hand\r\n"));
    ASSERT_TRUE(save(report, "old report\r\n"));
    ASSERT_TRUE(QFile::link(net, dir.filePath("link.wrl")));
    ASSERT_EQ(::link(QFile::encodeName(net).constData(), QFile::encodeName(linked).constData()), 0);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed" : "ended well");
        {
            KeptFiles command;
            ASSERT_TRUE(save(dir.filePath("link.wrl"), "made from the pins\r\n")); // writes chip.wrl
            {
                KeptFiles step;
                ASSERT_TRUE(save(report, "new report\r\n"));
                ASSERT_TRUE(save(net, "made again\r\n"));
            }
            QFile fresh;
            QString why;
            ASSERT_TRUE(CreateFreshFile(fresh, dir.filePath("Die"), ".bmp", 1, &why)) << why.toStdString();
            fresh.close();
            ASSERT_TRUE(save(fresh.fileName(), "picture"));
            if (fails)
                command.putBack();
        }
        if (fails) {
            EXPECT_EQ(contents(net), "edited by hand\r\n");
            EXPECT_EQ(contents(report), "old report\r\n");
            EXPECT_EQ(contents(linked), "edited by hand\r\n");
            EXPECT_TRUE(QFileInfo(dir.filePath("link.wrl")).isSymLink());
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        } else {
            EXPECT_EQ(contents(net), "made again\r\n");
            EXPECT_EQ(contents(report), "new report\r\n");
            EXPECT_EQ(contents(linked), "edited by hand\r\n"); // a save breaks a hard link
            QStringList after = QStringList(before) << "Die.bmp";
            after.sort();
            QStringList now = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            now.sort();
            EXPECT_EQ(now, after);
        }
    }
}

// What stands at a name but is no plain file the command could keep (a pipe here) is neither
// removed nor emptied when the command fails.
TEST(KeptFiles, LeaveWhatTheyCouldNotKeep)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("chip.wrl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        KeptFiles command;
        KeptFiles::noteWrite(pipe);
        command.putBack();
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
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
