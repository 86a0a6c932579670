#include "EstimatorTestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zephtest;

namespace {

struct ZephRun {
    int exitCode = -1;
    QString errors;
};

ZephRun runZeph(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(BIN_DIR "/zeph"), args);
    ZephRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

TEST(ZephProcess, WritesTheReportOfTheSmallDesign)
{
    QTemporaryDir dir;
    const QString setup = copySmall(dir);
    const ZephRun r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(readAll(setup + ".doc"), readAll(fixture("small.zeph.doc")));
}

TEST(ZephProcess, FailuresSayWhyAndExitOne)
{
    QTemporaryDir dir;
    const QString setup = copySmall(dir);
    QFile::remove(dir.filePath(QStringLiteral("small.kld")));
    ZephRun r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("small.kld"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(setup + ".doc"));

    r = runZeph({QStringLiteral("--process"), dir.filePath(QStringLiteral("none.zeph"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("none.zeph"))) << r.errors.toStdString();
}
