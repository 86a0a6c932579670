// The viewer's main window as a person drives it: keys, the mouse and the wheel on the 3D view,
// the pop-up menu, and Esc, which ends the program.
#include "support/ViewerJourney.h"

#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace tess::test {
namespace {

int bar(JourneyDriver &d, QWidget *window, const QString &name)
{
    auto *b = qobject_cast<QScrollBar *>(d.find(window, name));
    return b ? b->value() : -9999;
}

TEST_F(ViewerJourney, KeysMouseAndWheelMoveTheViewHomeReturnsAndEscEnds)
{
    vantrel::ViewerWindow &w = startViewer({sampleKld()});
    vantrel::Navigation &nav = viewer().viewer.nav;
    EXPECT_TRUE(w.windowTitle().startsWith("Vantrel - ")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith(" - Chip328.kld")) << w.windowTitle().toStdString();
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 0);
    EXPECT_EQ(bar(d, &w, "ScrollPitch"), 90);
    const QImage start = scene();

    // The arrows turn and tip the scene: the bars show it; back again, the picture is the same.
    d.key(&view(), Qt::Key_Left);
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 1);
    d.key(&view(), Qt::Key_Up);
    EXPECT_EQ(bar(d, &w, "ScrollPitch"), 89);
    EXPECT_NE(scene(), start);
    d.key(&view(), Qt::Key_Right);
    d.key(&view(), Qt::Key_Down);
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 0);
    EXPECT_EQ(bar(d, &w, "ScrollPitch"), 90);
    EXPECT_EQ(scene(), start);
    d.key(&view(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 10) << "Shift turns by ten";

    // Ctrl turns and tilts the camera, Alt walks; the bars stay.
    d.key(&view(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(nav.cam.Yaw, 1.56 + 3.142 / 18, 1e-4);
    d.key(&view(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(nav.cam.Tilt, 10);
    d.key(&view(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(nav.cam.Z, 4) << "a step toward the die";
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 10);
    EXPECT_NE(scene(), start);

    // Home: the file read again, camera and scene at their start values, the same picture.
    d.key(&view(), Qt::Key_Home);
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 0);
    EXPECT_EQ(nav.cam.Z, 5);
    EXPECT_EQ(nav.cam.Tilt, 0);
    EXPECT_FLOAT_EQ(nav.cam.Yaw, 1.56f);
    EXPECT_EQ(scene(), start);

    // The wheel walks: away from the person forward, toward back.
    const QPoint centre = view().rect().center();
    d.wheel(&view(), centre, 120);
    EXPECT_EQ(nav.cam.Z, 4);
    const QImage nearer = scene();
    EXPECT_NE(nearer, start);
    d.wheel(&view(), centre, -120);
    EXPECT_EQ(nav.cam.Z, 5);
    EXPECT_EQ(scene(), start);

    // A plain drag turns the scene a degree a move, a Ctrl drag turns the camera by the
    // distance, an Alt drag walks every fourth move.
    d.drag(&view(), centre, centre - QPoint(50, 0));
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 5);
    d.drag(&view(), centre, centre + QPoint(0, 40));
    EXPECT_EQ(bar(d, &w, "ScrollPitch"), 95);
    const float yaw = nav.cam.Yaw;
    d.drag(&view(), centre, centre - QPoint(50, 0), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_NEAR(nav.cam.Yaw, yaw + 50 * 3.142 / 180, 1e-3);
    d.drag(&view(), centre, centre - QPoint(0, 80), Qt::LeftButton, Qt::AltModifier, 8);
    EXPECT_LT(nav.cam.Z, 5) << "walked forward";
    EXPECT_NE(scene(), start);

    // The corner box resets the view as Home does.
    d.click(&w, "Dummy");
    EXPECT_EQ(bar(d, &w, "ScrollYaw"), 0);
    EXPECT_EQ(nav.cam.Z, 5);
    EXPECT_EQ(scene(), start);

    // The right click's menu, and a white background.
    EXPECT_EQ(d.popupItems(&view(), centre),
              (QStringList{"Load KLD File", "Save Picture", "Printer Setup", "Print Picture", "Background",
                           "Wire Bond Setup", "Wire List", "Help"}));
    d.popupMenu(&view(), centre, {"Background", "White"});
    const QImage white = scene();
    EXPECT_EQ(white.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_NE(white, start);
    d.screenshot(&w, "white");
    d.popupMenu(&view(), centre, {"Background", "Black"});
    EXPECT_EQ(scene(), start);
    d.screenshot(&w, "end");

    // Esc ends the program: its event loop returns.
    QTimer::singleShot(0, &view(), [this] { QTest::keyClick(&view(), Qt::Key_Escape); });
    QTimer::singleShot(10000, [] { QApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0) << "Esc ended the viewer";
}

// The wire list: the lines marked are the wires drawn; Esc closes it and every wire is back.
TEST_F(ViewerJourney, WireListChoosesTheWiresTheSceneDraws)
{
    vantrel::ViewerWindow &w = startViewer({sampleKld()});
    const QImage all = scene();
    const QPoint centre = view().rect().center();
    d.popupMenu(&view(), centre, {"Wire List"});
    QWidget *list = d.window("Wire List");
    const QStringList lines = d.items(list);
    EXPECT_EQ(lines.size(), 328);
    EXPECT_TRUE(d.checkedItems(list).isEmpty());
    for (const char *tier : {"Tier1", "Tier2", "Tier3", "Tier4", "Clear"})
        EXPECT_TRUE(d.enabled(list, tier)) << tier;
    // No stitch wires, and no pad-type list beside the file.
    for (const char *group : {"Stitch", "Power", "Ground", "Signal"})
        EXPECT_FALSE(d.enabled(list, group)) << group;
    const QImage none = scene();
    EXPECT_NE(none, all) << "right after opening no line is marked, so no wire is drawn";

    QStringList tier1;
    for (const vantrel::WireListEntry &e : viewer().viewer.model.WireList)
        if (e.TierLabel == "1")
            tier1 << e.PadName;
    ASSERT_EQ(tier1.size(), 92);
    d.click(list, "Tier1");
    EXPECT_EQ(d.checkedItems(list), tier1);
    const QImage ground = scene();
    EXPECT_NE(ground, none);
    EXPECT_NE(ground, all);

    // One more line by its check box, then that line alone.
    const QString extra = lines.last();
    ASSERT_FALSE(tier1.contains(extra));
    d.checkItem(list, extra);
    EXPECT_EQ(d.checkedItems(list), tier1 + QStringList{extra});
    EXPECT_NE(scene(), ground) << "the scene follows the mark at once";
    d.click(list, "Clear");
    EXPECT_TRUE(d.checkedItems(list).isEmpty());
    EXPECT_EQ(scene(), none);
    d.checkItem(list, extra);
    const QImage one = scene();
    EXPECT_NE(one, none);
    // A click on the line's name makes it the current line, and Space unmarks it: the scene
    // follows without a click on the box.
    d.clickItem(list, extra);
    EXPECT_EQ(d.checkedItems(list), QStringList{extra}) << "a click beside the box leaves the mark";
    d.key(d.find(list, "PL"), Qt::Key_Space);
    EXPECT_TRUE(d.checkedItems(list).isEmpty());
    EXPECT_EQ(scene(), none);
    d.key(d.find(list, "PL"), Qt::Key_Space);
    EXPECT_EQ(d.checkedItems(list), QStringList{extra});
    EXPECT_EQ(scene(), one);
    d.screenshot(list, "one-wire-list");
    d.screenshot(&w, "one-wire");

    d.key(list, Qt::Key_Escape);
    EXPECT_FALSE(d.isShown("Wire List"));
    EXPECT_EQ(scene(), all) << "closing the list shows every wire again";
}

} // namespace
} // namespace tess::test
