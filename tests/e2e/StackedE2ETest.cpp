// A stacked die on the sample design through the built programs: tessaline --run-script loads a
// second die from a KLD file, stitches two of its pads to base pads, gives them a tier, saves the
// project, opens it again and exports the KLD file; zeph --process reports the stacked-die and
// stitch wires.
#include "e2e/ScriptRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tess::e2e;

namespace {

QByteArray runZeph(const QString &home, const QString &setup, const QString &workDir, int &status, QString &err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(BIN_DIR "/zeph"), {QStringLiteral("--process"), setup});
    status = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    err = QString::fromLocal8Bit(p.readAllStandardError());
    return readBytes(setup + QStringLiteral(".doc"));
}

} // namespace

TEST(StackedE2E, StackedDieAndStitchesSurviveSaveReopenAndReachTheEstimator)
{
    QTemporaryDir home, work, saves;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), work.filePath(name)));
    // A 1000-micron die with one pad on each side, placed at the middle of the base die.
    writeText(work.filePath(QStringLiteral("second.kld")),
              "* Second die\r\nTECHNOLOGY Wire_Bond\r\n* Back Bias 0\r\nKLD_PART_NAME MEM1\r\n"
              "CompL 1000\r\nCompW 1000\r\nCompZ 150\r\n"
              "CBP 1 -400 0 M1 60 60 DQ0 L R\r\nCBP 2 400 0 M1 60 60 DQ1 R R\r\n");
    const QString project = work.filePath(QStringLiteral("Chip328.prj"));
    const QString saved = saves.filePath(QStringLiteral("Stacked.prj"));
    writeText(work.filePath(QStringLiteral("stack.vud")),
              ("FLP=" + project + "\r\nT3\r\nSDL>StackDeviceLoadKLDFile=second\r\nSDSTCH>StackDeviceStitch=SD1:1\r\n"
               "SDSTCH>StackDeviceStitch=2:SD2\r\nWBPMT>MoveToTier=1 SD1 SD2\r\nFSPA=" + saved + "\r\n")
                  .toLocal8Bit());
    ScriptRun r = runScript(home.path(), QStringLiteral("stack.vud"), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.log.contains("SDL>StackDeviceLoadKLDFile=" + work.filePath(QStringLiteral("second.kld"))))
        << r.log.join('\n').toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("SDSTCH>StackDeviceStitch=SD2:2")));

    const QByteArray prj = readBytes(saved);
    EXPECT_TRUE(prj.contains("SD_Part=SDMEM1"));
    EXPECT_EQ(prj.count("\nSD_Pad="), 2);
    EXPECT_TRUE(prj.contains("SD_Stich=SD1,1")) << prj.right(400).toStdString();
    EXPECT_TRUE(prj.contains("SD_Stich=SD2,2"));
    expectReplaysToTheSameProjects(home.path(), saves.path());

    // Opened again, the design exports the stacked die and its stitches.
    QDir(home.path()).removeRecursively();
    QDir().mkpath(home.path());
    makeHome(home.path());
    const QString kld = work.filePath(QStringLiteral("Stacked.kld"));
    writeText(work.filePath(QStringLiteral("export.vud")), ("FLP=" + saved + "\r\nFEKLDA=" + kld + "\r\n").toLocal8Bit());
    r = runScript(home.path(), QStringLiteral("export.vud"), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray kldBytes = readBytes(kld);
    EXPECT_TRUE(kldBytes.contains("SD_KLD_PART_NAME SDMEM1"));
    EXPECT_EQ(kldBytes.count("\r\nSD_CBP "), 2);
    EXPECT_EQ(kldBytes.count("\r\nSTCH  "), 2) << kldBytes.toStdString();

    const QString setup = work.filePath(QStringLiteral("Stacked.zeph"));
    writeText(setup, "KLDFile=Stacked.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nFrequency=1000000.000\r\n"
                     "BaseLoopHeight=200.000\r\nBaseExtension=200.000\r\nStackLoopHeight=100.000\r\n"
                     "StackExtension=-1.000\r\nStichExtension=50.000\r\n");
    int status = -1;
    QString err;
    const QByteArray report = runZeph(home.path(), setup, work.path(), status, err);
    ASSERT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(report.contains("*Stack Loop Height:")) << report.left(600).toStdString();
    EXPECT_TRUE(report.contains("\nPad: SD1\r\n"));
    EXPECT_TRUE(report.contains("\nPad: (SD1:1)\r\n"));
    EXPECT_TRUE(report.contains("\nPad: (SD2:2)\r\n"));
}
