/*
 * Runs the stacked device and bond site editor windows inside a complete application object. Each
 * test builds a fresh Sample, starts the app, loads the design and opens the editor with script
 * commands, then sends Qt events to widgets looked up by object name or caption. Results are read
 * back from the widgets, the controller, the program state and the command history, so one check
 * can cover the path from a mouse event to the logged command. The order matters: start, project
 * load and editor command come before any widget lookup, and events are processed in between so
 * that queued window work is done.
 */
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "mainwin/ui/TessalineApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Matches on object name and visibility, so a window that was hidden and one that was destroyed
// both give null. The closing check of the bond site test relies on this.
QDialog *toolWindow(const char *form)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(form) && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

void mouse(QWidget *w, QEvent::Type type, QPointF pos = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A point counts as null when both coordinates are 0, so the exact top left corner cannot be
    // aimed at: (0, 0) becomes the centre.
    if (pos.isNull())
        pos = QPointF(w->rect().center());
    // Qt reports the buttons still held after the event, so a release carries the left button as
    // its cause but none as held.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
    QApplication::sendEvent(w, &e);
}

// Both halves are needed because a push button emits its click on release, and only if it was
// pressed before.
void click(QWidget *w)
{
    mouse(w, QEvent::MouseButtonPress);
    mouse(w, QEvent::MouseButtonRelease);
}

// Writes a picture only when TESS_SHOTS names a folder; otherwise it does nothing, and a failed
// save does not fail the test.
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

struct Sample {
    QTemporaryDir home, work;
    // Declared after the folders so that it is destroyed first, while the files it was started on
    // still exist.
    std::unique_ptr<TessalineApp> app;
    Sample()
    {
        // The tests work on copies in temporary folders, so nothing they write reaches the source
        // tree.
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work.filePath(f.fileName()));
        for (const QFileInfo &f : QDir(QStringLiteral(BIN_DIR)).entryInfoList({"*.ini", "*.bmp"}, QDir::Files))
            QFile::copy(f.filePath(), home.filePath(f.fileName()));
        // The three CBP lines account for the three entries expected in the stacked window's list.
        // The file is flushed and closed when the constructor ends, before a test loads it.
        QFile kld(work.filePath("second.kld"));
        if (kld.open(QIODevice::WriteOnly))
            kld.write("KLD_PART_NAME MEM1\r\nCompL 1000\r\nCompW 1000\r\nCompZ 150\r\n"
                      "CBP 1 -400 0 M1 60 60 DQ0 L R\r\nCBP 2 400 0 M1 60 60 DQ1 R R\r\n"
                      "CBP 3 0 400 M1 60 60 DQ2 T R\r\n");
        TessalineApp::Options o;
        o.programFolder = home.path();
        o.interactive = false;
        app = std::make_unique<TessalineApp>(o);
    }
    bool run(const QString &line) { return app->interpreter.ExecuteCommand(line); }
};

} // namespace

TEST(StackedWindow, ButtonsKeysAndListsDriveTheEditor)
{
    Sample s;
    ASSERT_EQ(s.app->start(QString(), true), -1);
    ASSERT_TRUE(s.run("FLP=" + s.work.filePath("Chip328.prj")));
    ASSERT_TRUE(s.run("T3"));
    ASSERT_TRUE(s.run("SDE"));
    QApplication::processEvents();
    QDialog *w = toolWindow("Stacked");
    ASSERT_TRUE(w);
    ASSERT_TRUE(s.run("SDL=" + s.work.filePath("second.kld")));
    ASSERT_TRUE(s.run("SDP2P=Yes"));
    QApplication::processEvents();
    StackedController &c = s.app->controller.stacked();
    // Captions from the language file as the window loads, tool tips as it becomes active.
    EXPECT_EQ(w->windowTitle(), "Stacked Device Editor");
    EXPECT_EQ(w->findChild<QPushButton *>("Cmd14")->text(), "Save Stitch File ...");
    s.app->state.ToolTip = true;
    c.Activate();
    c.Activated();
    EXPECT_EQ(w->findChild<QPushButton *>("Cmd1")->toolTip(), "Move left");
    EXPECT_EQ(w->findChild<QLineEdit *>("Stp")->toolTip(), "Move step");
    // Switching the flag off must clear tips already set, and it takes another activation to do
    // so.
    s.app->state.ToolTip = false;
    c.Activated();
    EXPECT_EQ(w->findChild<QPushButton *>("Cmd1")->toolTip(), "");
    auto *stacked = w->findChild<QListWidget *>("Pins0");
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->count(), 3);

    // The move button and the key box move the die by the step.
    const float x0 = s.app->state.SD_DDSX;
    click(w->findChild<QPushButton *>("Cmd3"));
    // The step is 10, as the logged line below shows, and is multiplied by ScaleX to give state
    // units. The left key then takes the same amount off again, back to x0.
    EXPECT_FLOAT_EQ(s.app->state.SD_DDSX, x0 + 10 * s.app->state.ScaleX);
    auto *keyBox = w->findChild<QLineEdit *>("T");
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(keyBox, &left);
    EXPECT_FLOAT_EQ(s.app->state.SD_DDSX, x0);
    EXPECT_EQ(s.app->state.CommandHistory.back().Command, "SDML>StackDeviceMoveLeft=10");

    // One pad is chosen from each list, and SDX then turns the pair into a single stitch.
    ASSERT_TRUE(s.run("SDSL1=SD1"));
    ASSERT_TRUE(s.run("SDSL2=1"));
    QApplication::processEvents();
    shot(w, "19-stacked.png");
    ASSERT_TRUE(s.run("SDX"));
    EXPECT_EQ(s.app->state.Stitches.size(), 1u);

    // Esc ends the modes and keeps the window open; its close logs once.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    EXPECT_FALSE(c.Stch);
    // A QDialog closes on Esc by default, so this holds only while the window handles the key
    // itself.
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(s.run("SDCANCEL"));
    QApplication::processEvents();
    EXPECT_EQ(s.app->state.CommandHistory.back().Command, "SDCANCEL>StackdeviceCancel");
}

TEST(BondSiteWindow, ListClicksReadOutAndApply)
{
    Sample s;
    ASSERT_EQ(s.app->start(QString(), true), -1);
    ASSERT_TRUE(s.run("FLP=" + s.work.filePath("Chip328.prj")));
    ASSERT_TRUE(s.run("T3"));
    for (const char *line : {"FOTA=1", "FOTD=1 200", "FOPH=1 120", "FOPW=1 60", "FOWW=1 20"})
        ASSERT_TRUE(s.run(QString::fromLatin1(line))) << line;
    ASSERT_TRUE(s.run("SDL=" + s.work.filePath("second.kld")));
    ASSERT_TRUE(s.run("WBPMT=1 7 9 11 SD1 SD2"));
    ASSERT_TRUE(s.run("SDSTCH=SD1 7"));
    ASSERT_TRUE(s.run("BSE"));
    QApplication::processEvents();
    QDialog *w = toolWindow("BondSite");
    ASSERT_TRUE(w);
    BondSiteController &c = s.app->controller.bondSite();
    EXPECT_EQ(w->windowTitle(), "Bond Site Editor");
    s.app->state.ToolTip = true;
    c.Activate();
    EXPECT_EQ(w->findChild<QListWidget *>()->toolTip(), "Pads");
    s.app->state.ToolTip = false;
    c.Activate();
    EXPECT_EQ(w->findChild<QListWidget *>()->toolTip(), "");
    auto *list = w->findChild<QListWidget *>();
    ASSERT_TRUE(list);
    // One row per pad, in the order of the state's pads: the row found below also serves as the
    // index into Pads.
    ASSERT_EQ(list->count(), int(s.app->state.Pads.size()));

    // A plain click on pad 7's line selects it and shows its offsets.
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == "1 - 7")
            row = i;
    // The row stays -1 when no caption matches, and item() would then return null in the next
    // statement.
    ASSERT_GE(row, 0);
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates. Only the release is sent, so the selection must come from the window's handling
    // of it.
    mouse(list->viewport(), QEvent::MouseButtonRelease, QPointF(list->visualItemRect(list->item(row)).center()));
    EXPECT_EQ(s.app->state.CommandHistory.back().Command, "BSECS>BondSiteEditor=L 7");
    EXPECT_EQ(c.Dat[2], "0.000");
    // Neither command names a pad; they act on pad 7, selected by the click above.
    ASSERT_TRUE(s.run("BSECS=CX 12"));
    ASSERT_TRUE(s.run("BSECS=CAPPLY"));
    EXPECT_FLOAT_EQ(s.app->state.Pads[size_t(row)].CBPOffsetX, 12);
    QApplication::processEvents();
    EXPECT_FALSE(c.Pic.empty());
    shot(w, "19-bondsite.png");

    // Pressing Apply SBP checks its Use Offset box; the release logs the button's line.
    QPushButton *applySbp = nullptr;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == "Apply SBP")
            applySbp = b;
    ASSERT_TRUE(applySbp);
    // Cleared first, so that the check after the press proves the press set it.
    c.Chk[0] = false;
    mouse(applySbp, QEvent::MouseButtonPress);
    EXPECT_TRUE(c.Chk[0]);
    mouse(applySbp, QEvent::MouseButtonRelease);
    QApplication::processEvents();
    EXPECT_EQ(s.app->state.CommandHistory.back().Command, "BSECS>BondSiteEditorApply=SAPPLY");

    // The other tab with a stacked die loaded.
    ASSERT_TRUE(s.run("BSEBS"));
    ASSERT_TRUE(s.run("BSEBS=SL SD1"));
    QApplication::processEvents();
    EXPECT_EQ(c.APT, 1);
    shot(w, "19-bondsite-bdp-sdp.png");
    ASSERT_TRUE(s.run("BSECANCEL"));
    QApplication::processEvents();
    EXPECT_FALSE(toolWindow("BondSite"));
}
