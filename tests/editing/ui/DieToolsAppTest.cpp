#include "core/ProgramState.h"
#include "dieview/ui/DieViewWidget.h"
#include "e2e/ScriptRun.h"
#include "editing/DieTools.h"
#include "mainwin/ui/TessalineApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Mouse events on the die view at picture points, as the person makes them.
class Mouse {
public:
    Mouse(DieViewWidget &view, ProgramState &s) : v_(view), s_(s) {}
    QPointF at(float px, float py) const
    {
        const float tpp = float(v_.twipsPerPixel());
        return {(s_.Zoom * px + s_.DieView.PicLeft) / tpp, (s_.Zoom * py + s_.DieView.PicTop) / tpp};
    }
    void send(QEvent::Type type, float px, float py, Qt::MouseButton b, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF p = at(px, py);
        QMouseEvent e(type, p, v_.mapToGlobal(p), b, held, mods);
        QApplication::sendEvent(&v_, &e);
    }
    void move(float px, float py, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseMove, px, py, Qt::NoButton, held, mods);
    }
    void drag(float x1, float y1, float x2, float y2, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(x1, y1, Qt::NoButton, mods);
        send(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton, Qt::LeftButton, mods);
        move((x1 + x2) / 2, (y1 + y2) / 2, Qt::LeftButton, mods);
        move(x2, y2, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton, Qt::NoButton, mods);
    }

private:
    DieViewWidget &v_;
    ProgramState &s_;
};

void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

// Mouse edits on the sample design: a band selection, a block move, a new pad, a copy, a pad
// edit, an outline edit and a deletion, saved; the run log replayed on a fresh start saves the
// same project.
TEST(DieToolsApp, MouseSessionOnTheSampleReplaysToTheSameProject)
{
    QTemporaryDir home, work, out;
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    e2e::makeHome(home.path());
    TessalineApp::Options o;
    o.programFolder = home.path();
    o.interactive = false;
    QStringList log;
    {
        TessalineApp app(o);
        ASSERT_EQ(app.start(QString(), true), -1);
        app.window.resize(1200, 900);
        ASSERT_TRUE(app.interpreter.ExecuteCommand("FLP=" + work.filePath("Chip328.prj")));
        ASSERT_TRUE(app.interpreter.ExecuteCommand("T2"));
        QApplication::processEvents();
        auto *view = app.window.findChild<DieViewWidget *>(QStringLiteral("DiePic"));
        ASSERT_TRUE(view);
        ProgramState &s = app.state;
        ASSERT_GT(s.Pads.size(), 10u);
        ASSERT_NE(s.ScaleX, 0);
        Mouse m(*view, s);
        const std::size_t pads = s.Pads.size();
        const float sx = s.DieOutlineSX, sy = s.DieOutlineSY, ex = s.DieOutlineEX, ey = s.DieOutlineEY;
        const float w = ex - sx, h = ey - sy;

        // A Shift band over the left quarter of the die, then a block move to the right.
        m.drag(sx - w * 0.1f, sy + h * 0.2f, sx + w * 0.15f, sy + h * 0.5f, Qt::ShiftModifier);
        ASSERT_FALSE(app.dieTools->BlockPads.empty());
        m.drag(sx + w * 0.3f, sy + h * 0.3f, sx + w * 0.33f, sy + h * 0.31f);
        EXPECT_TRUE(s.CommandHistory.back().Command.startsWith("BDPM>BlockDiePadMove=("));
        shot(&app.window, "16-block-move.png");
        app.controller.CommonCancel();

        // A new pad in the middle of the die.
        // The tools are chosen without their menu commands, which also show the Properties
        // window: its pad page writes the wire angle of every pad it shows, which a replay
        // (that shows none) does not.
        s.EditMode = "CreateDiePad";
        m.drag(sx + w * 0.45f, sy + h * 0.45f, sx + w * 0.52f, sy + h * 0.51f);
        EXPECT_EQ(s.Pads.size(), pads + 1);
        EXPECT_TRUE(s.CommandHistory.back().Command.startsWith("DPCR>DiePadCreate=("));
        // The pad it created, moved by its centre handle after a redraw has drawn the handles.
        app.controller.CommonCancel();
        s.EditMode = "EditBondPads";
        QApplication::processEvents();
        view->grab();
        const float cx = sx + w * 0.485f, cy = sy + h * 0.48f;
        m.move(cx, cy);
        view->grab();
        m.move(cx + 1, cy);
        if (s.DieHandle == QLatin1String("Diec")) {
            m.drag(cx + 1, cy, cx + w * 0.05f, cy + h * 0.02f);
            EXPECT_TRUE(s.CommandHistory.back().Command.startsWith("DPE>DiePadEdit=")) << s.CommandHistory.back().Command.toStdString();
        }
        app.controller.CommonCancel();

        // A copy of the first pad to the die's centre.
        app.controller.CommonCancel();
        s.EditMode = "Copy";
        const DiePad first = s.Pads.front();
        m.move(first.X, first.Y);
        m.drag(first.X, first.Y, sx + w * 0.6f, sy + h * 0.6f);
        EXPECT_TRUE(s.CommandHistory.back().Command.startsWith("DPCO>DiePadCopy="));
        app.controller.CommonCancel();

        // The outline's right edge dragged in.
        app.controller.CommonCancel();
        s.EditMode = "EditDieOutline";
        QApplication::processEvents();
        view->grab();
        m.move(ex, (sy + ey) / 2);
        if (s.DieHandle == QLatin1String("Dierc")) {
            m.drag(ex, (sy + ey) / 2, ex - w * 0.01f, (sy + ey) / 2);
            EXPECT_TRUE(s.CommandHistory.back().Command.startsWith("DOE>DieOutlineEdit=("));
        }
        app.controller.CommonCancel();

        // A Ctrl band over two pads of the bottom side, deleted.
        m.drag(sx + w * 0.3f, ey - h * 0.1f, sx + w * 0.45f, ey + h * 0.1f, Qt::ControlModifier);
        app.controller.DeleteSelectedPadsCommand();
        shot(&app.window, "16-die-tools.png");
        // Saved as a script line saves (a save-as typed by hand logs the reload of the new file
        // before its own line, which a replay cannot open yet).
        s.ScriptRunning = true;
        ASSERT_TRUE(app.interpreter.ExecuteCommand("FSPA=" + out.filePath("Edited.prj")));
        s.ScriptRunning = false;
        for (const HistoryEntry &e : s.CommandHistory)
            log << e.Command;
        app.controller.ExitCommand(false);
    }
    // The session's edit lines are all there, and replay.
    const QString all = log.join('\n');
    for (const char *code : {"BS>", "BDPM>", "DPCR>", "DPCO>", "BDPD>"})
        EXPECT_TRUE(all.contains(QLatin1String(code))) << code;
    ASSERT_TRUE(QFile::exists(out.filePath("Edited.prj")));
    e2e::expectReplaysToTheSameProjects(home.path(), out.path());
}

// A second die on the sample, stitched to the base die with the mouse, one stitch's end moved,
// another stitch deleted by its key and two more by the pop-up; the run log replayed on a fresh
// start saves the same project.
TEST(DieToolsApp, StitchesMadeWithTheMouseReplayToTheSameProject)
{
    QTemporaryDir home, work, out;
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    e2e::writeText(work.filePath(QStringLiteral("second.kld")),
                   "* Second die\r\nTECHNOLOGY Wire_Bond\r\n* Back Bias 0\r\nKLD_PART_NAME MEM1\r\n"
                   "CompL 1000\r\nCompW 1000\r\nCompZ 150\r\n"
                   "CBP 1 -400 0 M1 60 60 DQ0 L R\r\nCBP 2 400 0 M1 60 60 DQ1 R R\r\n");
    e2e::makeHome(home.path());
    TessalineApp::Options o;
    o.programFolder = home.path();
    o.interactive = false;
    {
        TessalineApp app(o);
        ASSERT_EQ(app.start(QString(), true), -1);
        app.window.resize(1200, 900);
        for (const QString &line : {"FLP=" + work.filePath("Chip328.prj"), QStringLiteral("T3"),
                                    QStringLiteral("SDE"), "SDL>StackDeviceLoadKLDFile=" + work.filePath("second.kld"),
                                    QStringLiteral("WBPMT>MoveToTier=1 SD1 SD2"),
                                    QStringLiteral("SDP2P>StackDeviceStetchPad2Pad=Yes")})
            ASSERT_TRUE(app.interpreter.ExecuteCommand(line)) << line.toStdString();
        QApplication::processEvents();
        auto *view = app.window.findChild<DieViewWidget *>(QStringLiteral("DiePic"));
        ASSERT_TRUE(view);
        ProgramState &s = app.state;
        Mouse m(*view, s);
        const auto named = [&s](const QString &name) -> const DiePad & {
            for (const DiePad &p : s.Pads)
                if (p.PadName == name)
                    return p;
            return s.Pads.front();
        };
        const auto click = [&m](float x, float y) {
            m.move(x, y);
            m.send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
            m.send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
        };

        // SD1 to base pad 5, picked on the stacked die first: the rubber line follows the mouse.
        const DiePad sd1 = named("SD1"), base5 = named("5");
        ASSERT_TRUE(sd1.SDPad);
        click(sd1.SDX, sd1.SDY);
        ASSERT_EQ(s.StitchStep, 2);
        m.move((sd1.SDX + base5.X) / 2, (sd1.SDY + base5.Y) / 2);
        QApplication::processEvents();
        shot(&app.window, "16-stitch-pick.png");
        click(base5.X, base5.Y);
        EXPECT_EQ(s.CommandHistory.back().Command, "SDSTCH>StackDeviceStitch=SD1:5");
        // A base pad first this time, and its stitch moved to another base pad.
        const DiePad base9 = named("9"), base10 = named("10"), sd2 = named("SD2");
        click(base9.X, base9.Y);
        click(sd2.SDX, sd2.SDY);
        EXPECT_EQ(s.CommandHistory.back().Command, "SDSTCH>StackDeviceStitch=SD2:9");
        click(base9.X, base9.Y);
        app.controller.actions.moveStitchEnd();
        click(base10.X, base10.Y);
        EXPECT_EQ(s.CommandHistory.back().Command, "SDMS>StackDieMoveStich=9:10");
        ASSERT_EQ(s.Stitches.size(), 2u);

        // Delete in stitch mode deletes the picked pad's stitch.
        click(base5.X, base5.Y);
        app.controller.KeyDown(46, 0);
        EXPECT_EQ(s.CommandHistory.back().Command, "SDDS>StackDeviceDeleteStitch=SD1");
        ASSERT_EQ(s.Stitches.size(), 1u);

        // SD1 stitched to pads 6 and 7; the pop-up's Delete Stitch on pad 7 logs SD1's line,
        // which removes both stitches of SD1 on replay, and so does the click.
        const DiePad base6 = named("6"), base7 = named("7");
        click(sd1.SDX, sd1.SDY);
        click(base6.X, base6.Y);
        click(base7.X, base7.Y);
        click(sd1.SDX, sd1.SDY);
        ASSERT_EQ(s.Stitches.size(), 3u);
        click(base7.X, base7.Y);
        app.controller.actions.deleteStitch();
        EXPECT_EQ(s.CommandHistory.back().Command, "SDDS>StackDeviceDeleteStitch=SD1");
        ASSERT_EQ(s.Stitches.size(), 1u);

        // Ctrl+1 and Ctrl+3 switch tabs.
        app.controller.KeyDown(49, 2);
        EXPECT_EQ(app.controller.sst1(), 0);
        app.controller.SetSST1(1);
        app.controller.SetSST0(0);
        app.controller.KeyDown(51, 2);
        EXPECT_EQ(app.controller.sst1(), 1);
        EXPECT_EQ(app.controller.sst0(), 1);

        app.controller.CommonCancel();

        s.ScriptRunning = true;
        ASSERT_TRUE(app.interpreter.ExecuteCommand("FSPA=" + out.filePath("Stitched.prj")));
        s.ScriptRunning = false;
        app.controller.ExitCommand(false);
    }
    const QByteArray prj = e2e::readBytes(out.filePath("Stitched.prj"));
    EXPECT_FALSE(prj.contains("SD_Stich=SD1,"));
    EXPECT_TRUE(prj.contains("SD_Stich=SD2,10"));
    e2e::expectReplaysToTheSameProjects(home.path(), out.path());
}
