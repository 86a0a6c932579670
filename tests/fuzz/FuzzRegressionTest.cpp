// Every input a fuzzer once crashed on or spent a lot of memory or time on, fed again to its reader.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FuzzRegressions, EveryKeptInputReadsCleanly)
{
    tess::fuzz::initFuzzing();
    const QDir root(QStringLiteral(TEST_DATA_DIR "/fuzz-regressions"));
    int inputs = 0;
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const tess::fuzz::Target *target = tess::fuzz::findTarget(name);
        ASSERT_NE(target, nullptr) << "no fuzz target for the folder " << name.toStdString();
        const QDir dir(root.filePath(name));
        for (const QString &file : dir.entryList(QDir::Files)) {
            SCOPED_TRACE((name + QLatin1Char('/') + file).toStdString());
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            target->run(f.readAll()); // a crash or a sanitizer report fails the test program
            ++inputs;
        }
    }
    RecordProperty("inputs", inputs);
}

// The seeds of the harnesses run through their targets in the ordinary build too, so a
// target that no longer builds or runs is seen without the fuzz build.
TEST(FuzzRegressions, EveryTargetRunsItsSmallInputs)
{
    tess::fuzz::initFuzzing();
    for (const tess::fuzz::Target &t : tess::fuzz::targets()) {
        SCOPED_TRACE(t.name);
        t.run(QByteArray());
        t.run(QByteArray("\r\n\n\r=,\t()"));
        t.run(QByteArray("X=\"a b\":\"\"\"c\" (\"1 2\":3) \"open"));
    }
}

} // namespace
