#include "dieview/DieFixture.h"

#include "core/ScopedValue.h"
#include "dieview/Navigation.h"
#include "dieview/ui/DieViewWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testdie;

namespace {

struct WidgetFixture : ::testing::Test {
    Env env;
    std::unique_ptr<DieViewWidget> view;

    void SetUp() override
    {
        makeSampleDesign(env.state);
        view = std::make_unique<DieViewWidget>(env.state, env.prompter, env.view);
        view->resize(kViewW, kViewH);
        view->show();
        QApplication::processEvents();
        // The fixture's placement (the resize lays the view out).
        env.state.DieView.PicLeft = kPicLeft;
        env.state.DieView.PicTop = kPicTop;
        view->drawBackgroundLayer();
        view->ensureBackground();
    }
    QStringList logged() const { return env.logged(); }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }
    void wheel(QPointF at, int delta)
    {
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &e);
    }
};

} // namespace

TEST_F(WidgetFixture, PaintsTheLayersAndTheForeground)
{
    const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(kViewW, kViewH));
    EXPECT_EQ(QColor(img.pixel(5000 / 15 + 100, 5000 / 15 + 100)), QColor(0x30, 0x30, 0x30)); // picture
    EXPECT_EQ(QColor(img.pixel(5000 / 15 + 100, 93)), QColor(0xA0, 0xA0, 0xA0));           // ring
    EXPECT_EQ(QColor(img.pixel(480 / 15 + 100, 1880 / 15 + 100)), QColor(255, 0, 0));        // power pad
}

TEST_F(WidgetFixture, WheelCentresZoomsAndRebuildsTheLayer)
{
    const int builds = view->renderer().backgroundBuilds();
    const QPointF at(400, 300);
    wheel(at, 120);
    EXPECT_FLOAT_EQ(env.state.Zoom, 2);
    ASSERT_EQ(logged().size(), 2);
    EXPECT_TRUE(logged()[0].startsWith("PAN>Pan=(") && logged()[0].endsWith(")"));
    EXPECT_EQ(logged()[1], "ZI>ZoomIn");
    EXPECT_EQ(view->renderer().backgroundBuilds(), builds); // at the next paint
    view->grab();
    EXPECT_EQ(view->renderer().backgroundBuilds(), builds + 1);
    // The point that was under the mouse is at the view centre.
    wheel(QPointF(500, 400), -120);
    EXPECT_FLOAT_EQ(env.state.Zoom, 1);
    EXPECT_EQ(logged().last(), "ZO>ZoomOut");
}

TEST_F(WidgetFixture, MiddleButtonCentresWithoutZoom)
{
    mouse(QEvent::MouseMove, Qt::NoButton, QPointF(300, 200));
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton, QPointF(300, 200));
    EXPECT_FLOAT_EQ(env.state.Zoom, 1);
    EXPECT_NEAR(env.state.DieView.PicLeft, kPicLeft + (500 - 300) * 15, 1);
    ASSERT_EQ(logged().size(), 1);
    EXPECT_FALSE(logged()[0].endsWith(")"));
}

TEST_F(WidgetFixture, ZoomWindowDragAndStatusReadout)
{
    QString x, y;
    QObject::connect(view.get(), &DieViewWidget::statusChanged, [&](const QString &a, const QString &b) {
        x = a;
        y = b;
    });
    env.state.DieView.ZoomWindowPressed = true;
    NavTBclk(view->services(), "ZoomWindow");
    ASSERT_EQ(env.state.NavMode, "0");
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(200, 200));
    mouse(QEvent::MouseMove, Qt::LeftButton, QPointF(600, 500));
    EXPECT_EQ(env.state.NavMode, "2");
    // The band is drawn while dragging.
    const QImage img = view->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(400, 200)), QColor(Qt::white));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(600, 500));
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged()[0].startsWith("ZW>ZoomWindow=("));
    EXPECT_NEAR(env.state.Zoom, std::min(1000.0 / 400, 800.0 / 300), 1e-4);
    // The status bar reads the point under the mouse in user units.
    mouse(QEvent::MouseMove, Qt::NoButton, QPointF(500, 400));
    EXPECT_TRUE(x.startsWith("X= "));
    EXPECT_TRUE(y.startsWith("Y= "));
}

TEST_F(WidgetFixture, APanKeepsTheLayer)
{
    const int builds = view->renderer().backgroundBuilds();
    NavTBclk(view->services(), "PanRight");
    NavTBclk(view->services(), "PanUp");
    const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(view->renderer().backgroundBuilds(), builds);
    EXPECT_EQ(view->renderer().lateRenders(), 0);
    // The ring band moved with the picture: a quarter view left and down.
    EXPECT_EQ(QColor(img.pixel(5000 / 15 + 100 - 250, 93 + 200)), QColor(0xA0, 0xA0, 0xA0));
}

TEST_F(WidgetFixture, OverviewShowsTheFrameAndMovesTheView)
{
    OverviewWidget *ov = view->overview();
    ov->resize(200, ov->heightForWidth(200));
    ov->show();
    QApplication::processEvents();
    NavTBclk(view->services(), "ZoomAll");
    NavTBclk(view->services(), "ZIn");
    const DieViewState &v = env.state.DieView;
    EXPECT_NEAR(v.FrameRight - v.FrameLeft, 100, 0.5);
    const QImage img = ov->grab().toImage();
    bool red = false;
    for (int x = int(v.FrameLeft) - 1; x <= int(v.FrameLeft) + 1; ++x)
        red = red || QColor(img.pixel(x, 80)) == QColor(Qt::red);
    EXPECT_TRUE(red);
    // A press right of the frame's centre moves the view to the right part of the die.
    const float left = v.PicLeft;
    const QPointF at(150, 80);
    QMouseEvent press(QEvent::MouseButtonPress, at, ov->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ov, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, ov->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(ov, &release);
    EXPECT_LT(v.PicLeft, left);
    EXPECT_EQ(v.OverviewDrag[0], 0);
    // The wheel over the overview zooms about the point there.
    const float zoom = env.state.Zoom;
    QWheelEvent wheel(at, ov->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(ov, &wheel);
    EXPECT_FLOAT_EQ(env.state.Zoom, zoom * 2);
    EXPECT_FALSE(env.state.MouseOverDie);
}

#include "mainwin/MainController.h"
#include "mainwin/ui/DieViewWiring.h"

// The navigation toggle buttons of the main window follow the view when the view releases
// them: a right click cancels an armed zoom window or pan, and the measure tool takes one
// zoom window at a time.
TEST_F(WidgetFixture, ReleasedNavigationButtonsReachTheWindow)
{
    MainController main(env.state, env.prompter);
    wireDieView(main, *view);
    const struct {
        const char *editMode;
        bool rightClick;
        bool pressedAfter;
    } cases[] = {{"", true, false}, {"Measure", false, false}, {"", false, true}};
    for (const auto &c : cases) {
        env.state.EditMode = QString::fromLatin1(c.editMode);
        main.actions.zoomWindow();
        ASSERT_TRUE(main.bars.NavTB.button(7).value);
        ASSERT_EQ(env.state.NavMode, "0");
        if (c.rightClick) {
            mouse(QEvent::MouseButtonPress, Qt::RightButton, QPointF(300, 300));
            mouse(QEvent::MouseButtonRelease, Qt::RightButton, QPointF(300, 300));
        } else {
            mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(300, 300));
            mouse(QEvent::MouseMove, Qt::LeftButton, QPointF(400, 380));
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(400, 380));
        }
        EXPECT_EQ(main.bars.NavTB.button(7).value, c.pressedAfter) << c.editMode << c.rightClick;
        EXPECT_EQ(env.state.DieView.ZoomWindowPressed, c.pressedAfter) << c.editMode << c.rightClick;
        EXPECT_EQ(env.state.NavMode.isEmpty(), !c.pressedAfter) << c.editMode << c.rightClick;
        main.actions.navClick("ZoomAll");
    }
}

// Redrawing all pads over the view shows rectangles filled (yellow once renumbered by hand)
// until the next full redraw.
TEST_F(WidgetFixture, AllPadsDrawnOverTheViewUntilTheNextRedraw)
{
    MainController main(env.state, env.prompter);
    wireDieView(main, *view);
    env.state.ColorCode = false;
    env.state.DieView.Tab = 0;
    env.state.EditMode = "RenumberManual";
    env.state.DieView.RenumberedFlags = {1, 0, 0, 0, 0, 0};
    auto at = [](float x, float y) { return QPoint(int(x / 15 + 100), int(y / 15 + 100)); };
    auto colours = [&] {
        const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return std::pair{QColor(img.pixel(at(480, 2120))), QColor(img.pixel(at(5880, 720)))};
    };
    view->drawDieData();
    EXPECT_EQ(colours(), std::pair(QColor(0x30, 0x30, 0x30), QColor(0x30, 0x30, 0x30)));
    main.actions.drawAllDiePads();
    EXPECT_EQ(colours(), std::pair(QColor(Qt::yellow), QColor(Qt::white)));
    view->drawDieData();
    EXPECT_EQ(colours(), std::pair(QColor(0x30, 0x30, 0x30), QColor(0x30, 0x30, 0x30)));
}

#include "commands/CommandInterpreter.h"

// A zoom or pan command cancels an armed zoom window, and the window's button shows it.
TEST_F(WidgetFixture, NavigationCommandsReleaseTheToggleButtons)
{
    MainController main(env.state, env.prompter);
    wireDieView(main, *view);
    CommandInterpreter ci(env.state, env.prompter, env.view);
    registerAllExecutors(ci.registry());
    ci.context().provide<MainController>(&main);
    for (const char *line : {"ZI>ZoomIn", "PL>PanLeft", "ZA>ZoomAll"}) {
        main.actions.zoomWindow();
        ASSERT_TRUE(main.bars.NavTB.button(7).value);
        ASSERT_TRUE(ci.ExecuteCommand(line)) << line;
        EXPECT_EQ(logged().last(), line);
        EXPECT_FALSE(main.bars.NavTB.button(7).value) << line;
        EXPECT_TRUE(env.state.NavMode.isEmpty()) << line;
    }
}

// On the wire-bond tab the overview shows the view's layers as the view shows them: the
// die picture over the background, not a bare black layer.
TEST_F(WidgetFixture, OverviewOnTheWireBondTabShowsTheDiePicture)
{
    ASSERT_EQ(env.state.DieView.Tab, 1);
    OverviewWidget *ov = view->overview();
    ov->resize(200, ov->heightForWidth(200));
    ov->show();
    QApplication::processEvents();
    ScaleWorld(env.state, QString());
    const QImage img = ov->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double f = 200.0 / kViewW;
    EXPECT_EQ(QColor(img.pixel(int(500 * f), int(400 * f))), QColor(0x30, 0x30, 0x30));
    EXPECT_EQ(QColor(img.pixel(int(30 * f), int(400 * f))), QColor(Qt::black)); // beside the picture
}

// A pan drag shows the last frame moved along, drawing only what comes into view, and what it
// shows is what a whole redraw at that place shows (but for a stray pixel of a slanted line
// whose rounding the place changes, and the drag's own rubber band line); the frame after the
// drag is a whole redraw, pixel for pixel.
TEST_F(WidgetFixture, APanDragMovesTheLastFrameAndEndsOnAWholeRedraw)
{
    env.state.DieView.PanPressed = true;
    NavTBclk(view->services(), "Pan");
    ASSERT_EQ(env.state.NavMode, "00");
    const QPoint start(500, 400);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    const auto wholeAt = [&](QPoint by) {
        QImage whole(view->size(), QImage::Format_RGB32);
        DieViewState &v = env.state.DieView;
        ScopedValue<float> left(v.PicLeft, v.PicLeft + float(by.x() * 15));
        ScopedValue<float> top(v.PicTop, v.PicTop + float(by.y() * 15));
        QPainter p(&whole);
        view->renderer().paint(p, whole.size());
        return whole;
    };
    struct Step {
        QPoint at;
        qint64 drawn; // pixels drawn anew since the drag began
    };
    const Step steps[] = {
        {{530, 390}, 30 * kViewH + 10 * kViewW - 30 * 10}, // the strips that came into view
        {{530, 390}, 30 * kViewH + 10 * kViewW - 30 * 10}, // no move, nothing drawn
        {{500, 400}, 30 * kViewH + 10 * kViewW - 30 * 10}, // back: all from the kept frame
        {{420, 300}, -1},
        {{1700, 1500}, -1}, // beyond the view: all of it drawn
        {{505, 395}, -1},
    };
    for (const Step &step : steps) {
        mouse(QEvent::MouseMove, Qt::LeftButton, step.at);
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = wholeAt(step.at - start);
        const QRect band = QRect(start, step.at).normalized().adjusted(-2, -2, 2, 2);
        int differ = 0;
        for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x)
                differ += !band.contains(x, y) && shown.pixel(x, y) != whole.pixel(x, y);
        EXPECT_LT(differ, 100) << step.at.x() << "," << step.at.y();
        if (step.drawn >= 0)
            EXPECT_EQ(view->renderer().stripPixels(), step.drawn);
    }
    EXPECT_EQ(env.state.DieView.PicLeft, kPicLeft) << "the view moves when the drag ends";

    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(505, 395));
    EXPECT_EQ(env.state.NavMode, "00");
    EXPECT_EQ(logged().last(), "PAN>Pan=(7.500:7.500");
    const QImage after = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, wholeAt(QPoint(0, 0)));
}

// The ring drawing stores the scales it takes from the outline and the die size. A request for
// the layer stores them at once; the paint that draws it, whenever the window system lets it
// come, and a new view size change nothing: a session's design does not depend on when its
// view was painted.
TEST_F(WidgetFixture, TheRingScalesAreStoredByTheRequestNotByAPaint)
{
    ProgramState &s = env.state;
    ASSERT_EQ(s.DieView.Tab, 1);
    s.DieWidth = QStringLiteral("585"); // half the width: twice the scale across
    view->drawBackgroundLayer();
    EXPECT_FLOAT_EQ(s.ScaleX, 20);
    EXPECT_FLOAT_EQ(s.ScaleY, 10);

    // The outline goes, with a redraw of the pads only, and a layer asked for earlier is painted
    // late; then the view gets a new size and paints again.
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    view->drawDieData();
    const int builds = view->renderer().backgroundBuilds();
    view->grab();
    view->resize(kViewW - 40, kViewH - 30);
    QApplication::processEvents();
    view->grab();
    EXPECT_GT(view->renderer().backgroundBuilds(), builds);
    EXPECT_FLOAT_EQ(s.ScaleX, 20);
    EXPECT_FLOAT_EQ(s.ScaleY, 10);

    // The next request stores what the outline gives now: no scale.
    view->drawBackgroundLayer();
    EXPECT_FLOAT_EQ(s.ScaleX, 0);
    EXPECT_FLOAT_EQ(s.ScaleY, 0);
}
