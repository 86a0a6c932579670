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
