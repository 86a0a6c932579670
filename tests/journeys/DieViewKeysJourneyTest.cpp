// The die view's keys as the person uses them: Esc deselects a split-ring gap picked by the
// mouse, any key ends the overview's drag, releasing Shift draws the view again, and the
// zoom keys zoom.

#include "support/JourneyDriver.h"

#include "core/ProgramState.h"
#include "mainwin/ui/MainWindow.h"

#include <QApplication>
#include <QTest>

#include <cmath>

namespace tess::test {
namespace {

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class DieViewKeysJourney : public Journey {
protected:
    QWidget *view() { return d.mainWindow().dieView(); }
    QString lastLine() { return d.runLog().value(d.runLog().size() - 1); }
    void mainKey(int key)
    {
        QWidget *focus = d.mainWindow().focusWidget();
        d.key(focus ? focus : view(), key);
    }
    // The pixel of the die view at a picture point.
    QPoint pixelOf(float x, float y)
    {
        const ProgramState &s = d.state();
        const int tpp = d.mainWindow().twipsPerPixel();
        return {int(std::lround((s.Zoom * x + s.DieView.PicLeft) / tpp)),
                int(std::lround((s.Zoom * y + s.DieView.PicTop) / tpp))};
    }
    QColor colourAt(QPoint pixel)
    {
        return QColor(d.screenshot(view(), QStringLiteral("view")).pixel(pixel));
    }
    // The sample on the die tab, the keyboard given to the die view by a click into it.
    void startOnTheDieView()
    {
        d.start();
        d.clickTab(nullptr, QStringLiteral("Die"));
        d.mouseMove(d.userPixel(0, 0));
        d.mouseClick(d.userPixel(0, 0));
        ASSERT_EQ(QApplication::focusWidget(), view());
    }
};

// A gap cut into a ring tier with the Split Ring Editor is drawn yellow while it is selected, by
// its adding or by the mouse in the die view; Esc deselects it and the view shows it as a plain
// gap again at once.
TEST_F(DieViewKeysJourney, EscDeselectsThePickedSplitGap)
{
    d.start();
    for (const char *line : {"FOTA=1 Yes", "FOTT=1 Ground", "FOTST=1 Ring", "FOTSH=1 Flat", "FOTD=1 300",
                             "FOPW=1 60", "FOPH=1 200"})
        d.command(QLatin1String(line));
    d.menu({"Add-ons", "Advanced Tools", "Split Ring Editor"});
    QWidget *editor = d.window(QStringLiteral("Split Ring Editor"));
    d.moveWindow(editor);
    EXPECT_TRUE(d.checked(editor, "Tir0"));
    EXPECT_TRUE(d.checked(editor, "Top"));
    d.type(editor, "SRGap", "400", Qt::Key_Tab);
    d.click(editor, "Add");
    ASSERT_EQ(d.items(editor, "SplitLst").size(), 1);
    ASSERT_EQ(d.state().SplitRings.size(), 1u);
    d.menu({"View", "Zoom All"});

    // The gap just added is the selected one, drawn yellow; the mouse picks it again after Esc.
    const RingSplit &gap = d.state().SplitRings.front();
    const QPoint at = pixelOf((gap.BoxX1 + gap.BoxX2) / 2, (gap.BoxY1 + gap.BoxY2) / 2);
    EXPECT_EQ(colourAt(at), QColor(Qt::yellow));
    mainKey(Qt::Key_Escape);
    EXPECT_EQ(lastLine(), QStringLiteral("CANCEL>Cancel"));
    EXPECT_FALSE(d.state().SplitRings.front().Sel);
    EXPECT_EQ(colourAt(at), QColor(Qt::black));

    d.mouseMove(at);
    EXPECT_TRUE(d.state().SplitRings.front().Sel);
    EXPECT_EQ(colourAt(at), QColor(Qt::yellow));
    d.screenshot(&d.mainWindow(), "picked");
    mainKey(Qt::Key_Escape);
    EXPECT_FALSE(d.state().SplitRings.front().Sel);
    EXPECT_EQ(colourAt(at), QColor(Qt::black));
    d.finishAndReplay();
}

// With Click and Drag on, a click in the overview makes the view follow the mouse over it; a key
// ends that, and the mouse then moves over the overview without moving the view.
TEST_F(DieViewKeysJourney, KeyEndsTheOverviewDrag)
{
    d.start();
    d.clickTab(nullptr, QStringLiteral("Die"));
    d.menu({"View", "Zoom In"});
    d.menu({"View", "Zoom In"});
    d.menu({"Options", "Click and Drag"});
    EXPECT_TRUE(d.state().ClickDrag);
    QWidget *overview = d.mainWindow().findChild<QWidget *>(QStringLiteral("WorldX"));
    ASSERT_TRUE(overview && overview->isVisible());
    const QPoint a(overview->width() / 3, overview->height() / 3);
    const QPoint b(overview->width() * 2 / 3, overview->height() / 2), c(overview->width() / 2, overview->height() * 2 / 3);

    d.mousePress(overview, a);
    d.mouseRelease(overview, a);
    const QPointF first(d.state().DieView.PicLeft, d.state().DieView.PicTop);
    d.mouseMove(overview, b);
    const QPointF followed(d.state().DieView.PicLeft, d.state().DieView.PicTop);
    EXPECT_NE(followed, first);

    mainKey(Qt::Key_Control);
    d.mouseMove(overview, c);
    EXPECT_EQ(QPointF(d.state().DieView.PicLeft, d.state().DieView.PicTop), followed);
    d.screenshot(&d.mainWindow(), "stayed");
    d.finishAndReplay();
}

// Shift pressed and released over the die view draws the view once more.
TEST_F(DieViewKeysJourney, ReleasingShiftDrawsTheView)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheDieView());
    PaintCount count(view());
    // What was asked to be drawn before the key is drawn first: only the key's drawing counts.
    QCoreApplication::sendPostedEvents();
    d.settle();
    count.paints = 0;
    d.key(view(), Qt::Key_Shift);
    (void)JourneyDriver::eventually([&count] { return count.paints >= 1; });
    EXPECT_GE(count.paints, 1);
    d.screenshot(&d.mainWindow(), "drawn");
    d.finishAndReplay();
}

// "=" alone, the key that carries "+" on a main keyboard, zooms in as keypad "+" does; "-"
// and keypad "-" zoom out. Each zoom is logged and replays.
TEST_F(DieViewKeysJourney, ZoomKeysOfTheMainKeyboardAndTheKeypad)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheDieView());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool in;
        const char *name;
    } keys[] = {{Qt::Key_Equal, {}, true, "="},
                {Qt::Key_Plus, Qt::KeypadModifier, true, "keypad +"},
                {Qt::Key_Minus, {}, false, "-"},
                {Qt::Key_Minus, Qt::KeypadModifier, false, "keypad -"}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        const float before = d.state().Zoom;
        d.key(view(), k.key, k.modifiers);
        d.waitFor(QStringLiteral("the zoom to change"), [&] { return d.state().Zoom != before; },
                  [&] { return QStringLiteral("zoom %1").arg(d.state().Zoom); });
        EXPECT_EQ(d.state().Zoom > before, k.in);
        EXPECT_EQ(lastLine(), k.in ? QStringLiteral("ZI>ZoomIn") : QStringLiteral("ZO>ZoomOut"));
    }
    d.screenshot(&d.mainWindow(), "zoomed");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
