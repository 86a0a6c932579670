#pragma once

#include <cstdint>

namespace vantrel {

// The walking camera: eye position and tilt in whole view units, heading in radians.
struct Camera {
    std::int16_t X = 0, Y = 0, Z = 5;
    float Yaw = 1.56f;
    double Step = 1.0;
    std::int16_t Tilt = 0; // height of the look-at point above the eye, 100 units ahead

    void SetStartValues() { *this = Camera(); }

    void Turn_Camera_Left();
    void Turn_Camera_Right();
    void MouseTurn_Camera_Left(int flag, float mouseDX);
    void MouseTurn_Camera_Right(int flag, float mouseDX);
    void Move_Camera_Forward(int flag);
    void Move_Camera_Back(int flag);
    void Tilt_Camera_Up();
    void Tilt_Camera_Down();
    void MouseTilt_Camera_Up(int flag, float mouseDY);
    void MouseTilt_Camera_Down(int flag, float mouseDY);
    // 0: x - 1, 1: x + 1, 2: up one, 3: down one.
    void Trans(int index);
    // A step along the heading; the x part turns back at +-40.
    void MoveCamera(double step);

    // The point the eye looks at.
    void lookAt(double &x, double &y, double &z) const;
};

// What an input event asks of the window.
struct NavEffect {
    bool repaint = false;
    bool reload = false;  // Home: read the file again, start values back
    bool quit = false;    // Esc
    bool popup = false;   // the pop-up menu at the pointer
    int cursor = 0;       // 1: the up-arrow pointer, -1: the default pointer, 0: unchanged
};

// Keys, mouse and wheel of the main window over the camera and the two scene scroll bars.
// Key codes are those of the platform-neutral table below; shift values: 1 Shift, 2 Ctrl, 4 Alt;
// buttons: 1 left, 2 right, 4 middle.
class Navigation {
public:
    enum Key {
        KeyEsc = 27, KeyHome = 36, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
        KeyD = 68, KeyL = 76, KeyR = 82, KeyU = 85,
        KeyPadPlus = 107, KeyPadMinus = 109, KeyPlus = 187, KeyMinus = 189,
    };
    static constexpr int PitchMin = -90, PitchMax = 270, YawMin = -180, YawMax = 180;

    Camera cam;
    int ScrollPitch = 90; // scene pitch bar
    int ScrollYaw = 0;    // scene yaw bar
    float PitchAngle = 90, YawAngle = 0;

    float PrevMouseX = 0, PrevMouseY = 0;
    float MouseDX = 0, MouseDY = 0;
    int AnchorX = 0, AnchorY = 0;
    bool MouseMoving = false;
    bool MouseLook = false;
    int TransCounter = 0, WalkCounter = 0, SlideCounter = 0;

    // Camera and scene rotation back to their start values (the window's initialisation).
    void reset();

    // The scroll bars' change handlers.
    NavEffect PitchBarChanged(int value);
    NavEffect YawBarChanged(int value);

    NavEffect keyDown(int key, int shift);
    NavEffect keyUp(int shift);
    NavEffect doubleClick();
    NavEffect mouseDown(int button, int shift, float x, float y);
    NavEffect mouseMove(int button, int shift, float x, float y);
    NavEffect wheel(int delta);
};

} // namespace vantrel
