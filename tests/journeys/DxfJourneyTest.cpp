// The DXF Select dialog as a person drives it on File > Export > DXF: output groups, 2D or 3D,
// the text height and the wire set-up, a setup file saved and one refused, OK with the
// drawing's file, and Cancel, which writes nothing.
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tess::test {
namespace {

using DxfJourney = Journey;

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(DxfJourney, ChosenOptionsGoIntoTheDrawing)
{
    d.start();
    d.onDialog("the DXF Select dialog", [&](QWidget *dlg) {
        EXPECT_EQ(dlg->windowTitle().trimmed(), QStringLiteral("DXF Select"));
        EXPECT_TRUE(d.checked(dlg, "3D"));
        EXPECT_TRUE(d.checked(dlg, "Text"));
        // The wire set-up: Enter walks down the boxes; the stack boxes of a design without a
        // stacked die cannot be used.
        d.type(dlg, "Base Die Loop Height", "200");
        EXPECT_EQ(d.text(dlg, "Base Die Loop Height"), QStringLiteral("200.000"));
        EXPECT_FALSE(d.enabled(dlg, "Stack Die Loop Height"));
        d.click(dlg, "Save");
        EXPECT_TRUE(QFile::exists(d.work("wires.DXFsu")));
        d.click(dlg, "Text");
        EXPECT_FALSE(d.checked(dlg, "Text"));
        d.type(dlg, "Text Height", "1.5", Qt::Key_Tab);
        d.screenshot(dlg, "dxf-select");
        d.click(dlg, "OK");
    });
    d.answerFile(d.work("wires.DXFsu")); // the Save button's, within the dialog
    d.answerFile(d.work("chip.dxf"));    // the drawing's, after OK
    d.menu({"File", "Export", "DXF"});
    const QByteArray drawing = fileBytes(d.work("chip.dxf"));
    ASSERT_FALSE(drawing.isEmpty());
    EXPECT_FALSE(drawing.contains("\nTEXT\r\n")); // no labels: "Text" was cleared
    const QStringList log = d.runLog();
    for (const QString &line : {QStringLiteral("DXFSU>DXFSetUp"), QStringLiteral("DXFBDLH>DXFBaseDieLoopHeight=200.000"),
                                QStringLiteral("DXFSSF>DXFSaveSetupFile=") + d.work("wires.DXFsu"),
                                QStringLiteral("DXFT>DXFText=No"), QStringLiteral("DXFTH>DXFTextHeight=1.500"),
                                QStringLiteral("DXFOK>DXFOK"), QStringLiteral("FEDXFA>FileExportDXFAs=") + d.work("chip.dxf")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    d.finishAndReplay();
    // The replay drew the same picture.
    EXPECT_EQ(fileBytes(d.work("chip.dxf")), drawing);
}

// A setup file that cannot be read is refused with a message; Cancel then ends the export
// without a drawing, and so does the close box.
TEST_F(DxfJourney, AnUnreadableSetupFileIsRefusedAndCancelWritesNothing)
{
    d.start();
    d.addWorkFile("broken.DXFsu", "BaseLoopHeight=9\r\nBaseExtension\r\n"); // a key line without "="
    d.onDialog("the DXF Select dialog", [&](QWidget *dlg) {
        d.click(dlg, "Browse");
        EXPECT_TRUE(d.text(dlg, "Base Die Loop Height").startsWith(QStringLiteral("300")));
        d.click(dlg, "Cancel");
    });
    d.answerFile(d.work("broken.DXFsu"));
    d.answerMessage("cannot be read");
    d.menu({"File", "Export", "DXF"});
    // Esc cancels the die view's tool, not the dialog; its close box is a Cancel.
    d.onDialog("the DXF Select dialog", [&](QWidget *dlg) {
        d.key(dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg->isVisible());
        d.closeWindow(dlg);
    });
    d.menu({"File", "Export", "DXF"});
    EXPECT_TRUE(QDir(d.work()).entryList({QStringLiteral("*.dxf")}).isEmpty());
    const QStringList log = d.runLog();
    EXPECT_FALSE(log.filter(QRegularExpression(QStringLiteral("^DXFBSF"))).size());
    EXPECT_EQ(log.count(QStringLiteral("DXFCANCEL>DXFCancel")), 2);
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
