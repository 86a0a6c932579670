/*
 * Draws the die view from ProgramState: outline, pads, wires, bond pads, stitches, labels and
 * selection handles. DrawDieData is the full redraw; it works layer by layer through DieCanvas,
 * while DrawDiePad and DrawPadShape draw a single pad. Positions are kept in picture units and go
 * to view units or pixels only when text, pen widths or cap radii need it. Drawing handles also
 * stores their boxes in the shared DieView.Handles. Code that draws text itself must fetch the
 * painter through the canvas, which flushes queued lines, and report the changed pen afterwards.
 */
#include "dieview/DieDraw.h"

#include "core/Coordinates.h"
#include "core/DieText.h"
#include "core/Selection.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dieview/DieCanvas.h"
#include "dieview/LabelText.h"
#include "dieview/Navigation.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

QChar firstUpper(const QString &s) { return s.isEmpty() ? QChar() : s.at(0).toUpper(); }

// Any non-empty mark counts as selected here, whereas handles are drawn just for pads whose mark
// is exactly "Y".
bool isSelected(const DiePad &p) { return !p.Selected.isEmpty(); }

// A tier text "0".."3" as its index; -1 for anything else.
int tierIndex(const QString &text)
{
    // The usual one-digit text is answered without a number conversion.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('3'))
        return text.at(0).unicode() - '0';
    // Other texts are read as a number and rounded to the nearest whole, ties to even, so a value
    // of 2.5 gives tier 2 and 3.4 gives tier 3, while 3.6 rounds to 4 and is refused. Blank text
    // is refused by its own test, whatever number it would convert to.
    const double v = std::nearbyint(double(TextToNumber(text)));
    if (text.trimmed().isEmpty() || v < 0 || v > 3)
        return -1;
    return int(v);
}

// Whole units; a value beyond any drawing's reach (a tier value far out of range) saturates
// before the int conversion.
int roundEven(double v) { return std::isnan(v) ? 0 : int(std::nearbyint(std::clamp(v, -1.0e9, 1.0e9))); }

// A pen width in whole pixels: at least one, and no wider than the painter takes.
int penPixels(double w)
{
    // NaN is replaced before the clamp, because std::clamp would pass it through and its
    // conversion to int is undefined. A computed width of 0.2 becomes 1, and 2.6 becomes 3.
    return int(std::nearbyint(std::clamp(std::isnan(w) ? 1.0 : w, 1.0, double(DieCanvas::MaxPenWidth))));
}

// Stores a handle's box in picture units under its number and draws it in red. Numbers 0 to 3 are
// the corners (X1/Y1, X2/Y1, X1/Y2, X2/Y2), 4 and 5 the middles of the Y1 and Y2 sides, 6 and 7
// those of the X1 and X2 sides, 8 the centre. Pads and die outline share these slots, so the last
// one drawn is the one whose boxes remain.
void putHandle(DieCanvas &c, int box, float x1, float y1, float x2, float y2)
{
    c.state().DieView.Handles[size_t(box)] = HandleBox{x1, y1, x2, y2};
    c.DRFoutline(x1, y1, x2, y2, DieColor::Red);
}

// The selection handles of one pad: left, right and centre, and for a rectangular pad
// also the four corners and the top and bottom middles.
void padHandles(DieCanvas &c, const DiePad &p)
{
    const ProgramState &s = c.state();
    const float h = PadHandleSize(p, s.Zoom, s.DieView.ViewWidth);
    // The side and corner boxes lie inside the pad and are 2h wide: with X1 = 100 and h = 5, box 6
    // spans 100 to 110 in x. Box 8 is centred on the pad's own X and Y.
    putHandle(c, 6, p.X1, p.Y - h, p.X1 + 2 * h, p.Y + h);
    putHandle(c, 7, p.X2 - 2 * h, p.Y - h, p.X2, p.Y + h);
    putHandle(c, 8, p.X - h, p.Y - h, p.X + h, p.Y + h);
    // For a round pad slots 0 to 5 are not written and keep whatever they held before; ClrHandles
    // is what empties them.
    if (padDrawnRound(p, s.Technology))
        return;
    putHandle(c, 4, p.X - h, p.Y1, p.X + h, p.Y1 + 2 * h);
    putHandle(c, 5, p.X - h, p.Y2 - 2 * h, p.X + h, p.Y2);
    putHandle(c, 0, p.X1, p.Y1, p.X1 + 2 * h, p.Y1 + 2 * h);
    putHandle(c, 1, p.X2 - 2 * h, p.Y1, p.X2, p.Y1 + 2 * h);
    putHandle(c, 2, p.X1, p.Y2 - 2 * h, p.X1 + 2 * h, p.Y2);
    putHandle(c, 3, p.X2 - 2 * h, p.Y2 - 2 * h, p.X2, p.Y2);
}

void outlineHandles(DieCanvas &c)
{
    const ProgramState &s = c.state();
    const float h = DieHandleSize(s, s.DieView.ViewWidth);
    const float sx = s.DieOutlineSX, sy = s.DieOutlineSY, ex = s.DieOutlineEX, ey = s.DieOutlineEY;
    const float mx = (sx + ex) / 2, my = (sy + ey) / 2;
    // Unlike the handles of a pad, these boxes are centred on the outline's corners and side
    // middles, so they reach h beyond the outline.
    auto at = [&](int box, float x, float y) { putHandle(c, box, x - h, y - h, x + h, y + h); };
    at(6, sx, my);
    at(7, ex, my);
    at(4, mx, sy);
    at(5, mx, ey);
    at(0, sx, sy);
    at(1, ex, sy);
    at(2, sx, ey);
    at(3, ex, ey);
    at(8, mx, my);
}

// Text at a view position (view units; the text's top-left corner) turned by an angle in
// tenths of a degree, counter-clockwise, bold Arial; nothing below 3 points. Into an image
// the characters are stamped from the canvas's glyph cache.
void printAngledText(DieCanvas &c, QPainter &p, const QString &text, int sizePoints, int angleTenths,
                     double x, double y, double unitsPerPixel, const QColor &color)
{
    if (sizePoints < 3)
        return;
    // Stamping writes into the image behind the view's painter, so it is ruled out for the scratch
    // painter. The call to c.painter() also draws the queued lines, which must be in the image
    // before the text is put over them.
    if (&p == &c.painter() && c.directImage() && c.arialFont(sizePoints).text->stamps()) {
        c.arialFont(sizePoints).text->drawTurned(*c.directImage(), text, QPointF(x / unitsPerPixel, y / unitsPerPixel),
                                                 angleTenths / 10.0, color.rgb() & 0xFFFFFF);
        return;
    }
    p.setPen(color);
    PrintAngledText(p, text, sizePoints, angleTenths, float(x / unitsPerPixel), float(y / unitsPerPixel),
                    int(unitsPerPixel));
    // The text was drawn with a pen the canvas knows nothing of; without this call the next
    // primitive could take its own colour for still set.
    c.penChanged();
}

} // namespace

void ClrHandles(ProgramState &state) { state.DieView.Handles.fill(HandleBox{}); }

// The canvas lives for this one redraw, so the fonts and label size it caches are worked out
// afresh on the next call.
void DrawDieData(QPainter &painter, ProgramState &state, QPainter *scratch)
{
    DieCanvas c(painter, state, scratch);
    DrawDieData(c);
}

void DrawDieData(DieCanvas &c)
{
    ProgramState &s = c.state();
    DieViewState &v = s.DieView;
    // Any of these three states leaves the view untouched, and FrameWorld at the end is not
    // reached either.
    if (s.SuppressRedraw || v.RotatePreview || v.Hidden)
        return;
    // The view was cleared by whoever painted the layers below.
    if (s.Technology)
        DrawFlippedMark(c);
    // An outline counts as present only if both of its end coordinates are non-zero. Without one,
    // no pads, labels or handles are drawn, but FrameWorld still runs.
    if (s.DieOutlineEX != 0 && s.DieOutlineEY != 0) {
        if (!v.MovePointer)
            c.DRoutline(s.DieOutlineSX, s.DieOutlineSY, s.DieOutlineEX, s.DieOutlineEY, DieColor::Yellow);
        if (v.Tab == 0)
            DrawOriginCross(c);
        // While the outline is being edited its handles take the place of the pads, which are held
        // back further down.
        const bool editOutline = s.EditMode == QLatin1String("EditDieOutline");
        if (editOutline)
            outlineHandles(c);
        if (!s.SD_Width.isEmpty() && !s.SD_Height.isEmpty())
            c.DRSD_Die(s.SD_LLx, s.SD_LLy, s.SD_LRx, s.SD_LRy, s.SD_URx, s.SD_URy, s.SD_ULx, s.SD_ULy,
                       DieColor::Yellow);
        if (!editOutline && s.ViewPadsAndPins && !s.Pads.empty()) {
            // Layer by layer: the pads, then their wires and bond pads, then the labels and
            // handles. Each layer draws the pads in list order; drawing a layer at a time lets
            // the lines of thousands of wires go to the screen in a few calls.
            const int n = int(s.Pads.size());
            // During a drag only the pads with a selection mark have their shapes and wires drawn.
            auto shown = [&](const DiePad &p) { return !v.Dragging || isSelected(p); };
            for (int i = 0; i < n; ++i) {
                const DiePad &p = s.Pads[size_t(i)];
                if (!shown(p))
                    continue;
                // The round test comes first, so on a flip chip even an SDPad is drawn as a
                // circle. The circle is taken from the pad's box: X1 = 100 and X2 = 140 give a
                // centre at 120 and a radius of 20, and fabs keeps the radius positive if the two
                // are swapped.
                if (padDrawnRound(p, s.Technology))
                    c.DrawCircle((p.X1 + p.X2) / 2, (p.Y1 + p.Y2) / 2, std::fabs(p.X1 - p.X2) / 2, i);
                else if (p.SDPad)
                    c.DRSD_Die(p.SDCornerX1, p.SDCornerY1, p.SDCornerX2, p.SDCornerY2, p.SDCornerX3, p.SDCornerY3,
                               p.SDCornerX4, p.SDCornerY4, DieColor::Blue);
                else if (s.ColorCode)
                    c.DRPFoutline(p.X1, p.Y1, p.X2, p.Y2, i);
                else
                    c.DRoutline(p.X1, p.Y1, p.X2, p.Y2, DieColor::Blue);
            }
            if (v.Tab == 1)
                for (int i = 0; i < n; ++i) {
                    const DiePad &p = s.Pads[size_t(i)];
                    if (shown(p) && !p.Tier.isEmpty())
                        DrawWBP(c, i);
                }
            for (int i = 0; i < n; ++i) {
                const DiePad &p = s.Pads[size_t(i)];
                if (v.DrawToScratch && (p.PadName == QLatin1String("1") || p.PadName == QLatin1String("2"))) {
                    // Pin pointers of the data-sheet picture.
                    c.setScratchLineStyle(p.PadName == QLatin1String("1") ? 1 : 2);
                    c.DRCline(p.X, p.Y, (s.DieOutlineEX - s.DieOutlineSX) / 2, (s.DieOutlineEY - s.DieOutlineSY) / 2,
                              DieColor::Black);
                    // Empties the line queue while the pointer's dash or dot style is still set;
                    // after that the style returns to solid for everything that follows.
                    c.flush();
                    c.setScratchLineStyle(0);
                }
                // This pass leaves out the labels during a drag, even those of the selected pads;
                // the pass after the stitches has no such test.
                if (!v.Dragging)
                    PadTxt(c, i);
                if (v.Tab == 0 && p.Selected == QLatin1String("Y"))
                    padHandles(c, p);
            }
            // With a SD_FileName set, the stitches are drawn over everything so far, so the labels
            // are drawn a second time to lie on top of them.
            if (!s.SD_FileName.isEmpty()) {
                DrawStich(c);
                for (int i = 0; i < n; ++i)
                    PadTxt(c, i);
            }
        }
    }
    FrameWorld(s);
}

// Each pad is finished with its label and handles before the next begins, so where pads overlap, a
// later one covers the label of an earlier one. DrawDieData avoids this by drawing in layers.
void DrawAllDiePads(DieCanvas &c)
{
    for (int i = 0; i < int(c.state().Pads.size()); ++i)
        DrawDiePad(c, i);
}

// Draws one pad with its label and handles but without its wire or bond pad. Pads marked SDPad are
// skipped altogether.
void DrawDiePad(DieCanvas &c, int i)
{
    ProgramState &s = c.state();
    const DiePad &p = s.Pads[size_t(i)];
    if (p.SDPad)
        return;
    if (padDrawnRound(p, s.Technology)) {
        c.DrawCircle((p.X1 + p.X2) / 2, (p.Y1 + p.Y2) / 2, std::fabs(p.X1 - p.X2) / 2, i);
    } else if (s.ColorCode) {
        c.DRPFoutline(p.X1, p.Y1, p.X2, p.Y2, i);
    } else {
        // The flag list may be shorter than the pad list, so the index is checked before the flag
        // is read; a pad beyond its end counts as not yet renumbered.
        const auto &flags = s.DieView.RenumberedFlags;
        const bool renumbered = s.EditMode == QLatin1String("RenumberManual") && i < int(flags.size())
            && flags[size_t(i)] != 0;
        // The yellow or white goes down first so that the blue outline stays visible on top of it.
        c.DRFoutline(p.X1, p.Y1, p.X2, p.Y2, renumbered ? DieColor::Yellow : DieColor::White);
        c.DRoutline(p.X1, p.Y1, p.X2, p.Y2, DieColor::Blue);
    }
    if (!s.DieView.Dragging)
        PadTxt(c, i);
    if (p.Selected == QLatin1String("Y"))
        padHandles(c, p);
}

// Puts the pad's name centred on its anchor, on the view and the scratch picture, then hands over
// to SBPtxt on tab 1. The early returns, for an SDPad on tab 0 or a label size below 3 points, end
// the whole function, so SBPtxt is not reached from them.
void PadTxt(DieCanvas &c, int i)
{
    ProgramState &s = c.state();
    const DieViewState &v = s.DieView;
    const DiePad &p = s.Pads[size_t(i)];
    if (s.ViewCBPNumbers) {
        if (v.Tab == 0 && p.SDPad)
            return;
        if (!p.PadName.isEmpty()) {
            const double size = c.labelPoints();
            if (size < 3)
                return;
            const DieCanvas::LabelFont &f = c.viewFont(size);
            const ViewTransform &t = c.transform();
            const double unit = t.twipsPerPixel;
            const double ax = p.SDPad ? p.SDX : p.X, ay = p.SDPad ? p.SDY : p.Y;
            // Text is measured in pixels; multiplying by twipsPerPixel gives view units, the units
            // of the anchor and viewWindow. At 15 twips a name 40 pixels wide measures 600 units
            // and starts 300 to the left of the anchor.
            const double w = f.text->width(p.PadName) * unit;
            const double h = f.text->height() * unit;
            const QPointF anchor = t.pictureToView(ax, ay);
            const double x = anchor.x() - w / 2, y = anchor.y() - h / 2;
            const QRectF &view = c.viewWindow();
            // Only the label's top-left corner decides: a name starting left of or above the
            // window is dropped whole, while one running out at the right or bottom is still
            // drawn.
            if (x > view.left() && x <= view.right() && y > view.top() && y <= view.bottom()) {
                // Fetching the painter flushes the queued lines, so the call matters even when the
                // label is stamped straight into the image and pt goes unused: lines drawn
                // afterwards would cross the name.
                QPainter &pt = c.painter();
                if (!c.onDevice(QRectF(x / unit, y / unit, w / unit, h / unit).adjusted(-1, -1, 1, 1))) {
                    // Off the device (a piece of the view drawn alone): nothing to show.
                } else if (c.directImage() && f.text->stamps()) {
                    f.text->draw(*c.directImage(), p.PadName, QPointF(x / unit, y / unit),
                                 rgbFromBgr(DieColor::Magenta));
                } else {
                    pt.setFont(f.font);
                    pt.setPen(colorFromBgr(DieColor::Magenta));
                    // drawText takes the baseline, while x and y are the top-left corner, hence
                    // the added ascent.
                    pt.drawText(QPointF(x / unit, y / unit + f.metrics->ascent()), p.PadName);
                    c.penChanged();
                }
                if (c.scratchOn()) {
                    QPainter &sp = *c.scratch();
                    QFont sf = f.font;
                    // The scratch picture has its own scale: a 12 pixel font at a scale of 2.5
                    // becomes 30 pixels. The name is measured again in that font and centred anew,
                    // because text widths need not grow exactly with the font size.
                    sf.setPixelSize(std::max(1, int(std::lround(f.font.pixelSize() * c.scratchScale()))));
                    const QFontMetricsF sm(sf);
                    sp.setFont(sf);
                    sp.setPen(Qt::black);
                    const QPointF sa = anchor * c.scratchScale() / unit;
                    sp.drawText(QPointF(sa.x() - sm.horizontalAdvance(p.PadName) / 2,
                                        sa.y() - sm.height() / 2 + sm.ascent()),
                                p.PadName);
                }
            }
        }
    }
    if (v.Tab == 1 && s.ViewSBPNumbers)
        SBPtxt(c, i);
}

// Places the label of a pad's bond pad just beyond the pad's outer end and along its axis. It
// gives up silently if the tier is invalid, the pad has no side, the name is empty or SBPLabelText
// yields nothing.
void SBPtxt(DieCanvas &c, int i)
{
    ProgramState &s = c.state();
    const DieViewState &v = s.DieView;
    const DiePad &p = s.Pads[size_t(i)];
    if (v.MovePointer || p.Tier.isEmpty() || !s.ViewCBPNumbers || (v.Tab == 0 && p.SDPad) || p.PadName.isEmpty())
        return;
    const int t = tierIndex(p.Tier);
    if (t < 0)
        return;
    const std::optional<QString> text = SBPLabelText(p);
    if (!text)
        return;
    const QString &label = *text;
    const double fontPoints = c.labelPoints();
    const int size = roundEven(fontPoints);
    const int angle = SBPLabelAngle(p);
    // Zoom divides the text sizes below, so zero has to be ruled out first.
    if (s.Zoom == 0 || fontPoints <= 0)
        return;
    const DieCanvas::LabelFont &f = c.viewFont(fontPoints);
    const ViewTransform &tr = c.transform();
    const double unit = tr.twipsPerPixel;
    // Pixels times twips divided by Zoom are picture units, the units of the corner coordinates.
    // The width of an "X" serves as the gap between bond pad and label, and wL is that gap plus
    // the label itself.
    const double wX = f.text->width(QStringLiteral("X")) * unit / s.Zoom;
    const double wL = wX + f.text->width(label) * unit / s.Zoom;
    const double h = f.text->height() * unit / s.Zoom;
    const double B = s.Tiers[size_t(t)].BPH;
    const double CX1 = p.WBPCornerX1, CX2 = p.WBPCornerX2, CX3 = p.WBPCornerX3, CX4 = p.WBPCornerX4;
    const double CY1 = p.WBPCornerY1, CY2 = p.WBPCornerY2, CY3 = p.WBPCornerY3, CY4 = p.WBPCornerY4;
    double sx = 0, sy = 0;
    const QChar e = firstUpper(p.Edge);
    if (e == QLatin1Char('L') || e == QLatin1Char('R')) {
        // cdiv is the bond pad's length in picture units. Dividing a corner difference along that
        // length by it gives a direction, which is then scaled by wL or wX. It is zero when the
        // scale or BPH is, and then no direction exists.
        const double cdiv = s.ScaleX * B;
        if (cdiv == 0)
            return;
        if (e == QLatin1Char('L')) {
            // Text starts at its left end, so on the left side it must begin a full wL away from
            // the pad to end one gap before it. With corners 2 and 3 at x = 300 and 500, cdiv =
            // 200 and wL = 50, sx moves 50 to the left. On the right side the gap wX alone is
            // enough. Subtracting h halves out to centre the text across the axis.
            sx = (CX1 + CX2) / 2 + wL * (CX2 - CX3) / cdiv;
            sy = (CY1 + CY2 - h) / 2 + wL * (CY2 - CY3) / cdiv;
        } else {
            sx = (CX3 + CX4) / 2 - wX * (CX2 - CX3) / cdiv;
            sy = (CY3 + CY4 - h) / 2 - wX * (CY2 - CY3) / cdiv;
        }
    } else if (e == QLatin1Char('B') || e == QLatin1Char('T')) {
        const double cdiv = s.ScaleY * B;
        if (cdiv == 0)
            return;
        if (e == QLatin1Char('B')) {
            // Here the text is turned by about a quarter and reads upwards, so its height is taken
            // off x instead of y. Below the die it starts at the far end, wL away; above the die
            // it starts one gap from the pad.
            sx = (CX2 + CX3 - h) / 2 - wL * (CX4 - CX3) / cdiv;
            sy = (CY2 + CY3) / 2 - wL * (CY4 - CY3) / cdiv;
        } else {
            sx = (CX1 + CX4 - h) / 2 + wX * (CX4 - CX3) / cdiv;
            sy = (CY1 + CY4) / 2 + wX * (CY4 - CY3) / cdiv;
        }
    } else {
        return; // no side: the label has no place
    }
    const QPointF at = tr.pictureToView(sx, sy);
    const QRectF &view = c.viewWindow();
    if (at.x() < view.left() || at.x() > view.right() || at.y() < view.top() || at.y() > view.bottom() || size < 1)
        return;
    // Turned about its corner, the text stays within its length and height of it (in the
    // size it is printed in, which the view font's only rounds).
    const double reach = 1.5 * (f.text->width(label) + f.text->height()) + 4;
    // The area tested is a square around the corner, so it holds for any angle. A label 60 pixels
    // wide and 14 high gets a reach of 1.5 * 74 + 4 = 115 pixels.
    const QPointF corner = at / unit;
    if (c.onDevice(QRectF(corner.x() - reach, corner.y() - reach, 2 * reach, 2 * reach)))
        printAngledText(c, c.painter(), label, size, angle, at.x(), at.y(), unit, colorFromBgr(DieColor::Magenta));
    if (c.scratchOn())
        printAngledText(c, *c.scratch(), label, size, angle, at.x() * c.scratchScale(), at.y() * c.scratchScale(),
                        unit, Qt::black);
}

// Builds the label as the package pin in brackets followed by the pad name. Of merged pads only
// the one with suffix "A" gets a label, and its name loses the last character: pin "12" and name
// "7A" give "(12) 7" when merged and "(12) 7A" when not.
std::optional<QString> SBPLabelText(const DiePad &p)
{
    if (p.MergeSBP && p.SplitSuffix.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringView name = p.MergeSBP ? QStringView(p.PadName).left(p.PadName.size() - 1) : QStringView(p.PadName);
    QString label;
    label.reserve(p.PckagePin.size() + name.size() + 3);
    label.append(QLatin1Char('('));
    label.append(p.PckagePin);
    label.append(QLatin1String(") "));
    label.append(name);
    return label;
}

// Gives the angle in tenths of a degree, as printAngledText takes it. A rotation of 370 folds to
// 10 and gives 100; one that is not finite counts as 0. On side B that 100 becomes 1000 when the
// bond pad lies right of the pad and 800 otherwise. When both have the same x, B and T both use
// 900 - angle.
int SBPLabelAngle(const DiePad &p)
{
    // A label turns the same every full turn: an angle a file holds beyond one is folded first.
    const double rot = std::isfinite(p.WBPRot) ? std::fmod(double(p.WBPRot), 360.0) : 0.0;
    const int angle = roundEven(rot * 10);
    switch (firstUpper(p.Edge).unicode()) {
    case 'L': return p.WBPY < p.Y ? -angle : angle;
    case 'R': return p.WBPY > p.Y ? -angle : angle;
    case 'B': return p.WBPX > p.X ? angle + 900 : 900 - angle;
    case 'T': return p.WBPX >= p.X ? 900 - angle : angle + 900;
    default: return angle;
    }
}

// Draws the wire from the pad to its bond pad and then the bond pad, whose shape depends on the
// side, on BPEnds and on OrthoAngle. Both ends of the wire use the site coordinates if the
// matching offset flag is set, otherwise the plain positions. Without a valid tier neither wire
// nor bond pad appears.
void DrawWBP(DieCanvas &c, int i)
{
    ProgramState &s = c.state();
    if (s.DieView.Tab != 1)
        return;
    const DiePad &p = s.Pads[size_t(i)];
    const quint32 col = isSelected(p) ? DieColor::Yellow : DieColor::White;
    float x0, y0;
    if (!p.SDPad) {
        x0 = p.CBPUseOffset ? p.CBPSiteX : p.X;
        y0 = p.CBPUseOffset ? p.CBPSiteY : p.Y;
    } else {
        x0 = p.SDPUseOffset ? p.SDPSiteX : p.SDX;
        y0 = p.SDPUseOffset ? p.SDPSiteY : p.SDY;
    }
    const float x1 = p.SBPUseOffset ? p.SBPSiteX : p.WBPX;
    const float y1 = p.SBPUseOffset ? p.SBPSiteY : p.WBPY;
    const int t = tierIndex(p.Tier);
    if (t < 0)
        return;
    const Tier &tier = s.Tiers[size_t(t)];
    const ViewTransform &tr = c.transform();
    // The mean of both scales turns the wire's thickness into picture units, Zoom into view units
    // and twipsPerPixel into pixels: scales of 100, Wire 1.5, Zoom 2 and 15 twips give 20 pixels.
    const double w = (s.ScaleY + s.ScaleX) / 2.0 * tier.Wire * s.Zoom / tr.twipsPerPixel;
    c.setPenWidth(penPixels(w));
    c.DRCline(x0, y0, x1, y1, col);
    // The canvas keeps its pen width, so it must go back to 1 or the bond pad's outline would be
    // as thick as the wire.
    c.setPenWidth(1);

    const QChar e = firstUpper(p.Edge);
    const bool sideLR = e == QLatin1Char('L') || e == QLatin1Char('R');
    const bool ortho = tier.OrthoAngle == QLatin1String("Ortho");
    // Half the length (BPH) and half the width (BPW) of the bond pad, scaled for each axis. On the
    // left and right sides the length runs along x, on the others along y.
    const float hx = s.ScaleX * tier.BPH / 2, wx = s.ScaleX * tier.BPW / 2;
    const float hy = s.ScaleY * tier.BPH / 2, wy = s.ScaleY * tier.BPW / 2;
    const float X = p.WBPX, Y = p.WBPY;
    {
        // Seen from afar a bond pad is a dot of a few pixels: one fill instead of its outline.
        QPointF box[4];
        if (!ortho) {
            box[0] = QPointF(p.WBPCornerX1, p.WBPCornerY1);
            box[1] = QPointF(p.WBPCornerX2, p.WBPCornerY2);
            box[2] = QPointF(p.WBPCornerX3, p.WBPCornerY3);
            box[3] = QPointF(p.WBPCornerX4, p.WBPCornerY4);
        } else {
            const float ex = sideLR ? hx : wx, ey = sideLR ? wy : hy;
            box[0] = QPointF(X - ex, Y - ey);
            box[1] = QPointF(X + ex, Y - ey);
            box[2] = QPointF(X + ex, Y + ey);
            box[3] = QPointF(X - ex, Y + ey);
        }
        // On the scratch picture the box outline keeps its colour; lines and caps are black.
        const bool outlineBox = tier.BPEnds == QLatin1String("Flat") && ortho;
        // The filled box replaces all that follows, caps included, so drawing ends here.
        if (c.fillIfTiny(box, 4, col, outlineBox ? col : DieColor::Black))
            return;
    }
    if (tier.BPEnds == QLatin1String("Flat")) {
        if (ortho) {
            if (sideLR)
                c.DRoutline(X - hx, Y - wy, X + hx, Y + wy, col);
            else
                c.DRoutline(X - wx, Y - hy, X + wx, Y + hy, col);
        } else {
            c.DRCline(p.WBPCornerX1, p.WBPCornerY1, p.WBPCornerX2, p.WBPCornerY2, col);
            c.DRCline(p.WBPCornerX2, p.WBPCornerY2, p.WBPCornerX3, p.WBPCornerY3, col);
            c.DRCline(p.WBPCornerX3, p.WBPCornerY3, p.WBPCornerX4, p.WBPCornerY4, col);
            c.DRCline(p.WBPCornerX4, p.WBPCornerY4, p.WBPCornerX1, p.WBPCornerY1, col);
        }
        return;
    }
    // circleViewRadius expects view units, so Zoom is multiplied in here while the centres stay in
    // picture units. ScaleX 100, BPW 3 and Zoom 0.5 give 75.
    const float r = float(roundEven(double(s.ScaleX) * tier.BPW / 2 * s.Zoom));
    if (sideLR && !ortho) {
        c.circleViewRadius((p.WBPCoreX1 + p.WBPCoreX2) / 2, (p.WBPCoreY1 + p.WBPCoreY2) / 2, r, col);
        c.circleViewRadius((p.WBPCoreX3 + p.WBPCoreX4) / 2, (p.WBPCoreY3 + p.WBPCoreY4) / 2, r, col);
        c.DRCline(p.WBPCoreX2, p.WBPCoreY2, p.WBPCoreX3, p.WBPCoreY3, col);
        c.DRCline(p.WBPCoreX1, p.WBPCoreY1, p.WBPCoreX4, p.WBPCoreY4, col);
    } else if (sideLR) {
        // The cap centres are drawn in by half the width, so that the caps do not lengthen the
        // pad: with hx = 200 and wx = 50 they sit at X - 150 and X + 150, and caps of radius 50
        // end at the full 200.
        const float xa = X - hx + wx, xb = X + hx - wx, ya = Y - wy, yb = Y + wy;
        c.circleViewRadius(xa, Y, r, col);
        c.circleViewRadius(xb, Y, r, col);
        c.DRCline(xa, ya, xb, ya, col);
        c.DRCline(xa, yb, xb, yb, col);
    } else if (!ortho) {
        c.circleViewRadius((p.WBPCoreX1 + p.WBPCoreX4) / 2, (p.WBPCoreY1 + p.WBPCoreY4) / 2, r, col);
        c.circleViewRadius((p.WBPCoreX2 + p.WBPCoreX3) / 2, (p.WBPCoreY2 + p.WBPCoreY3) / 2, r, col);
        c.DRCline(p.WBPCoreX1, p.WBPCoreY1, p.WBPCoreX2, p.WBPCoreY2, col);
        c.DRCline(p.WBPCoreX3, p.WBPCoreY3, p.WBPCoreX4, p.WBPCoreY4, col);
    } else {
        const float ya = Y - hy + wy, yb = Y + hy - wy, xa = X - wx, xb = X + wx;
        c.circleViewRadius(X, ya, r, col);
        c.circleViewRadius(X, yb, r, col);
        c.DRCline(xa, ya, xa, yb, col);
        c.DRCline(xb, ya, xb, yb, col);
    }
}

// Draws the lines that join pairs of pads by name, on tab 1 only and not during a drag. Their
// width comes from the first active tier; if no tier is active, nothing is drawn.
void DrawStich(DieCanvas &c)
{
    ProgramState &s = c.state();
    if (s.DieView.Tab != 1 || s.Stitches.empty())
        return;
    int t = -1;
    for (int k = 0; k < TierCount && t < 0; ++k)
        if (s.Tiers[size_t(k)].isActive())
            t = k;
    if (t < 0)
        return;
    const double w = (s.ScaleY + s.ScaleX) / 2.0 * s.Tiers[size_t(t)].Wire * s.Zoom / c.transform().twipsPerPixel;
    c.setPenWidth(penPixels(w));
    if (!s.DieView.Dragging) {
        // Pad indexes by name, in list order: a stitch's ends are the last pads of each name
        // up to the first index at which both names have been seen.
        QHash<QString, std::vector<int>> byName;
        for (int i = 0; i < int(s.Pads.size()); ++i)
            byName[s.Pads[size_t(i)].PadName].push_back(i);
        auto endPoint = [&](const DiePad &p) {
            if (p.SDPad)
                return p.SDPUseOffset ? QPointF(p.SDPSiteX, p.SDPSiteY) : QPointF(p.SDX, p.SDY);
            return p.BDPUseOffset ? QPointF(p.BDPSiteX, p.BDPSiteY) : QPointF(p.X, p.Y);
        };
        for (const NamePair &st : s.Stitches) {
            if (st.Name1 == st.Name2)
                continue; // a pad of that name always gives end A: end B is never found
            const auto a = byName.constFind(st.Name1), b = byName.constFind(st.Name2);
            if (a == byName.cend() || b == byName.cend())
                continue;
            // Both names have been seen once the later of their first indexes is reached. With one
            // name at 2, 5 and 9 and the other at 6, k is 6, the ends are pads 5 and 6, and pad 9
            // is ignored. Neither first index exceeds k, so ia and ib are always set.
            const int k = std::max(a->front(), b->front());
            int ia = -1, ib = -1;
            bool sel = false;
            for (int idx : *a)
                if (idx <= k) {
                    ia = idx;
                    // A selected pad of either name up to k turns the stitch yellow, even if a
                    // later pad of that name supplies the end point.
                    sel = sel || isSelected(s.Pads[size_t(idx)]);
                }
            for (int idx : *b)
                if (idx <= k) {
                    ib = idx;
                    sel = sel || isSelected(s.Pads[size_t(idx)]);
                }
            const QPointF pa = endPoint(s.Pads[size_t(ia)]), pb = endPoint(s.Pads[size_t(ib)]);
            c.DRCline(float(pa.x()), float(pa.y()), float(pb.x()), float(pb.y()),
                      sel ? DieColor::Yellow : DieColor::White);
        }
    }
    c.setPenWidth(1);
}

void DrawFlippedMark(DieCanvas &c)
{
    ProgramState &s = c.state();
    const ViewTransform &t = c.transform();
    // The mark is a tenth of the view's height, at 20 twips to the point: a PicHeight of 9000
    // gives 45 points.
    const double points = double(s.DieView.PicHeight) / 10 / 20;
    if (points <= 0)
        return;
    const DieCanvas::LabelFont &f = c.viewFont(points);
    const QString text = QStringLiteral("FLIPPED");
    // On the die centre, or with the lower-left origin on the upper-left corner of the outline.
    const double x = TextToX(s, QStringLiteral("0"));
    const double y = s.Center ? double(TextToY(s, QStringLiteral("0"))) : double(s.DieOutlineSY);
    const QPointF at = t.pictureToView(x, y);
    const double unit = t.twipsPerPixel;
    QPainter &p = c.painter();
    // The canvas's cached font is bold and shared with the labels, so a copy is changed, and it
    // needs metrics of its own because the cached ones are for bold text.
    QFont font = f.font;
    font.setBold(false);
    const QFontMetricsF m(font);
    p.setFont(font);
    p.setPen(colorFromBgr(DieColor::Yellow));
    // Centred on the origin, but kept whole inside the view: the upper-left corner of the
    // outline often lies at the view's edge.
    const QRectF area = p.window();
    const double w = m.horizontalAdvance(text), h = m.height();
    // The left and top limits are applied last, so a mark larger than the view keeps its beginning
    // visible and runs out at the right or bottom.
    const double left = std::max(area.left(), std::min(at.x() / unit - w / 2, area.right() - w));
    const double top = std::max(area.top(), std::min(at.y() / unit - h / 2, area.bottom() - h));
    p.drawText(QPointF(left, top + m.ascent()), text);
    c.penChanged();
}

// Draws the bare shape of one pad, with no label, handles or wire, and nothing for an unselected
// pad during a drag.
void DrawPadShape(DieCanvas &c, int i)
{
    ProgramState &s = c.state();
    const DiePad &p = s.Pads[size_t(i)];
    if (s.DieView.Dragging && p.Selected.isEmpty())
        return;
    if (padDrawnRound(p, s.Technology))
        c.DrawCircle((p.X1 + p.X2) / 2, (p.Y1 + p.Y2) / 2, std::fabs(p.X1 - p.X2) / 2, i);
    else if (s.ColorCode)
        c.DRPFoutline(p.X1, p.Y1, p.X2, p.Y2, i);
    else
        c.DRoutline(p.X1, p.Y1, p.X2, p.Y2, DieColor::Blue);
}

} // namespace tess
