/*
 * Converts positions and drag distances between picture units and the user's microns, as numbers
 * or text, and rotates points. The conversions read their origin, scales and die size from a
 * CoordFrame, and the text forms wrap the numeric ones. Arithmetic runs in double and is narrowed
 * to float at the end, where a non-finite coordinate becomes 0.
 */
#include "core/Coordinates.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

#include <cmath>

namespace tess {

namespace {

bool usableScale(float s)
{
    // A negative scale passes; only zero, infinity and NaN are refused.
    return s != 0.0f && std::isfinite(s);
}

// A float result, or 0 when the arithmetic left the float range.
float finiteOrZero(double v)
{
    const float f = float(v);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

CoordFrame CoordFrame::of(const ProgramState &state)
{
    CoordFrame f;
    f.outlineSX = state.DieOutlineSX;
    f.outlineSY = state.DieOutlineSY;
    f.scaleX = state.ScaleX;
    f.scaleY = state.ScaleY;
    f.dieWidth = TextToNumber(state.DieWidth);
    f.dieHeight = TextToNumber(state.DieHeight);
    f.center = state.Center;
    f.precision = state.DiePrecision;
    return f;
}

bool CoordFrame::hasScaleX() const { return usableScale(scaleX); }
bool CoordFrame::hasScaleY() const { return usableScale(scaleY); }

float ScaleFor(float outlineExtent, float dieMicrons)
{
    if (outlineExtent == 0.0f || dieMicrons == 0.0f)
        return 0.0f;
    const float s = float(double(outlineExtent) / double(dieMicrons));
    // A quotient too small for a float rounds to 0 and so counts as no scale.
    return usableScale(s) ? s : 0.0f;
}

float UserX(const CoordFrame &f, float x)
{
    if (!f.hasScaleX())
        return 0.0f;
    // With outlineSX 100, scaleX 2 and x 300 this gives 100; for a centred die 400 wide the result
    // is then -100.
    double u = (double(x) - f.outlineSX) / f.scaleX;
    if (f.center)
        u -= double(f.dieWidth) / 2;
    return finiteOrZero(u);
}

float UserY(const CoordFrame &f, float y)
{
    if (!f.hasScaleY())
        return 0.0f;
    // With outlineSY 100, scaleY 2 and y 300 this is -100; a height of 400 lifts it to 300, or to
    // 100 when centred.
    double v = -(double(y) - f.outlineSY) / f.scaleY;
    v += f.center ? double(f.dieHeight) / 2 : double(f.dieHeight);
    return finiteOrZero(v);
}

float PictureX(const CoordFrame &f, float userX)
{
    double u = userX;
    if (f.center)
        u += double(f.dieWidth) / 2;
    // Nothing is divided here, so no scale check is needed: at scale 0 a finite user value lands
    // on the outline's left edge.
    return finiteOrZero(u * f.scaleX + f.outlineSX);
}

float PictureY(const CoordFrame &f, float userY)
{
    // The same origin as UserY: lower-left corner (H microns below the top edge) or centre.
    const double originFromTop = f.center ? double(f.dieHeight) / 2 : double(f.dieHeight);
    // Undoes UserY: with the same numbers, user 300 gives 100 + (400 - 300) * 2 = 300.
    return finiteOrZero(f.outlineSY + (originFromTop - double(userY)) * f.scaleY);
}

QString XToText(const CoordFrame &f, float x)
{
    // Empty text keeps a missing scale distinct from a real coordinate of zero.
    if (!f.hasScaleX())
        return QString();
    return FormatNumber(UserX(f, x), f.precision);
}

QString YToText(const CoordFrame &f, float y)
{
    if (!f.hasScaleY())
        return QString();
    return FormatNumber(UserY(f, y), f.precision);
}

float TextToX(const CoordFrame &f, const QString &text)
{
    return PictureX(f, TextToNumber(text));
}

float TextToY(const CoordFrame &f, const QString &text)
{
    return PictureY(f, TextToNumber(text));
}

QString DxToText(const CoordFrame &f, float dx)
{
    if (!f.hasScaleX())
        return QString();
    // The origin cancels out in a distance, so neither outlineSX nor center plays a part.
    return FormatNumber(finiteOrZero(double(dx) / f.scaleX), f.precision);
}

QString DyToText(const CoordFrame &f, float dy)
{
    if (!f.hasScaleY())
        return QString();
    return FormatNumber(finiteOrZero(-double(dy) / f.scaleY), f.precision);
}

// These overloads build a new frame on each call, parsing both die sizes again; a caller with many
// points can build one frame and reuse it.
QString XToText(const ProgramState &s, float x) { return XToText(CoordFrame::of(s), x); }
QString YToText(const ProgramState &s, float y) { return YToText(CoordFrame::of(s), y); }
float TextToX(const ProgramState &s, const QString &text) { return TextToX(CoordFrame::of(s), text); }
float TextToY(const ProgramState &s, const QString &text) { return TextToY(CoordFrame::of(s), text); }
QString DxToText(const ProgramState &s, float dx) { return DxToText(CoordFrame::of(s), dx); }
QString DyToText(const ProgramState &s, float dy) { return DyToText(CoordFrame::of(s), dy); }

float DegToRad(float degrees)
{
    // Pi is rounded to float before the double arithmetic, so a more exact value would slightly
    // shift rotated points.
    static const float pi = float(4 * std::atan(1.0));
    return float(double(degrees) / 180 * double(pi));
}

FloatPoint RotatePoint(float x, float y, float cx, float cy, float angleDegrees)
{
    const double r = DegToRad(angleDegrees);
    const double dx = double(x) - cx;
    const double dy = double(y) - cy;
    const double c = std::cos(r);
    const double s = std::sin(r);
    // Both y terms are subtracted, which makes this a mirror: the same angle applied twice returns
    // the starting point, apart from rounding. At 90 degrees (cx, cy + 1) goes to (cx - 1, cy).
    return {float(cx + dx * c - dy * s), float(cy - dx * s - dy * c)};
}

} // namespace tess
