/*
 * Runs the built tessaline as a child process in a temporary home folder and judges it only from
 * outside: by its exit status, its standard error and the files it leaves in that folder.
 */
#include "core/LineReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

// Started with a pin list that does not exist, the program shuts down at once: status 1, the
// reason on standard error, and a run log of the exit line and the tool windows' close lines.
TEST(TessalineStart, MissingPinListEndsTheProgram)
{
    QTemporaryDir home;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/English.ini"), home.filePath("English.ini")));
    QFile ini(home.filePath(QStringLiteral("Tessaline.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
              "PicturePath=NONE\r\nPowerPointPath=NONE\r\n");
    // Closing writes out the buffered text, so the child process finds the complete settings when
    // it starts.
    ini.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALINE_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // A path inside the new temporary folder, where nothing has created such a file; the same full
    // path is looked for in the error text below.
    const QString missing = home.filePath(QStringLiteral("gone.PinList"));
    p.start(QStringLiteral(BIN_DIR "/tessaline"), {missing});
    // False after 30 seconds or when the program could not start, so a run that stays open stops
    // the test here, before its exit code is read.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(missing));

    const QStringList logs = QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")});
    // The home folder is new, so one run must leave exactly one log; this also guards the first()
    // below against an empty list.
    ASSERT_EQ(logs.size(), 1);
    QFile log(home.filePath(logs.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = splitLinesAnyEol(log.readAll());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("*Date=")));
    // The date line varies from run to run and is checked by its prefix alone; the other twelve
    // must match in text, order and number, so an extra or missing close line fails.
    EXPECT_EQ(lines.mid(1), (QStringList{
                                "EXIT>Exit",
                                "SRCANCEL>StepRepCancel",
                                "ASCANCEL>AssignCancel",
                                "PROPCANCEL>PropertiesCancel",
                                "FOCANCEL>FanOutCancel",
                                "DACANCEL>DieAttachCancel",
                                "IDCANCEL>InputDataCancel",
                                "SDCANCEL>StackdeviceCancel",
                                "BSECANCEL>BondSiteEditorCancel",
                                "URLCANCEL>URLDocumentLinksCancel",
                                "QECANCEL>QuickEditCancel",
                                "SRECANCEL>SplitRingEditorCancel",
                            }));
    // The settings were written on the way out.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Tessaline.ini"))));
    // The failed load must not leave a file under the name it was given.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("gone.PinList"))));
}
