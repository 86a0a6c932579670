/*
 * Checks the camera's arithmetic by itself, then the key and mouse handling that drives it. The
 * camera cases call single steps and compare heading, tilt and position with worked values. The
 * navigation cases send events to a Navigation object and read its scroll values, its camera and
 * the flags of the returned result. State carries over between calls on one object, so the order
 * of calls decides the expected numbers.
 */
#include "viewer/Navigation.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(ViewerCamera, StartValuesLookDownMinusZ)
{
    Camera c;
    // X is moved off first to show that the start puts it back. From x 0, z 5 and heading 1.56, a
    // point 100 ahead lies at 100 * cos(1.56) = 1.08 and 5 - 100 * sin(1.56) = -94.99.
    c.X = 7;
    c.SetStartValues();
    double x, y, z;
    c.lookAt(x, y, z);
    EXPECT_NEAR(x, 1.08, 0.01);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(z, -95, 0.01);
}

TEST(ViewerCamera, TurnSteps)
{
    Camera c;
    c.Yaw = 0;
    // A step is 10 * 3.142 / 180 = 0.17456, so 35 of them give 6.1094 and one more, 6.284, passes
    // the limit.
    for (int i = 0; i < 35; ++i)
        c.Turn_Camera_Left();
    EXPECT_NEAR(c.Yaw, 6.1094, 1e-3);
    c.Turn_Camera_Left();
    EXPECT_EQ(c.Yaw, 0) << "past 6.28 the heading starts again at 0";
    c.Yaw = 6.2f;
    c.Turn_Camera_Left();
    EXPECT_EQ(c.Yaw, 0) << "the overshoot is not carried over";
    c.Yaw = 0.1f;
    c.Turn_Camera_Right();
    EXPECT_EQ(c.Yaw, 6.28f);

    c.Yaw = 0.01f;
    c.MouseTurn_Camera_Right(2, -5); // a negative mouse step may leave the heading negative
    EXPECT_LT(c.Yaw, 0);
    c.Yaw = 1;
    // With a first argument of 0 the 99 is not used: the turn is one degree.
    c.MouseTurn_Camera_Right(0, 99);
    EXPECT_NEAR(c.Yaw, 1 - 3.142 / 180, 1e-6);
}

TEST(ViewerCamera, TiltAndWalkSteps)
{
    Camera c;
    c.Tilt_Camera_Up();
    c.Tilt_Camera_Up();
    c.Tilt_Camera_Down();
    EXPECT_EQ(c.Tilt, 10);
    c.MouseTilt_Camera_Up(2, 2.5f);
    EXPECT_EQ(c.Tilt, 12) << "halves go to the even neighbour";
    // Here too a first argument of 0 ignores the 99, and the tilt drops by a fixed 2.
    c.MouseTilt_Camera_Down(0, 99);
    EXPECT_EQ(c.Tilt, 10);
    c.Tilt = 32760;
    c.Tilt_Camera_Up();
    EXPECT_EQ(c.Tilt, 32767) << "held at the 16-bit limit";

    struct Case {
        int x, z;
        float yaw;
        int flag;
        bool forward;
        int wantX, wantZ;
    };
    // Positions are whole numbers: at heading 1.56 the x part of a step, about 0.01, rounds away
    // and only z changes.
    const Case cases[] = {
        {39, 0, 0, 0, true, 38, 0},  // would reach 40: the x step turns back
        {10, 0, 0, 0, true, 11, 0},
        {0, 5, 1.56f, 0, true, 0, 4}, // the start heading walks along -z
        {0, 5, 1.56f, 4, true, 0, 3}, // any flag: a double step
        {0, 5, 1.56f, 0, false, 0, 6},
    };
    for (const Case &k : cases) {
        Camera w;
        w.X = std::int16_t(k.x);
        w.Z = std::int16_t(k.z);
        w.Yaw = k.yaw;
        if (k.forward)
            w.Move_Camera_Forward(k.flag);
        else
            w.Move_Camera_Back(k.flag);
        EXPECT_EQ(w.X, k.wantX) << k.x << " " << k.yaw;
        EXPECT_EQ(w.Z, k.wantZ) << k.x << " " << k.yaw;
    }

    Camera t;
    t.Trans(2);
    t.Trans(0);
    t.Trans(7);
    EXPECT_EQ(t.Y, 1);
    EXPECT_EQ(t.X, -1);
}

TEST(ViewerNavigation, KeysWrapTheSceneBars)
{
    struct Case {
        int key, shift, pitch, yaw;
        int wantPitch, wantYaw;
    };
    // Pitch runs from -90 to 270 and yaw from -180 to 180; a value past an end is moved by 360. A
    // plain arrow steps 1 and Shift steps 10, so 175 + 10 = 185 becomes -175.
    const Case cases[] = {
        {Navigation::KeyLeft, 0, 90, 180, 90, -179},
        {Navigation::KeyRight, 0, 90, -180, 90, 179},
        {Navigation::KeyLeft, 1, 90, 175, 90, -175},
        {Navigation::KeyUp, 1, -85, 0, 265, 0},
        {Navigation::KeyUp, 0, -90, 0, 269, 0},
        {Navigation::KeyDown, 0, 270, 0, -89, 0},
        {Navigation::KeyLeft, 3, 90, 0, 90, 0}, // other modifier sums do nothing
    };
    for (const Case &c : cases) {
        Navigation n;
        n.ScrollPitch = c.pitch;
        n.ScrollYaw = c.yaw;
        n.keyDown(c.key, c.shift);
        EXPECT_EQ(n.ScrollPitch, c.wantPitch) << c.key << "/" << c.shift;
        EXPECT_EQ(n.ScrollYaw, c.wantYaw) << c.key << "/" << c.shift;
        EXPECT_EQ(n.PitchAngle, float(c.wantPitch));
    }

    Navigation n;
    EXPECT_TRUE(n.keyDown(Navigation::KeyEsc, 2).quit);
    EXPECT_TRUE(n.keyDown(Navigation::KeyHome, 0).reload);
    EXPECT_EQ(n.keyDown(Navigation::KeyLeft, 1).cursor, 1);
    n.keyDown(Navigation::KeyPadPlus, 1);
    EXPECT_EQ(n.cam.Z, 3) << "Shift with + walks a double step";
    n.keyDown(Navigation::KeyU, 4);
    n.keyDown(Navigation::KeyUp, 6);
    EXPECT_EQ(n.cam.Tilt, 10);
    EXPECT_EQ(n.cam.Y, 1);
}

TEST(ViewerNavigation, MouseDragsAndWheel)
{
    Navigation n;
    EXPECT_TRUE(n.mouseDown(2, 0, 50, 50).popup);
    n.mouseDown(1, 0, 100, 100);
    n.ScrollYaw = 180;
    n.mouseMove(1, 0, 90, 110); // left and down: yaw up by one, pitch up by one
    EXPECT_EQ(n.ScrollYaw, -179);
    EXPECT_EQ(n.ScrollPitch, 91);
    // The anchor follows the mouse, so the next move counts from 90: 30 to the left gives -179 +
    // 30 = -149.
    EXPECT_EQ(n.AnchorX, 90);

    n.mouseMove(1, 1, 60, 110); // Shift: the yaw follows the mouse
    EXPECT_EQ(n.ScrollYaw, -149);

    // Moving without a button repaints and counts, and moves nothing else.
    const Camera before = n.cam;
    EXPECT_TRUE(n.mouseMove(0, 0, 61, 111).repaint);
    EXPECT_EQ(n.cam.X, before.X);
    EXPECT_FALSE(n.MouseMoving);

    Navigation w;
    EXPECT_TRUE(w.wheel(120).repaint);
    // A new camera stands at z 5; one notch forward walks to 4, two back to 6.
    EXPECT_EQ(w.cam.Z, 4);
    w.wheel(-120);
    w.wheel(-120);
    EXPECT_EQ(w.cam.Z, 6);
    EXPECT_FALSE(w.wheel(0).repaint);

    Navigation look;
    EXPECT_EQ(look.doubleClick().cursor, 1);
    EXPECT_TRUE(look.MouseLook);
    look.mouseDown(1, 4, 0, 0);
    look.mouseMove(1, 4, 0, -5); // Alt walks on every move in mouse-look mode
    EXPECT_EQ(look.cam.Z, 3);
}
