/*
 * Runs the built program as a separate process in a scratch home folder, with a script that names
 * a copy of the sample pin list, and judges it by its exit code and the files it leaves beside
 * that copy. Finally the results are handed to a shared check that replays them.
 */
#include "core/LineReader.h"
#include "e2e/ScriptRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// tessaline --run-script with one FLPLA line builds and saves the sample project: 328 pad rows.
TEST(RunScriptFlpla, BuildsTheSampleProject)
{
    QTemporaryDir home, work;
    for (const char *f : {"English.ini", "BlankDie.bmp"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/") + f, home.filePath(f)));
    // The project, net list and die picture are written next to the pin list, so it is copied to
    // keep them out of the examples folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.PinList"),
                            work.filePath("Chip328.PinList")));
    QFile ini(home.filePath("Tessaline.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
              "PicturePath=NONE\r\nPowerPointPath=NONE\r\n");
    ini.close();
    QFile script(work.filePath("make.vud"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("FLPLA=" + work.filePath("Chip328.PinList") + "\r\n").toLocal8Bit());
    // Closing flushes the script to disk; the child process has to find it whole when it starts.
    script.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSALINE_HOME", home.path());
    // Lets Qt run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BIN_DIR "/tessaline"), {"--run-script", work.filePath("make.vud")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QFile prj(work.filePath("Chip328.prj"));
    ASSERT_TRUE(prj.open(QIODevice::ReadOnly));
    int padRows = 0;
    for (const QString &line : tess::splitLinesAnyEol(prj.readAll()))
        if (line.startsWith(QLatin1String("Pad=")))
            ++padRows;
    EXPECT_EQ(padRows, 328);
    EXPECT_TRUE(QFileInfo::exists(work.filePath("Chip328.wrl")));
    EXPECT_FALSE(QDir(work.path()).entryList({"Die_*.bmp"}).isEmpty());
    tess::e2e::expectReplaysToTheSameProjects(home.path(), work.path());
}
