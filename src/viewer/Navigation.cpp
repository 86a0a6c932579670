/*
 * Turns keys, mouse moves and the wheel into two kinds of view change: the pitch and yaw angles
 * kept by Navigation, and the position, heading and tilt kept by Camera. Each input handler
 * updates this state and returns a NavEffect that tells the caller what to do, such as repaint,
 * change the cursor or open a popup. mouseDown records where a drag starts, and mouseMove works
 * from the previous position, so the press has to come first. The MouseLook mode, toggled by a
 * double click, changes how drags are read and how often they act.
 */
#include "viewer/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// Whole units, halves to the even neighbour; held to the 16-bit range rather than wrapping.
std::int16_t toUnits(double v)
{
    // Clamped before the cast, because converting an out-of-range double to a 16-bit integer is
    // undefined. 40000 becomes 32767.
    const double r = std::nearbyint(v);
    return std::int16_t(std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

// Degrees to radians with the constant the heading has always used.
double degrees(double d) { return d / 180.0 * 3.142; }

// Just below a full turn. Passing it restarts at 0 and drops the remainder: from 0, 36 turns of 10
// degrees add up to about 6.284, so the last one lands on 0.
const float TurnLimit = 6.28f;

} // namespace

void Camera::Turn_Camera_Left()
{
    Yaw = float(double(Yaw) + degrees(10));
    if (Yaw > TurnLimit)
        Yaw = 0;
}

// Going below 0 jumps to the limit, whatever the remainder: from 0 one step gives 6.28.
void Camera::Turn_Camera_Right()
{
    Yaw = float(double(Yaw) - degrees(10));
    if (Yaw < 0)
        Yaw = TurnLimit;
}

void Camera::MouseTurn_Camera_Left(int flag, float mouseDX)
{
    Yaw = float(double(Yaw) + degrees(flag ? double(mouseDX) : 1.0));
    if (Yaw > TurnLimit)
        Yaw = 0;
}

// With a flag the distance is added, not subtracted: mouseMove measures previous minus current, so
// a move to the right is already negative.
void Camera::MouseTurn_Camera_Right(int flag, float mouseDX)
{
    Yaw = float(double(Yaw) + (flag ? degrees(double(mouseDX)) : -degrees(1)));
    if (Yaw > TurnLimit)
        Yaw = 0;
}

void Camera::MoveCamera(double step)
{
    const double dx = std::cos(double(Yaw)) * step;
    const double dz = -step * std::sin(double(Yaw));
    // A step that would reach 40 or -40 is taken backwards in X. With Yaw 0, X 39 and a step of 2
    // the target is 41, so X becomes 37. Z moves in either case.
    const double x = X + dx;
    X = toUnits(x >= 40 || x <= -40 ? X - dx : x);
    Z = toUnits(Z + dz);
}

// Any nonzero flag doubles the step, so callers can pass their modifier value straight in.
void Camera::Move_Camera_Forward(int flag) { MoveCamera(flag ? 2 * Step : Step); }
void Camera::Move_Camera_Back(int flag) { MoveCamera(flag ? -2 * Step : -Step); }
void Camera::Tilt_Camera_Up() { Tilt = toUnits(Tilt + 10); }
void Camera::Tilt_Camera_Down() { Tilt = toUnits(Tilt - 10); }

void Camera::MouseTilt_Camera_Up(int flag, float mouseDY)
{
    // The sign of mouseDY carries the direction, which is why the up and down versions add it
    // alike; they differ in the fixed step of 2 used without a flag.
    Tilt = flag ? toUnits(float(Tilt) + mouseDY) : toUnits(Tilt + 2);
}

void Camera::MouseTilt_Camera_Down(int flag, float mouseDY)
{
    Tilt = flag ? toUnits(float(Tilt) + mouseDY) : toUnits(Tilt - 2);
}

void Camera::Trans(int index)
{
    switch (index) {
    case 0: X = toUnits(X - 1); break;
    case 1: X = toUnits(X + 1); break;
    case 2: Y = toUnits(Y + 1); break;
    case 3: Y = toUnits(Y - 1); break;
    default: break;
    }
}

// Gives a point 100 units ahead, using the same cosine and negative sine as MoveCamera, so that
// walking forward heads for it. Tilt shifts the point's height and is not an angle.
void Camera::lookAt(double &x, double &y, double &z) const
{
    x = X + 100 * std::cos(double(Yaw));
    y = double(Y) + Tilt;
    z = Z - 100 * std::sin(double(Yaw));
}

// Sets the bar values and the angles together, as they must agree. MouseLook and the mouse
// counters are left as they are.
void Navigation::reset()
{
    cam.SetStartValues();
    ScrollPitch = 90;
    ScrollYaw = 0;
    PitchAngle = 90;
    YawAngle = 0;
}

NavEffect Navigation::PitchBarChanged(int value)
{
    ScrollPitch = std::clamp(value, PitchMin, PitchMax);
    PitchAngle = float(ScrollPitch);
    // While mouseMove is running no repaint is requested here, as it reports one itself at the
    // end.
    return {.repaint = !MouseMoving};
}

NavEffect Navigation::YawBarChanged(int value)
{
    ScrollYaw = std::clamp(value, YawMin, YawMax);
    YawAngle = float(ScrollYaw);
    return {.repaint = !MouseMoving};
}

// The modifier value is compared as a whole, so an arrow key with an unlisted combination such as
// 3 does nothing and asks for no repaint.
NavEffect Navigation::keyDown(int key, int shift)
{
    NavEffect e;
    if (shift == 1 && !MouseLook)
        e.cursor = 1;
    // Keeps a cursor change already noted in e while adding the repaint.
    auto done = [&] {
        e.repaint = true;
        return e;
    };
    switch (key) {
    case KeyEsc:
        e.quit = true;
        return e;
    case KeyHome:
        e.reload = true;
        return e;
    case KeyLeft:
        // Yaw wraps by 360 and the two ends, -180 and 180, are the same heading, so a single step
        // from 180 goes to -179. A step of ten from 175 gives 185, which becomes -175.
        if (shift == 0)
            YawBarChanged(ScrollYaw == 180 ? -179 : ScrollYaw + 1);
        else if (shift == 1)
            YawBarChanged(ScrollYaw + 10 > 180 ? ScrollYaw + 10 - 360 : ScrollYaw + 10);
        else if (shift == 2)
            cam.Turn_Camera_Left();
        else if (shift == 6)
            cam.Trans(0);
        else
            return e;
        return done();
    case KeyRight:
        if (shift == 0)
            YawBarChanged(ScrollYaw == -180 ? 179 : ScrollYaw - 1);
        else if (shift == 1)
            YawBarChanged(ScrollYaw - 10 < -180 ? ScrollYaw - 10 + 360 : ScrollYaw - 10);
        else if (shift == 2)
            cam.Turn_Camera_Right();
        else if (shift == 6)
            cam.Trans(1);
        else
            return e;
        return done();
    case KeyUp:
        // Pitch wraps in the same way between -90 and 270: one step down from -90 is 269.
        if (shift == 0)
            PitchBarChanged(ScrollPitch == -90 ? 269 : ScrollPitch - 1);
        else if (shift == 1)
            PitchBarChanged(ScrollPitch - 10 < -90 ? ScrollPitch - 10 + 360 : ScrollPitch - 10);
        else if (shift == 2)
            cam.Tilt_Camera_Up();
        else if (shift == 4)
            cam.Move_Camera_Forward(0);
        else if (shift == 6)
            cam.Trans(2);
        else
            return e;
        return done();
    case KeyDown:
        if (shift == 0)
            PitchBarChanged(ScrollPitch == 270 ? -89 : ScrollPitch + 1);
        else if (shift == 1)
            PitchBarChanged(ScrollPitch + 10 > 270 ? ScrollPitch + 10 - 360 : ScrollPitch + 10);
        else if (shift == 2)
            cam.Tilt_Camera_Down();
        else if (shift == 4)
            cam.Move_Camera_Back(0);
        else if (shift == 6)
            cam.Trans(3);
        else
            return e;
        return done();
    case KeyD:
        cam.Tilt_Camera_Down();
        return done();
    case KeyL:
        cam.Turn_Camera_Left();
        return done();
    case KeyR:
        cam.Turn_Camera_Right();
        return done();
    case KeyU:
        cam.Tilt_Camera_Up();
        return done();
    case KeyPadPlus:
    case KeyPlus:
        // The modifier value serves as the flag, so any modifier held doubles the step.
        cam.Move_Camera_Forward(shift);
        return done();
    case KeyPadMinus:
    case KeyMinus:
        cam.Move_Camera_Back(shift);
        return done();
    default:
        return e;
    }
}

NavEffect Navigation::keyUp(int shift)
{
    NavEffect e;
    // While MouseLook is on, releasing the modifier leaves the cursor alone.
    if (shift == 0 && !MouseLook)
        e.cursor = -1;
    return e;
}

NavEffect Navigation::doubleClick()
{
    MouseLook = !MouseLook;
    return {.cursor = MouseLook ? 1 : -1};
}

NavEffect Navigation::mouseDown(int button, int shift, float x, float y)
{
    // The popup click returns before the anchor and previous position are touched.
    if (button == 2 && shift == 0)
        return {.popup = true};
    AnchorX = int(std::nearbyint(x));
    AnchorY = int(std::nearbyint(y));
    // Without this the first move of a drag would be measured from wherever the mouse was last
    // seen.
    PrevMouseX = x;
    PrevMouseY = y;
    return {};
}

NavEffect Navigation::mouseMove(int b, int s, float x, float y)
{
    // Positive when the mouse goes left or up.
    MouseDX = PrevMouseX - x;
    MouseDY = PrevMouseY - y;
    PrevMouseX = x;
    PrevMouseY = y;
    MouseMoving = true;
    // A drag either follows the mouse distance or moves one degree per event. With a modifier
    // value of 0, MouseLook decides between the two; with 1 it is proportional in both modes.
    const bool proportional = b == 1 && (s == 1 || (s < 2 && MouseLook));

    if (b == 1 && s == 0 && !MouseLook) {
        if (x < AnchorX)
            YawBarChanged(ScrollYaw == 180 ? -179 : ScrollYaw + 1);
        else if (x > AnchorX)
            YawBarChanged(ScrollYaw == -179 ? 180 : ScrollYaw - 1);
    }
    if (proportional && x != AnchorX) {
        // From yaw 175 a move of 12 to the left gives 187, which wraps to -173. One wrap is
        // applied; YawBarChanged clamps whatever is still outside.
        int v = int(std::nearbyint(ScrollYaw + MouseDX));
        if (x < AnchorX && v > 180)
            v -= 360;
        if (x > AnchorX && v < -180)
            v += 360;
        YawBarChanged(v);
    }
    if (b == 1 && s == 0 && !MouseLook) {
        if (y > AnchorY)
            PitchBarChanged(ScrollPitch == 270 ? -89 : ScrollPitch + 1);
        else if (y < AnchorY)
            PitchBarChanged(ScrollPitch == -90 ? 269 : ScrollPitch - 1);
    }
    if (proportional && y != AnchorY) {
        // The distance is subtracted because moving down makes it negative and should raise the
        // pitch: 265 with a move of 12 down gives 277, wrapped to -83.
        int v = int(std::nearbyint(ScrollPitch - MouseDY));
        if (y > AnchorY && v > 270)
            v -= 360;
        if (y < AnchorY && v < -90)
            v += 360;
        PitchBarChanged(v);
    }
    if (b == 1 && s == 2) {
        if (x < AnchorX)
            cam.MouseTurn_Camera_Left(s, MouseDX);
        else if (x > AnchorX)
            cam.MouseTurn_Camera_Right(s, MouseDX);
        if (y > AnchorY)
            cam.MouseTilt_Camera_Down(s, MouseDY);
        else if (y < AnchorY)
            cam.MouseTilt_Camera_Up(s, MouseDY);
    }
    // Lets one move in four through, which slows the shift. The count advances on every mouse
    // move, whichever button is held. The axes are tested separately, so a diagonal drag shifts
    // both.
    if (TransCounter >= 3) {
        if (b == 4) {
            if (x < AnchorX)
                cam.Trans(0);
            if (x > AnchorX)
                cam.Trans(1);
            if (y < AnchorY)
                cam.Trans(2);
            if (y > AnchorY)
                cam.Trans(3);
        }
        TransCounter = 0;
    } else {
        ++TransCounter;
    }
    // The same one-in-four rhythm for walking, except that MouseLook acts on every move.
    if (WalkCounter >= 3 || MouseLook) {
        if (b == 1 && s == 4) {
            if (y < AnchorY)
                cam.Move_Camera_Forward(4);
            else if (y > AnchorY)
                cam.Move_Camera_Back(4);
        }
        WalkCounter = 0;
    } else {
        ++WalkCounter;
    }
    if (b == 1 && s == 6) {
        // Each waiting move adds this amount plus one more below. Counting from 0, a shift comes
        // on the ninth move, or on the fourth with MouseLook.
        SlideCounter += MouseLook ? 4 : 1;
        if (SlideCounter < 16) {
            ++SlideCounter;
        } else {
            SlideCounter = 0;
            if (x < AnchorX)
                cam.Trans(0);
            if (x > AnchorX)
                cam.Trans(1);
            if (y > AnchorY)
                cam.Trans(3);
            if (y < AnchorY)
                cam.Trans(2);
        }
    }
    // The anchor follows the mouse, so the next move's direction is judged from here and not from
    // where the button went down.
    AnchorX = int(std::nearbyint(x));
    AnchorY = int(std::nearbyint(y));
    MouseMoving = false;
    return {.repaint = true};
}

// The sign of delta alone counts: a large turn moves one step, and 0 asks for no repaint.
NavEffect Navigation::wheel(int delta)
{
    if (delta > 0)
        cam.Move_Camera_Forward(0);
    else if (delta < 0)
        cam.Move_Camera_Back(0);
    else
        return {};
    return {.repaint = true};
}

} // namespace vantrel
