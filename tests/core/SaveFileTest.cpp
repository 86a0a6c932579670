#include "core/SaveFile.h"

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
    SaveFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (why)
        *why = f.errorString();
    return ok;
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
