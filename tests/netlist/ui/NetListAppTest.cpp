/*
 * Drives the whole application inside the test process, by commands and by mouse events sent to
 * the net list view, and checks the design state behind it. A test first gets a design loaded,
 * then chooses the plain net list view, puts the text cursor on a node line and sends a mouse
 * release, which should select the whole line and the pad it names.
 */
#include "mainwin/ui/TessalineApp.h"
#include "core/ShownText.h"
#include "support/SampleApp.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTextCursor>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPlainTextEdit>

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
    // Has to be set before the application is built below. The inner block destroys the
    // application before the old value is put back.
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    {
        TessalineApp::Options o;
        o.programFolder = home.path();
        o.interactive = false;
        TessalineApp app(o);
        ASSERT_EQ(app.start(QString(), false), -1);
        // The name is given without its ending; the load still finds Chip328.PinList.
        const bool ok = app.interpreter.ExecuteCommand("FLPLA>FileLoadPinListAuto=" + work.filePath("Chip328"));
        ASSERT_TRUE(ok);
        // A reference, so the checks further down see what later clicks and commands change.
        const ProgramState &s = app.state;
        EXPECT_TRUE(QFileInfo::exists(work.filePath("Chip328.prj")));
        EXPECT_EQ(s.Pads.size(), 328u);
        EXPECT_FALSE(s.DiePicture.isNull());
        EXPECT_EQ(s.Part.toStdString(), "U1");
        auto *nl = app.window.findChild<QPlainTextEdit *>("NL");
        ASSERT_TRUE(nl);
        EXPECT_TRUE(nl->toPlainText().contains("* Output - Sorted By Target - Chip328.wrl_SBT"));

        // A click on a node line of the net list selects that pad.
        app.controller.ChooseNetListView(0);
        const QString shown = nl->toPlainText();
        // The line breaks on both sides keep "U1,5" from matching "U1,50". The match starts at the
        // break before the line, so adding 2 puts the cursor between U and 1, inside the line.
        const int at = int(shown.indexOf("\nU1,5\n")) + 2;
        ASSERT_GT(at, 2);
        QTextCursor c = nl->textCursor();
        c.setPosition(at);
        nl->setTextCursor(c);
        // The line is chosen by the text cursor set above, not by the point (5, 5) of the event.
        // It goes to the viewport because that is the widget that gets a text edit's mouse events.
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

// A net list with a net name of megabytes: the net list view shows the start of that line,
// a click on a node line below it still selects that line's pad, and copying the long line
// copies it whole.
TEST(NetListApp, TheViewShowsAHugeLineByItsStartAndClicksBelowItStillSelect)
{
    test::SampleApp sample;
    ASSERT_TRUE(sample.start());
    TessalineApp &app = *sample.app;
    const QString name = QStringLiteral("sdi_A_sclk_ex_i") + QString(10'000'000, QLatin1Char('x'));
    QFile wrl(app.state.NetListPath);
    ASSERT_TRUE(wrl.open(QIODevice::ReadOnly));
    QByteArray text = wrl.readAll();
    wrl.close();
    text.replace("(sdi_A_sclk_ex_i", "(" + name.toLatin1());
    ASSERT_TRUE(wrl.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wrl.write(text);
    wrl.close();
    // The view is chosen again only after the file is closed, so that it shows the rewritten net
    // list.
    app.controller.ChooseNetListView(0);
    auto *nl = app.window.findChild<QPlainTextEdit *>("NL");
    ASSERT_TRUE(nl);
    // Renders the window, so the huge line goes through layout and painting as well.
    app.window.grab();
    const QString shown = nl->toPlainText();
    // The x after the old name makes sure that the lengthened line is the one found.
    const int at = int(shown.indexOf("(sdi_A_sclk_ex_ix"));
    ASSERT_GE(at, 0);
    const int end = int(shown.indexOf(QLatin1Char('\n'), at));
    // The shown line is kShownLineLength characters and the ellipsis; end is at the line break,
    // which is not counted.
    EXPECT_EQ(end - at, kShownLineLength + 1);
    EXPECT_EQ(shown.at(end - 1), kShownEllipsis);

    // The node lines after it: pad 9 is on the fourth.
    const int node = int(shown.indexOf("\nU1,9\n", end)) + 2;
    ASSERT_GT(node, end);
    QTextCursor c = nl->textCursor();
    c.setPosition(node);
    nl->setTextCursor(c);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(nl->viewport(), &release);
    EXPECT_EQ(nl->textCursor().selectedText().toStdString(), "U1,9");
    for (const DiePad &p : app.state.Pads)
        EXPECT_EQ(p.Selected == "Y", p.PadName == "9") << p.PadName.toStdString();

    // Selects just the shortened text on show, yet the clipboard must receive the full name from
    // the net list.
    c.setPosition(at);
    c.setPosition(end, QTextCursor::KeepAnchor);
    nl->setTextCursor(c);
    nl->copy();
    // Compared inside EXPECT_TRUE, so a failure does not print ten million characters.
    EXPECT_TRUE(QApplication::clipboard()->text() == "(" + name);
}
