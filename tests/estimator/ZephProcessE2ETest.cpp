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

    // A file cut short inside a pad row leaves no wire: named, no report, status 1. One that
    // keeps wires is reported on, the row it could not read named.
    const QByteArray small = readAll(fixture("small.kld"));
    writeFile(dir.filePath(QStringLiteral("small.kld")), small.left(small.indexOf("CBP          T2") + 30));
    r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("holds no wire that can be read"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The first is line 30:"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(setup + ".doc"));
    writeFile(dir.filePath(QStringLiteral("small.kld")),
              QByteArray(small).replace("NETT2       T    Rectangle", "NET T2      T    Rectangle"));
    r = runZeph({QStringLiteral("--process"), setup});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The first is line 30:"))) << r.errors.toStdString();
    EXPECT_TRUE(QFile::exists(setup + ".doc"));
}
