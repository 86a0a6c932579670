/*
 * Paints the layer beneath the pads: a black ground, the die attach pad, the tier rings, the
 * origin cross and the split-ring boxes, in that order, so later parts cover earlier ones.
 * TierArcs() computes the geometry of bent rings from the state without changing it, and both the
 * ring drawing and the split-ring offset rely on it. Drawing a ring also stores the program-wide
 * scales, and for arcs the tier's arc values. Split-ring boxes read those scales, so their rings
 * are drawn first. StoreBackgroundLayerScales() gives the same scales without painting.
 */
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tess {

namespace {

// Goes by the first letter in either case, so an empty text is not ring style. The split-ring code
// asks for the exact word "Ring" instead.
bool ringStyle(const Tier &t) { return t.PadRing.left(1).compare(QLatin1String("R"), Qt::CaseInsensitive) == 0; }

// A pen width in pixels: at least one, and no wider than the painter takes (a tier value far out
// of range must not reach the int conversion).
int atLeastOne(double pixels)
{
    // NaN is replaced first because std::clamp would pass it through.
    return int(std::nearbyint(std::clamp(std::isnan(pixels) ? 1.0 : pixels, 1.0, double(DieCanvas::MaxPenWidth))));
}

// Points of a circle arc in picture units, counter-clockwise on the screen (y down) from
// angle a0 through a span; enough of them that the chord error stays below a quarter pixel.
std::vector<QPointF> arcPoints(double cx, double cy, double r, double a0, double span, double zoomPx)
{
    const double rPx = std::fabs(r) * zoomPx;
    int n = 8;
    if (rPx > 1) {
        // A chord leaves its arc by about r * step² / 8, so step² = 2 / r gives a quarter pixel. A
        // radius of 800 pixels has a step of 0.05, and a span of 1 radian takes about 20 pieces.
        const double step = std::sqrt(2.0 / rPx);
        const double wanted = std::ceil(std::fabs(span) / step);
        // The comparison comes before the int conversion, so an infinite or NaN count ends at 2048
        // too.
        n = wanted < 2048 ? int(std::max(8.0, wanted)) : 2048;
    }
    std::vector<QPointF> pts;
    pts.reserve(size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double a = a0 + span * k / n;
        // The sine is subtracted because y grows downwards: pi / 2 is the top of the circle. A
        // negative radius puts the points on the opposite side of the centre.
        pts.emplace_back(cx + r * std::cos(a), cy - r * std::sin(a));
    }
    return pts;
}

} // namespace

// A non-zero bulge bends the ring unless FlatArc is exactly "Flat". The tier index is not checked
// here; callers pass a valid one.
bool TierDrawnAsArc(const ProgramState &s, int t)
{
    const Tier &tier = s.Tiers[size_t(t)];
    return tier.Bulge != 0 && tier.FlatArc != QLatin1String("Flat");
}

// Returns nothing for a tier out of range, a die size of 0 or a sagitta of 0, so callers must test
// the result before using it.
std::optional<TierArcGeometry> TierArcs(const ProgramState &s, int t)
{
    if (t < 0 || t >= TierCount)
        return std::nullopt;
    const Tier &tier = s.Tiers[size_t(t)];
    const double H = TextToNumber(s.DieHeight), W = TextToNumber(s.DieWidth);
    if (H == 0 || W == 0 || tier.Bulge == 0)
        return std::nullopt;
    TierArcGeometry g;
    // The scales as the ring drawing takes them: from the outline and the die size.
    g.scaleY = float(std::fabs(s.DieOutlineSY - s.DieOutlineEY) / H);
    g.scaleX = float(std::fabs(s.DieOutlineSX - s.DieOutlineEX) / W);
    const double bph = tier.BPH;
    const double mX = g.scaleX * bph, mY = g.scaleY * bph;
    const double sTop = g.scaleY * tier.Bulge, sSide = g.scaleX * tier.Bulge;
    // The radius formulas divide by the sagitta, which is also 0 when the outline has no extent.
    if (sTop == 0 || sSide == 0)
        return std::nullopt;
    // The ring rectangle from the outline and the tier distance, never from what an earlier
    // drawing or load left in the record: a changed distance or outline counts at once.
    const float ringX1 = s.DieOutlineSX - float(g.scaleX) * tier.Dist;
    const float ringX2 = s.DieOutlineEX + float(g.scaleX) * tier.Dist;
    const float ringY1 = s.DieOutlineSY - float(g.scaleY) * tier.Dist;
    const float ringY2 = s.DieOutlineEY + float(g.scaleY) * tier.Dist;
    // The arc follows the middle of the band, half a bond pad height outside the ring rectangle at
    // each end; together that adds one whole height to the chord.
    const double c = (double(ringX2) - ringX1) + g.scaleX * bph;
    // Radius from sagitta s and chord c: s = 10 and c = 100 give (100 + 2500) / 20 = 130. A
    // negative bulge gives a negative radius, which makes the band bow inwards.
    const double R = (sTop * sTop + c * c / 4) / (2 * sTop);
    g.topBottomR = R;
    g.topBottomChord = c;
    g.topBottomHalfAngle = std::fabs(std::atan((c / 2) / R));
    // Places the centre so that the arc's highest point lies one sagitta above the band's middle
    // line. With ringY1 = 1000, mY = 40, sTop = 10 and R = 130 the centre is at 1100 and the arc
    // peaks at 970, 10 above the line at 980.
    g.topC = ringY1 - sTop - mY / 2 + R;
    g.bottomC = ringY2 + sTop + mY / 2 - R;
    // The left and right chords run along y: their half bond pads are scaled in y.
    const double c2 = (double(ringY2) - ringY1) + g.scaleY * bph;
    const double R2 = (sSide * sSide + c2 * c2 / 4) / (2 * sSide);
    g.leftRightR = R2;
    g.leftRightChord = c2;
    g.leftRightHalfAngle = std::fabs(std::atan((c2 / 2) / R2));
    g.leftC = ringX1 - sSide - mX / 2 + R2;
    g.rightC = ringX2 + sSide + mX / 2 - R2;
    g.centreX = (double(s.DieOutlineSX) + s.DieOutlineEX) / 2;
    g.centreY = (double(s.DieOutlineSY) + s.DieOutlineEY) / 2;
    return g;
}

// Distance the arc lies outside the straight band at the split's position: the full sagitta less
// the arc's drop from its peak. With sagitta 10 and R = 130 it is 10 in the middle and, 50 to the
// side, 10 - (130 - 120) = 0. Without arc geometry it is 0.
float SplitRingArcOffset(const ProgramState &s, int i)
{
    const RingSplit &sp = s.SplitRings[size_t(i)];
    const auto g = TierArcs(s, sp.Tier);
    if (!g)
        return 0;
    const Tier &tier = s.Tiers[size_t(sp.Tier)];
    const QChar e = sp.Edge.isEmpty() ? QChar() : sp.Edge.at(0).toUpper();
    if (e == QLatin1Char('L') || e == QLatin1Char('R')) {
        const double R = float(g->leftRightR);
        // The distance is measured along the edge from the die's centre. The fabs below keeps the
        // square root defined when the position lies beyond the radius.
        const double d = sp.Pos - g->centreY;
        return float(g->scaleX * tier.Bulge - (R - std::sqrt(std::fabs(R * R - d * d))));
    }
    const double R = float(g->topBottomR);
    const double d = g->centreX - sp.Pos;
    return float(g->scaleY * tier.Bulge - (R - std::sqrt(std::fabs(R * R - d * d))));
}

void DrawBackgroundLayer(DieCanvas &c, bool writeFlag)
{
    ProgramState &s = c.state();
    QPainter &p = c.painter();
    p.save();
    // The fill covers the whole device in its own pixels, so the transform is dropped, and Source
    // mode replaces old pixels whatever their alpha. The restore brings the caller's painter
    // settings back.
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), p.device() ? QSize(p.device()->width(), p.device()->height()) : QSize()),
               Qt::black);
    p.restore();
    if (s.ViewDieAttachPad && s.DieView.DieAttachDrawer)
        s.DieView.DieAttachDrawer(c, writeFlag);
    if (s.DieView.Tab == 1 && !s.DieView.Dragging)
        for (int t = 0; t < TierCount; ++t)
            if (s.Tiers[size_t(t)].isActive())
                DrawTierRing(c, t);
    DrawOriginCross(c);
    if (!s.SplitRings.empty())
        DrawSplitRings(c);
}

void DrawOriginCross(DieCanvas &c)
{
    const ProgramState &s = c.state();
    float cx, cy;
    // Centred, the cross takes the middle of the outline, counted rightwards from SX and upwards
    // from EY; otherwise it takes the corner at SX, EY, the lower left when SX is the left edge
    // and EY the bottom.
    if (s.Center) {
        cx = s.DieOutlineSX + std::fabs(s.DieOutlineSX - s.DieOutlineEX) / 2;
        cy = s.DieOutlineEY - std::fabs(s.DieOutlineSY - s.DieOutlineEY) / 2;
    } else {
        cx = s.DieOutlineSX;
        cy = s.DieOutlineEY;
    }
    c.DRCline(cx - 400, cy, cx + 400, cy, DieColor::Red);
    c.DRCline(cx, cy - 400, cx, cy + 400, DieColor::Red);
}

namespace {

// The scales a tier ring is drawn with, stored program-wide first: from the die outline and
// the die size. False when a die size of 0 leaves the ring undrawn.
bool storeRingScales(ProgramState &s)
{
    const float H = TextToNumber(s.DieHeight), W = TextToNumber(s.DieWidth);
    if (H == 0)
        return false;
    s.ScaleY = std::fabs(s.DieOutlineSY - s.DieOutlineEY) / H;
    // ScaleY is already stored at this point, so a width of 0 leaves a new ScaleY beside the
    // earlier ScaleX.
    if (W == 0)
        return false;
    s.ScaleX = std::fabs(s.DieOutlineSX - s.DieOutlineEX) / W;
    return true;
}

} // namespace

// Repeats the conditions under which DrawBackgroundLayer() and DrawSplitRings() draw a ring; a
// change to either must be made here too. The split-ring part has no tab or drag test because
// DrawSplitRings() has none. If no ring would be drawn, the scales stay as they are.
void StoreBackgroundLayerScales(ProgramState &s)
{
    bool drawsARing = false;
    if (s.DieView.Tab == 1 && !s.DieView.Dragging)
        for (const Tier &t : s.Tiers)
            drawsARing = drawsARing || t.isActive();
    if (!s.SplitRings.empty())
        for (const Tier &t : s.Tiers)
            drawsARing = drawsARing || (t.PadRing == QLatin1String("Ring") && t.isActive());
    if (drawsARing)
        storeRingScales(s);
}

// Draws each side as one line along the middle of the band, with a pen as wide as the band. Tiers
// that are not ring style get the same lines in the current pen width.
void DrawTierRing(DieCanvas &c, int t)
{
    ProgramState &s = c.state();
    Tier &tier = s.Tiers[size_t(t)];
    if (!tier.isActive())
        return;
    if (!storeRingScales(s))
        return;

    const ViewTransform &tr = c.transform();
    const bool ring = ringStyle(tier);
    const double bph = tier.BPH;
    const double mX = s.ScaleX * bph, mY = s.ScaleY * bph;
    // A bond pad height of 4 at a scale of 150, zoom 1 and 15 twips per pixel gives a pen of 40
    // pixels. Sides running along x take their thickness from the y scale, and the others from the
    // x scale.
    const int widthTB = atLeastOne(s.ScaleY * bph * s.Zoom / s.TwipsPerPixelY);
    const int widthLR = atLeastOne(s.ScaleX * bph * s.Zoom / s.TwipsPerPixelX);
    const int guide = c.penWidth();
    const double zoomPx = double(s.Zoom) / tr.twipsPerPixel;
    auto piece = [&](const std::vector<QPointF> &pts, bool topBottom) {
        c.setPenWidth(ring ? (topBottom ? widthTB : widthLR) : guide);
        const double scratchWidth = ring ? std::max(1.0, (topBottom ? s.ScaleY : s.ScaleX) * bph * s.Zoom
                                                             / tr.twipsPerPixel * c.scratchScale())
                                         : 1.0;
        c.polyline(pts.data(), int(pts.size()), DieColor::RingGrey, scratchWidth);
        // Later lines expect a thin pen, so the band's width must not stay set.
        if (ring)
            c.setPenWidth(1);
    };

    // Flat sides use the ring rectangle held in the tier; the arcs below derive theirs from the
    // outline and the distance.
    if (!TierDrawnAsArc(s, t)) {
        const double u = tier.RingX1 - mX / 2, v = tier.RingX2 + mX / 2;
        const double top = tier.RingY1 - mY / 2, bot = tier.RingY2 + mY / 2;
        piece({QPointF(u, top), QPointF(v, top)}, true);
        piece({QPointF(u, bot), QPointF(v, bot)}, true);
        piece({QPointF(u, top), QPointF(u, bot)}, false);
        piece({QPointF(v, top), QPointF(v, bot)}, false);
        return;
    }
    const auto g = TierArcs(s, t);
    if (!g)
        return; // a zero sagitta: nothing to bend
    const double pi = M_PI;
    const double a = g->topBottomHalfAngle, a2 = g->leftRightHalfAngle;
    // Each arc is centred on its side's direction, pi / 2 for top, 3 * pi / 2 for bottom, pi for
    // left and 0 for right, and reaches the half angle to both sides.
    piece(arcPoints(g->centreX, g->topC, g->topBottomR, pi / 2 - a, 2 * a, zoomPx), true);
    tier.ArcTopC = g->topC;
    tier.ArcTopR = g->topBottomR;
    tier.ArcTopChord = g->topBottomChord;
    piece(arcPoints(g->centreX, g->bottomC, g->topBottomR, 3 * pi / 2 - a, 2 * a, zoomPx), true);
    tier.ArcBottomC = g->bottomC;
    tier.ArcBottomR = g->topBottomR;
    tier.ArcBottomChord = g->topBottomChord;
    piece(arcPoints(g->leftC, g->centreY, g->leftRightR, pi - a2, 2 * a2, zoomPx), false);
    tier.ArcLeftC = g->leftC;
    tier.ArcLeftR = g->leftRightR;
    tier.ArcLeftChord = g->leftRightChord;
    piece(arcPoints(g->rightC, g->centreY, g->leftRightR, -a2, 2 * a2, zoomPx), false);
    tier.ArcRightC = g->rightC;
    tier.ArcRightR = g->leftRightR;
    tier.ArcRightChord = g->leftRightChord;
}

// The rings come first: they store the scales the boxes are computed with, and the boxes must lie
// on top. An unselected split is black like the ground, so the ring appears cut there.
void DrawSplitRings(DieCanvas &c)
{
    ProgramState &s = c.state();
    for (int t = 0; t < TierCount; ++t) {
        const Tier &tier = s.Tiers[size_t(t)];
        if (tier.PadRing == QLatin1String("Ring") && tier.isActive())
            DrawTierRing(c, t);
    }
    for (int i = 0; i < int(s.SplitRings.size()); ++i)
        DrawSplitRing(c, i, s.SplitRings[size_t(i)].Sel ? DieColor::Yellow : DieColor::Black);
}

void DrawSplitRing(DieCanvas &c, int i, quint32 color)
{
    ProgramState &s = c.state();
    if (s.DieView.Tab != 1)
        return;
    RingSplit &sp = s.SplitRings[size_t(i)];
    if (sp.Tier < 0 || sp.Tier >= TierCount)
        return;
    const Tier &tier = s.Tiers[size_t(sp.Tier)];
    const bool arc = tier.FlatArc == QLatin1String("Arc");
    // On an arc tier the box reaches a quarter of the bond pad height further at both ends, as the
    // bent band is not parallel to it.
    const float w = arc ? tier.BPH / 4 * s.ScaleX : 0;
    const QChar e = sp.Edge.isEmpty() ? QChar() : sp.Edge.at(0).toUpper();
    float x1, y1, x2, y2;
    bool known = true;
    if (e == QLatin1Char('T') || e == QLatin1Char('B')) {
        // Gap is centred on Pos: Pos 3000, Gap 4 and a scale of 100 give 2800 to 3200. Across the
        // band the box starts at the ring rectangle and runs outwards by the bond pad height.
        x1 = sp.Pos - sp.Gap / 2 * s.ScaleX;
        x2 = sp.Pos + sp.Gap / 2 * s.ScaleX;
        if (e == QLatin1Char('T')) {
            y1 = tier.RingY1 + w;
            y2 = tier.RingY1 - s.ScaleY * tier.BPH - w;
        } else {
            y1 = tier.RingY2 - w;
            y2 = tier.RingY2 + s.ScaleY * tier.BPH + w;
        }
    } else if (e == QLatin1Char('L') || e == QLatin1Char('R')) {
        y1 = sp.Pos - sp.Gap / 2 * s.ScaleY;
        y2 = sp.Pos + sp.Gap / 2 * s.ScaleY;
        if (e == QLatin1Char('L')) {
            x1 = tier.RingX1 + w;
            x2 = tier.RingX1 - s.ScaleX * tier.BPH - w;
        } else {
            x1 = tier.RingX2 - w;
            x2 = tier.RingX2 + s.ScaleX * tier.BPH + w;
        }
    } else {
        // An edge other than T, B, L or R draws nothing and keeps the box stored earlier.
        known = false;
    }
    if (known) {
        if (arc) {
            // The box moves outwards with the bend: up at the top, down at the bottom, left and
            // right at the sides.
            const float o = SplitRingArcOffset(s, i);
            if (e == QLatin1Char('T')) {
                y1 -= o;
                y2 -= o;
            } else if (e == QLatin1Char('B')) {
                y1 += o;
                y2 += o;
            } else if (e == QLatin1Char('L')) {
                x1 -= o;
                x2 -= o;
            } else {
                x1 += o;
                x2 += o;
            }
        }
        c.DRFoutline(x1, y1, x2, y2, s.DieView.DrawToScratch ? DieColor::White : color);
        sp.BoxX1 = x1;
        sp.BoxY1 = y1;
        sp.BoxX2 = x2;
        sp.BoxY2 = y2;
    }
    // Top and left boxes are computed from the inside out, so their second corner is the smaller
    // one; the stored box is put in ascending order.
    if (sp.BoxX1 > sp.BoxX2)
        std::swap(sp.BoxX1, sp.BoxX2);
    if (sp.BoxY1 > sp.BoxY2)
        std::swap(sp.BoxY1, sp.BoxY2);
}

} // namespace tess
