/*
 * Moves and scales the die picture by changing its corner, its size and Zoom in the shared program
 * state, then logs a command line and asks for a redraw. Mouse positions arrive in view units
 * relative to the picture's corner and are divided by Zoom, so the points kept between events stay
 * put on the picture at any scale. The zoom window and the pan drag run through NavMode: a key
 * arms it, a press starts the box, moves stretch it and a release applies it. The overview half
 * keeps a frame showing which part of the picture the view covers, and maps positions over it back
 * to the view. Dimensions that are still zero mean nothing is laid out yet, so the methods check
 * them before dividing.
 */
#include "dieview/Navigation.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <cmath>

namespace tess {

namespace {

void redrawAll(const Services &sv)
{
    sv.view.drawBackgroundLayer();
    sv.view.drawDieData();
}

// The zoom stays: the background layer moves with the picture.
void redrawMoved(const Services &sv) { sv.view.drawDieData(); }

QString fmt(const ProgramState &s, float v) { return FormatNumber(v, s.DiePrecision); }

// A user value as the log line carries it: formatted with the precision and read back.
float asLogged(const ProgramState &s, float v) { return TextToNumber(fmt(s, v)); }

// Without both scales a distance has no user value, so callers fall back to plain view or picture
// units.
bool userScales(const ProgramState &s)
{
    const CoordFrame f = CoordFrame::of(s);
    return f.hasScaleX() && f.hasScaleY();
}

// NaN and infinity fail these comparisons too, so a corner computed from a bad number is refused
// like one that lies too far away.
bool offsetFits(float left, float top)
{
    return std::fabs(left) <= kMaxPictureOffset && std::fabs(top) <= kMaxPictureOffset;
}

// Takes a picture coordinate at zoom 1 to the user value by way of its text, so the result carries
// the same rounding as the text shown or logged for that point.
float userXOf(const ProgramState &s, float x) { return TextToNumber(XToText(s, x)); }
float userYOf(const ProgramState &s, float y) { return TextToNumber(YToText(s, y)); }

// Moves the picture by the displacement the log line states, so that replaying the line
// gives the same view; without a die scale by the view displacement itself.
void moveAsLogged(ProgramState &s, float dxUser, float dyUser, float viewDx, float viewDy)
{
    if (userScales(s)) {
        MovePictureByUser(s, asLogged(s, dxUser), asLogged(s, dyUser));
    } else {
        s.DieView.PicLeft += viewDx;
        s.DieView.PicTop += viewDy;
    }
}

// With ClickDrag set, a measure line has an end to follow the mouse only after its first point is
// taken.
bool measuring(const ProgramState &s)
{
    return s.EditMode == QLatin1String("Measure") && (!s.ClickDrag || s.DieView.FirstPointTaken);
}

// Shifts the picture so that the overview frame centres on a point given relative to the overview
// image. Half of box minus image is the image's margin in the box: with a box of 160, an image of
// 120 and x 40, the point lies at 60, and a frame centred on 50 gives dx 10.
void moveViewToOverviewPoint(const Services &sv, float x, float y)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    const float dx = (v.BoxWidth - v.ImageWidth) / 2 + x - (v.FrameLeft + v.FrameRight) / 2;
    const float dy = (v.BoxHeight - v.ImageHeight) / 2 + y - (v.FrameTop + v.FrameBottom) / 2;
    if (v.PicWidth == 0)
        return;
    const float u = v.RefPicWidth / v.PicWidth;
    if (u == 0)
        return;
    if (v.Tab == 1) {
        if (v.BoxWidth == 0)
            return;
        // ViewWidth / BoxWidth divided by u is the exact inverse of the scale FrameWorld applies
        // to the picture's offset, so the frame's centre lands on the point.
        const float g = v.ViewWidth / v.BoxWidth;
        v.PicLeft -= g * dx / u;
        v.PicTop -= g * dy / u;
    } else {
        if (v.ImageWidth == 0)
            return;
        // The factor 1.05 equals ViewWidth / RefPicWidth when the reference is a picture fitted by
        // its width, because Pan_Click leaves that margin. Changing the margin there means
        // changing it here, or the frame drifts from the mouse.
        const float g = v.PicWidth / v.ImageWidth;
        v.PicLeft -= g * dx * 1.05f;
        v.PicTop -= g * dy * 1.05f;
    }
    redrawMoved(sv);
}

} // namespace

void SetDieViewSize(ProgramState &s, float width, float height)
{
    s.DieView.ViewWidth = width;
    s.DieView.ViewHeight = height;
}

// DiePicWidth and DiePicHeight hold the size at zoom 1, and PicWidth and PicHeight the displayed
// size. Later zooms change Zoom and the displayed size by the same factor, so the displayed size
// stays DiePicWidth times Zoom.
void PlaceDiePicture(ProgramState &s, float w, float h)
{
    s.DiePicWidth = w;
    s.DiePicHeight = h;
    s.Zoom = 1;
    s.DieView.PicLeft = 0;
    s.DieView.PicTop = 0;
    s.DieView.PicWidth = w;
    s.DieView.PicHeight = h;
}

void NavTBclk(const Services &sv, const QString &key)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    // Each key first disarms whatever was active. "Pan" and "ZoomWindow" arm again only if their
    // pressed flag is set, so the caller sets the flag before the call, and a key that has been
    // switched off simply leaves the mode empty.
    s.NavMode.clear();
    v.NavPointer = false;
    auto release = [&] {
        v.ZoomWindowPressed = false;
        v.PanPressed = false;
        v.NavPointer = false;
    };
    if (key == QLatin1String("ZIn") || key == QLatin1String("ZOut") || key == QLatin1String("PanUp")
        || key == QLatin1String("PanRight") || key == QLatin1String("PanDown") || key == QLatin1String("PanLeft")) {
        if (key == QLatin1String("ZIn"))
            Zdn_Click(sv);
        else if (key == QLatin1String("ZOut"))
            Zup_Click(sv);
        else if (key == QLatin1String("PanUp"))
            Pan_Click(sv, 0);
        else if (key == QLatin1String("PanRight"))
            Pan_Click(sv, 1);
        else if (key == QLatin1String("PanDown"))
            Pan_Click(sv, 2);
        else
            Pan_Click(sv, 3);
        release();
    } else if (key == QLatin1String("ZoomAll")) {
        if (!s.CalledByCode)
            LogCommand(sv, QStringLiteral("ZA>ZoomAll"));
        Pan_Click(sv, 4);
        release();
        // The scales are picture units at zoom 1 per user unit: an outline from 100 to 1100 on a
        // die 50 wide gives 20. ScaleWorld must follow the fit above, since it takes the current
        // picture width as the overview's reference. Without a die size, scales and reference stay
        // as they were.
        const float w = TextToNumber(s.DieWidth), h = TextToNumber(s.DieHeight);
        if (w != 0 && h != 0) {
            s.ScaleX = (s.DieOutlineEX - s.DieOutlineSX) / w;
            s.ScaleY = (s.DieOutlineEY - s.DieOutlineSY) / h;
            ScaleWorld(s, s.DiePicFile);
        }
    } else if (key == QLatin1String("Pan")) {
        v.ZoomWindowPressed = false;
        if (v.PanPressed) {
            v.NavPointer = true;
            s.NavMode = QStringLiteral("00");
        }
    } else if (key == QLatin1String("ZoomWindow")) {
        v.PanPressed = false;
        if (v.ZoomWindowPressed) {
            v.NavPointer = true;
            s.NavMode = QStringLiteral("0");
        }
    }
    FrameWorld(s);
}

bool Zdn_Click(const Services &sv)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    if (v.PicWidth * 2 > kMaxPictureSize || v.PicHeight * 2 > kMaxPictureSize)
        return false;
    LogCommand(sv, QStringLiteral("ZI>ZoomIn"));
    s.Zoom = s.Zoom * 2;
    // Doubles the distance of the corner from the view centre, which keeps the centre point still.
    // In a view 1000 wide with the corner at 100, the centre shows picture position 400;
    // afterwards the corner is at -300 and that point, now at 800, is still at 500.
    v.PicLeft = 2 * v.PicLeft - v.ViewWidth / 2;
    v.PicTop = 2 * v.PicTop - v.ViewHeight / 2;
    v.PicWidth *= 2;
    v.PicHeight *= 2;
    redrawAll(sv);
    // Gives the measure line no length, as its free end no longer lies under the mouse after the
    // zoom.
    s.BandX2 = s.BandX1;
    s.BandY2 = s.BandY1;
    return true;
}

void Zup_Click(const Services &sv)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    LogCommand(sv, QStringLiteral("ZO>ZoomOut"));
    s.Zoom = s.Zoom / 2;
    // The inverse of the step in Zdn_Click: with a view 1000 wide, a corner at -300 goes back to
    // (-300 + 500) / 2 = 100.
    v.PicLeft = (v.PicLeft + v.ViewWidth / 2) / 2;
    v.PicTop = (v.PicTop + v.ViewHeight / 2) / 2;
    v.PicWidth /= 2;
    v.PicHeight /= 2;
    redrawAll(sv);
    s.BandX2 = s.BandX1;
    s.BandY2 = s.BandY1;
}

// Indexes 0 to 3 shift the picture against the named direction, so the view seems to travel that
// way. An index outside 0 to 4 changes nothing and only redraws.
void Pan_Click(const Services &sv, int index)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    const float W = v.ViewWidth, H = v.ViewHeight;
    if (index >= 0 && index <= 3) {
        if (s.Zoom == 0) {
            redrawMoved(sv);
            return;
        }
        static const char *const lines[4] = {"PU>PanUp", "PR>PanRight", "PD>PanDown", "PL>PanLeft"};
        LogCommand(sv, QString::fromLatin1(lines[index]));
        switch (index) {
        case 0: v.PicTop += H / 4; break;
        case 1: v.PicLeft -= W / 4; break;
        case 2: v.PicTop -= H / 4; break;
        default: v.PicLeft += W / 4; break;
        }
        // The line's ends are in picture units at zoom 1, so the view shift is divided by Zoom: a
        // quarter of a view 800 high is 200, which at Zoom 2 takes 100 off BandY2 when panning up.
        if (measuring(s)) {
            // The line's start stays on the die, its end under the mouse.
            switch (index) {
            case 0: s.BandY2 -= H / 4 / s.Zoom; break;
            case 1: s.BandX2 += W / 4 / s.Zoom; break;
            case 2: s.BandY2 += H / 4 / s.Zoom; break;
            default: s.BandX2 -= W / 4 / s.Zoom; break;
            }
            DispFC(s);
        }
        redrawMoved(sv);
        return;
    }
    if (index == 4) {
        if (s.DiePicHeight == 0 || s.DiePicWidth == 0 || H == 0 || W == 0) {
            redrawAll(sv);
            return;
        }
        v.PicLeft = 0;
        v.PicTop = 0;
        // Each ratio tells how many times the picture, with a 5 percent margin, exceeds the view.
        // The larger one decides, so both sides fit: a 2000 by 1000 picture in a 1000 by 1000 view
        // has ratios 2.1 and 1.05, is shown about 952 by 476 and is then centred.
        float rh = s.DiePicHeight * 1.05f / H, rw = s.DiePicWidth * 1.05f / W;
        if (v.Tab == 1) {
            for (const Tier &t : s.Tiers) {
                if (!t.isActive())
                    continue;
                // On tab 1 the active tiers need room around the die. m is in user units, so the
                // scales turn it into picture units. Tiers compete on the height ratio alone, and
                // the width ratio is taken along from the winner so that both describe the same
                // extent.
                const float m = (t.BPH + t.Dist) * 2.5f;
                const float th = (m * s.ScaleY + s.DiePicHeight) / H, tw = (m * s.ScaleX + s.DiePicWidth) / W;
                if (th > rh) {
                    rh = th;
                    rw = tw;
                }
            }
        }
        if (rh != 0 && rw != 0) {
            if (rh > rw) {
                v.PicHeight = s.DiePicHeight / rh;
                v.PicWidth = s.DiePicWidth / rh;
                s.Zoom = v.PicHeight / s.DiePicHeight;
            } else {
                v.PicHeight = s.DiePicHeight / rw;
                v.PicWidth = s.DiePicWidth / rw;
                s.Zoom = v.PicWidth / s.DiePicWidth;
            }
            v.PicTop = (H - v.PicHeight) / 2;
            v.PicLeft = (W - v.PicWidth) / 2;
        }
    }
    redrawAll(sv);
}

void ZoomPanStart(const Services &sv, float x, float y)
{
    ProgramState &s = sv.state;
    // Only an armed mode starts a box. With ClickDrag set, the second press arrives in mode "2" or
    // "22" and is ignored here, which keeps the first corner until the release finishes the box.
    if (s.Zoom == 0 || (s.NavMode != QLatin1String("0") && s.NavMode != QLatin1String("00")))
        return;
    // The length of NavMode tells the tools apart: one character is the zoom window, two are the
    // pan. The digit is the stage: 0 armed, 1 first click still held, 2 the far end follows the
    // mouse. Without ClickDrag stage 1 is skipped, as press, drag and release make up the whole
    // gesture.
    const bool window = s.NavMode.size() == 1;
    s.NavMode = window ? (s.ClickDrag ? QStringLiteral("1") : QStringLiteral("2"))
                       : (s.ClickDrag ? QStringLiteral("11") : QStringLiteral("22"));
    DieViewState &v = s.DieView;
    v.ZoomBoxX1 = v.ZoomBoxX2 = x / s.Zoom;
    v.ZoomBoxY1 = v.ZoomBoxY2 = y / s.Zoom;
}

void ZoomPanDrag(const Services &sv, float x, float y)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    if (v.ViewWidth == 0 || s.Zoom == 0)
        return;
    // The picture's corner stays put until the release, so positions relative to it can be
    // compared over the whole drag.
    if (s.NavMode == QLatin1String("2") || s.NavMode == QLatin1String("22")) {
        v.ZoomBoxX2 = x / s.Zoom;
        v.ZoomBoxY2 = y / s.Zoom;
    }
}

bool ZoomPanFinish(const Services &sv, float, float)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return false;
    // With ClickDrag set, the first release only moves to the stage where the box follows the
    // mouse; the next release applies it.
    if (s.ClickDrag && s.NavMode == QLatin1String("1")) {
        s.NavMode = QStringLiteral("2");
        return false;
    }
    if (s.ClickDrag && s.NavMode == QLatin1String("11")) {
        s.NavMode = QStringLiteral("22");
        return false;
    }
    if (s.NavMode.size() == 1) {
        // Zoom window.
        s.NavMode = QStringLiteral("0");
        if (v.ZoomBoxY1 == v.ZoomBoxY2 || v.ZoomBoxX1 == v.ZoomBoxX2)
            return false;
        if (v.ZoomBoxY1 > v.ZoomBoxY2)
            std::swap(v.ZoomBoxY1, v.ZoomBoxY2);
        if (v.ZoomBoxX1 > v.ZoomBoxX2)
            std::swap(v.ZoomBoxX1, v.ZoomBoxX2);
        // The texts are made after the corners are sorted, so the logged line states the smaller
        // picture coordinates first whichever way the box was drawn.
        const QString tx1 = XToText(s, v.ZoomBoxX1), ty1 = YToText(s, v.ZoomBoxY1);
        const QString tx2 = XToText(s, v.ZoomBoxX2), ty2 = YToText(s, v.ZoomBoxY2);
        float bx1 = v.ZoomBoxX1, by1 = v.ZoomBoxY1, bx2 = v.ZoomBoxX2, by2 = v.ZoomBoxY2;
        if (userScales(s)) {
            // Zoom to the rectangle the line states, so that its replay lands on the same view.
            bx1 = TextToX(s, tx1);
            by1 = TextToY(s, ty1);
            bx2 = TextToX(s, tx2);
            by2 = TextToY(s, ty2);
        }
        const float W = v.ViewWidth, H = v.ViewHeight;
        // The smaller factor wins, so the whole box stays visible and is centred along the other
        // axis. In a 1000 by 1000 view at Zoom 1, a box from 100:100 to 300:200 has factors 5 and
        // 10: q is 5, the corner goes to -500:-250, and the box fills the width from 0 to 1000 and
        // the height from 250 to 750.
        const float fh = H / (std::fabs(by1 - by2) * s.Zoom);
        const float fw = W / (std::fabs(bx1 - bx2) * s.Zoom);
        const float q = fh < fw ? fh : fw;
        const float sx1 = bx1 * s.Zoom, sx2 = bx2 * s.Zoom, sy1 = by1 * s.Zoom, sy2 = by2 * s.Zoom;
        const float mx = (W - q * std::fabs(sx1 - sx2)) / 2, my = (H - q * std::fabs(sy1 - sy2)) / 2;
        const float left = mx - q * sx1, top = my - q * sy1;
        // Past the size limit, or with a box far off the picture, the zoom is refused before
        // anything is logged.
        if (!std::isfinite(q) || v.PicHeight * q > kMaxPictureSize || v.PicWidth * q > kMaxPictureSize
            || !offsetFits(left, top))
            return false;
        LogCommand(sv, QStringLiteral("ZW>ZoomWindow=(") + tx1 + QLatin1Char(':') + ty1 + QStringLiteral(") (")
                           + tx2 + QLatin1Char(':') + ty2 + QLatin1Char(')'));
        s.Zoom = s.Zoom * q;
        v.PicHeight *= q;
        v.PicWidth *= q;
        v.PicLeft = left;
        v.PicTop = top;
        redrawAll(sv);
        // During an edit the tool serves once and the mouse returns to the edit; otherwise the
        // zoom window stays armed at "0" for the next box.
        if (!s.EditMode.isEmpty())
            s.NavMode.clear();
        return true;
    }
    // Pan drag.
    s.NavMode = QStringLiteral("00");
    // The distance is the difference of two rounded user positions. The unrounded view distance
    // passed to moveAsLogged counts only when the die has no scale.
    const float dx = userXOf(s, v.ZoomBoxX2) - userXOf(s, v.ZoomBoxX1);
    const float dy = userYOf(s, v.ZoomBoxY2) - userYOf(s, v.ZoomBoxY1);
    LogCommand(sv, QStringLiteral("PAN>Pan=(") + fmt(s, dx) + QLatin1Char(':') + fmt(s, dy));
    moveAsLogged(s, dx, dy, (v.ZoomBoxX2 - v.ZoomBoxX1) * s.Zoom, (v.ZoomBoxY2 - v.ZoomBoxY1) * s.Zoom);
    redrawMoved(sv);
    if (!s.EditMode.isEmpty())
        s.NavMode.clear();
    return true;
}

bool MovePictureByUser(ProgramState &s, float dx, float dy)
{
    // User y grows upwards while view y grows downwards, hence the minus sign. With both scales 20
    // and Zoom 2, a move of 3:1 shifts the corner by 120 to the right and 40 up. Both coordinates
    // are tested before either is stored, so a refusal leaves no half-made move.
    const float zx = s.ScaleX * dx;
    const float zy = -dy * s.ScaleY;
    const float left = s.DieView.PicLeft + zx * s.Zoom, top = s.DieView.PicTop + zy * s.Zoom;
    if (!offsetFits(left, top))
        return false;
    s.DieView.PicLeft = left;
    s.DieView.PicTop = top;
    return true;
}

bool ZoomWindowUser(const Services &sv, const QString &x1, const QString &y1, const QString &x2,
                    const QString &y2)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return true; // no picture shown: nothing to zoom
    // A refused box leaves the navigation as it was (a zoom window armed or not).
    const QString mode = s.NavMode;
    // Mode "2" takes ZoomPanFinish straight to the zoom window branch, past the stage that waits
    // for a second click, so the result doesn't depend on ClickDrag.
    s.NavMode = QStringLiteral("2");
    v.ZoomBoxX1 = TextToX(s, x1);
    v.ZoomBoxY1 = TextToY(s, y1);
    v.ZoomBoxX2 = TextToX(s, x2);
    v.ZoomBoxY2 = TextToY(s, y2);
    if (ZoomPanFinish(sv, v.ZoomBoxX2, v.ZoomBoxY2))
        return true;
    s.NavMode = mode;
    return false;
}

namespace {

// The centring of the wheel and the middle button: the user displacement that brings the
// point under the mouse to the view centre.
bool centring(ProgramState &s, float &dx, float &dy)
{
    const DieViewState &v = s.DieView;
    if (s.Zoom == 0)
        return false;
    // Both points are turned into user values and subtracted. With a view 1000 wide, the corner at
    // 100 and Zoom 2, the centre shows picture position 200; a mouse at 150 therefore asks for a
    // shift of 50 picture units to the right.
    const float mx = userXOf(s, v.LastMouseX), my = userYOf(s, v.LastMouseY);
    const float vx = userXOf(s, (v.ViewWidth / 2 - v.PicLeft) / s.Zoom);
    const float vy = userYOf(s, (v.ViewHeight / 2 - v.PicTop) / s.Zoom);
    dx = vx - mx;
    dy = vy - my;
    return true;
}

// The move comes before the zoom because Zdn_Click and Zup_Click keep the view centre fixed: the
// point under the mouse must already be there. The log gets the pan and the zoom in that same
// order.
void wheel(const Services &sv, bool in)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    float dx = 0, dy = 0;
    if (!centring(s, dx, dy))
        return;
    LogCommand(sv, QStringLiteral("PAN>Pan=(") + fmt(s, dx) + QLatin1Char(':') + fmt(s, dy) + QLatin1Char(')'));
    moveAsLogged(s, dx, dy, -(v.DieMouseX - v.ViewWidth / 2), -(v.DieMouseY - v.ViewHeight / 2));
    if (in) {
        if (!Zdn_Click(sv))
            redrawMoved(sv); // refused at the size limit: the centring still shows
    } else {
        Zup_Click(sv);
    }
}

} // namespace

void WheelZoomIn(const Services &sv) { wheel(sv, true); }
void WheelZoomOut(const Services &sv) { wheel(sv, false); }

void CenterOnMousePoint(const Services &sv)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    float dx = 0, dy = 0;
    if (!centring(s, dx, dy))
        return;
    moveAsLogged(s, dx, dy, -(v.DieMouseX - v.ViewWidth / 2), -(v.DieMouseY - v.ViewHeight / 2));
    redrawMoved(sv);
    LogCommand(sv, QStringLiteral("PAN>Pan=(") + fmt(s, dx) + QLatin1Char(':') + fmt(s, dy));
}

// Keeps the mouse in two forms: DieMouseX and DieMouseY relative to the view, and LastMouseX and
// LastMouseY on the picture at zoom 1. The second pair still names the same die point after a move
// or zoom.
void DieViewMouseMoved(ProgramState &s, float x, float y)
{
    DieViewState &v = s.DieView;
    PanelXY(s, x, y);
    s.MouseOverDie = true;
    v.DieMouseX = v.PicLeft + x;
    v.DieMouseY = v.PicTop + y;
    if (s.Zoom != 0) {
        v.LastMouseX = x / s.Zoom;
        v.LastMouseY = y / s.Zoom;
    }
}

void SetOverviewWidth(ProgramState &s, float boxWidth) { s.DieView.BoxWidth = boxWidth; }

void ScaleWorld(ProgramState &s, const QString &file)
{
    DieViewState &v = s.DieView;
    if (v.ViewWidth == 0)
        return;
    if (v.Tab == 0)
        v.OverviewFile = file;
    // The overview box takes the view's proportions: a box 160 wide for a 4:3 view is 120 high.
    const float a = v.ViewHeight / v.ViewWidth;
    v.BoxHeight = v.BoxWidth * a;
    if (v.Tab == 1) {
        v.ImageLeft = 0;
        v.ImageTop = 0;
        v.ImageWidth = v.BoxWidth;
        v.ImageHeight = v.BoxWidth * a;
    } else {
        const float w = TextToNumber(s.DieWidth), h = TextToNumber(s.DieHeight);
        const float d = w != 0 ? h / w : 0;
        // Fits the die's proportions into the box. In a box of 160 by 120, a die of 10 by 5 gets
        // an image of 160 by 80 with 20 above it, and a die of 5 by 10 one of 60 by 120 with 50
        // beside it.
        if (a > d) {
            v.ImageWidth = v.BoxWidth;
            v.ImageHeight = v.ImageWidth * d;
            v.ImageLeft = 0;
            v.ImageTop = (v.BoxHeight - v.ImageHeight) / 2;
        } else {
            v.ImageHeight = v.BoxHeight;
            v.ImageWidth = v.ImageHeight / d;
            v.ImageTop = 0;
            v.ImageLeft = (v.BoxWidth - v.ImageWidth) / 2;
        }
    }
    // The current picture width becomes the reference, so the frame has the full size of the box
    // at this zoom and shrinks as the picture grows beyond it.
    v.RefPicWidth = v.PicWidth;
    FrameWorld(s);
}

void FrameWorld(ProgramState &s)
{
    DieViewState &v = s.DieView;
    if (s.Zoom == 0 || v.RefPicWidth == 0 || v.PicWidth == 0 || v.ViewWidth == 0)
        return;
    const float W = v.ViewWidth, H = v.ViewHeight;
    // r shrinks the frame as the picture is enlarged, and t turns view units into overview units.
    // With a box of 160, a view of 1000, a reference of 1000 and a centred picture of 2000, the
    // frame runs from 40 to 120; moving the picture 100 to the left shifts it to 48 and 128.
    const float r = v.RefPicWidth / v.PicWidth;
    const float t = v.BoxWidth / W;
    const float cx = r * t * (W / 2 - (v.PicWidth / 2 + v.PicLeft)) + v.BoxWidth / 2;
    const float cy = r * t * (H / 2 - (v.PicHeight / 2 + v.PicTop)) + v.BoxHeight / 2;
    const float hw = r * v.BoxWidth / 2, hh = r * v.BoxHeight / 2;
    v.FrameLeft = cx - hw;
    v.FrameRight = cx + hw;
    v.FrameTop = cy - hh;
    v.FrameBottom = cy + hh;
}

void OverviewMouseDown(const Services &sv, int button, float x, float y)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    // The button is stored before the checks because OverviewDoubleClick reads it later.
    // OverviewDrag[0] is the drag flag: with ClickDrag set one press starts the drag and the next
    // ends it, otherwise a press starts it and the release ends it.
    v.OverviewDrag[1] = button;
    if (s.Pads.empty() || v.RefPicWidth == 0 || v.BoxWidth == 0 || v.PicWidth == 0)
        return;
    v.OverviewDrag[0] = s.ClickDrag ? !v.OverviewDrag[0] : 1;
    if (v.OverviewDrag[0])
        moveViewToOverviewPoint(sv, x, y);
    s.SuppressRedraw = false;
}

void OverviewMouseMove(const Services &sv, int, float x, float y)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    // A set flag swallows exactly one move event and is cleared by it.
    if (s.SuppressRedraw) {
        s.SuppressRedraw = false;
        return;
    }
    s.MouseOverDie = false;
    v.OverviewMouseX = x;
    v.OverviewMouseY = y;
    if (s.Pads.empty() || v.RefPicWidth == 0 || v.BoxWidth == 0 || v.PicWidth == 0)
        return;
    const float fw = v.FrameRight - v.FrameLeft;
    if (fw != 0 && v.BoxHeight != 0 && s.Zoom != 0) {
        // Positions are taken in box units (the image's offset added), so the mapped point
        // is the one under the mouse on either tab.
        const float bx = x + v.ImageLeft, by = y + v.ImageTop;
        // Position within the frame is scaled up to the view: with a view 1000 wide and a frame
        // from 40 to 120, a mouse at 60 maps to 250. The same b serves for y because FrameWorld
        // shrinks both sides of the frame by one factor.
        const float b = v.BoxWidth / fw;
        v.DieMouseX = (v.ViewWidth / v.BoxWidth) * (bx - v.FrameLeft) * b;
        v.DieMouseY = b * (v.ViewHeight / v.BoxHeight) * (by - v.FrameTop);
        v.LastMouseX = (v.DieMouseX - v.PicLeft) / s.Zoom;
        v.LastMouseY = (v.DieMouseY - v.PicTop) / s.Zoom;
    }
    if (v.OverviewDrag[0])
        moveViewToOverviewPoint(sv, x, y);
    s.SuppressRedraw = false;
}

void OverviewMouseUp(const Services &sv, int button, float, float)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    v.OverviewDrag[1] = button;
    // With ClickDrag set the drag outlives the release, except for the middle button, which ends
    // it in either mode.
    if (v.RefPicWidth != 0 && v.BoxWidth != 0 && v.PicWidth != 0 && (button == 4 || !s.ClickDrag))
        v.OverviewDrag[0] = 0;
}

void OverviewDoubleClick(const Services &sv)
{
    ProgramState &s = sv.state;
    DieViewState &v = s.DieView;
    if (v.OverviewDrag[1] == 1 && !s.Pads.empty()) {
        redrawAll(sv);
        v.OverviewDrag[0] = 0;
    }
}

void PanelXY(ProgramState &s, float x, float y)
{
    if (s.Zoom == 0)
        return;
    // Each read-out needs a die size and an outline of positive extent on its own axis; failing
    // that, its former text stays.
    if (TextToNumber(s.DieWidth) > 0 && s.DieOutlineEX > s.DieOutlineSX)
        s.DieView.StatusX = QStringLiteral("X= ") + XToText(s, x / s.Zoom);
    if (TextToNumber(s.DieHeight) > 0 && s.DieOutlineEY > s.DieOutlineSY)
        s.DieView.StatusY = QStringLiteral("Y= ") + YToText(s, y / s.Zoom);
}

void DispFC(ProgramState &s)
{
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return;
    const float dx = (s.BandX1 - s.BandX2) / s.ScaleX;
    const float dy = (s.BandY1 - s.BandY2) / s.ScaleY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The signs give the way from the line's start to its end, with y upwards. With both scales
    // 20, a line from 100:100 to 160:180 reads X 3, Y -4 and distance 5.
    s.DieView.MeasureText = QStringLiteral("Distance = ") + fmt(s, d) + QStringLiteral("    X = ") + fmt(s, -dx)
        + QStringLiteral("    Y = ") + fmt(s, dy);
}

} // namespace tess
