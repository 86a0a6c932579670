#include "mainwin/ui/TessalineApp.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTextCursor>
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

        // A click on a node line of the net list selects that pad.
        app.controller.ChooseNetListView(0);
        const QString shown = nl->toPlainText();
        const int at = int(shown.indexOf("\nU1,5\n")) + 2;
        ASSERT_GT(at, 2);
        QTextCursor c = nl->textCursor();
        c.setPosition(at);
        nl->setTextCursor(c);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(nl->viewport(), &release);
        EXPECT_EQ(nl->textCursor().selectedText().toStdString(), "U1,5");
        int selected = 0;
        for (const DiePad &p : s.Pads)
            if (p.Selected == "Y") {
                ++selected;
                EXPECT_EQ(p.PadName.toStdString(), "5");
            }
        EXPECT_EQ(selected, 1);

        // The die size by command: the dialog's boxes, then OK.
        ASSERT_TRUE(app.interpreter.ExecuteCommand("IDW=4000"));
        ASSERT_TRUE(app.interpreter.ExecuteCommand("IDOK"));
        EXPECT_EQ(s.DieHeight.toStdString(), "4000.000");
    }
    qputenv("TESSALINE_HOME", oldHome);
}
