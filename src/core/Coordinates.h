#pragma once

// Conversion between picture units (twips of the die picture at zoom 1, y down) and the
// user's coordinates (microns from the chosen origin, y up), and the one rotation rule
// the snapping and the die editors share.
//
// The user origin is the lower-left corner of the die outline, or its centre when Center
// is set. Y grows upwards in both modes, and TextToX/TextToY are the exact inverses of
// XToText/YToText in both modes, so a logged coordinate replays to the same place.
//
// While a scale is 0 (no die size or no outline) nothing divides by it: the texts are
// empty and the user values 0.

#include <QString>

namespace tess {

struct ProgramState;

// The values the conversions read, taken from the program state or given by hand.
struct CoordFrame {
    float outlineSX = 0;   // left edge of the die outline, picture units
    float outlineSY = 0;   // top edge of the die outline, picture units
    float scaleX = 0;      // picture units per micron
    float scaleY = 0;
    float dieWidth = 0;    // W, microns
    float dieHeight = 0;   // H, microns
    bool center = false;   // origin at the die centre instead of the lower-left corner
    QString precision = QStringLiteral("0.000");

    static CoordFrame of(const ProgramState &state);
    bool hasScaleX() const;
    bool hasScaleY() const;
};

// Picture units per micron for an outline extent and a die size: 0 when either is 0 or the
// quotient is not a finite number.
float ScaleFor(float outlineExtent, float dieMicrons);

// User values as numbers (0 while the scale is 0).
float UserX(const CoordFrame &f, float x);
float UserY(const CoordFrame &f, float y);
// Picture units from user values; the inverses of UserX/UserY.
float PictureX(const CoordFrame &f, float userX);
float PictureY(const CoordFrame &f, float userY);

QString XToText(const CoordFrame &f, float x);
QString YToText(const CoordFrame &f, float y);
float TextToX(const CoordFrame &f, const QString &text);
float TextToY(const CoordFrame &f, const QString &text);
// Drag distances, without origin: dx / ScaleX and -dy / ScaleY (a drag down is negative).
QString DxToText(const CoordFrame &f, float dx);
QString DyToText(const CoordFrame &f, float dy);

QString XToText(const ProgramState &s, float x);
QString YToText(const ProgramState &s, float y);
float TextToX(const ProgramState &s, const QString &text);
float TextToY(const ProgramState &s, const QString &text);
QString DxToText(const ProgramState &s, float dx);
QString DyToText(const ProgramState &s, float dy);

struct FloatPoint {
    float x = 0;
    float y = 0;
};

// Turns the offset from the centre, taken with y up, counter-clockwise by the angle and lays
// it off from the centre in picture units (y down): a rotation combined with a mirror about
// the horizontal through the centre. At 0 degrees (x, y) gives (x, 2cy - y); at 90 degrees
// (cx + 1, cy) gives (cx, cy - 1).
FloatPoint RotatePoint(float x, float y, float cx, float cy, float angleDegrees);

// Degrees to radians with the program's single-precision pi.
float DegToRad(float degrees);

} // namespace tess
