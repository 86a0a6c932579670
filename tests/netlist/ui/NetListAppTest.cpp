#include "mainwin/ui/TessalineApp.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tess;

// The whole program builds the sample design from its pin list with one FLPLA line.
TEST(NetListApp, FlplaBuildsTheSampleProjectInTheProgram)
{
    QTemporaryDir home, work;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/English.ini"), home.filePath("English.ini")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/BlankDie.bmp"), home.filePath("BlankDie.bmp")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.PinList"),
                            work.filePath("Chip328.PinList")));
    QFile ini(home.filePath("Tessaline.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
              "PicturePath=NONE\r\nPowerPointPath=NONE\r\n");
    ini.close();
    const QByteArray oldHome = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    {
        TessalineApp::Options o;
        o.programFolder = home.path();
        o.interactive = false;
        TessalineApp app(o);
        ASSERT_EQ(app.start(QString(), false), -1);
        const bool ok = app.interpreter.ExecuteCommand("FLPLA>FileLoadPinListAuto=" + work.filePath("Chip328"));
        ASSERT_TRUE(ok);
        const ProgramState &s = app.state;
        EXPECT_TRUE(QFileInfo::exists(work.filePath("Chip328.prj")));
        EXPECT_EQ(s.Pads.size(), 328u);
        EXPECT_FALSE(s.DiePicture.isNull());
        EXPECT_EQ(s.Part.toStdString(), "U1");
        auto *nl = app.window.findChild<QTextEdit *>("NL");
        ASSERT_TRUE(nl);
        EXPECT_TRUE(nl->toPlainText().contains("* Output - Sorted By Target - Chip328.wrl_SBT"));

        // The die size by command: the dialog's boxes, then OK.
        ASSERT_TRUE(app.interpreter.ExecuteCommand("IDW=4000"));
        ASSERT_TRUE(app.interpreter.ExecuteCommand("IDOK"));
        EXPECT_EQ(s.DieHeight.toStdString(), "4000.000");
    }
    qputenv("TESSALINE_HOME", oldHome);
}
