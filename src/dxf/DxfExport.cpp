/*
 * Turns the program state into a complete DXF file. WriteDxfFile checks the state, reads the
 * template for the chosen version, has DxfDrawing build the whole drawing in memory and saves it
 * only when that succeeded. DxfDrawing copies the template without its entities, starts the
 * handles above the template's highest and calls the group writers whose options are switched on,
 * all appending to one DxfEntities. Positions in the state are picture units and pass through
 * Texts to become user coordinates, while widths, heights and extensions are user units and are
 * multiplied by ScaleX or ScaleY when they are added to a picture position.
 */
#include "dxf/DxfExport.h"

#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "dieattach/DieAttachPattern.h"

#include <QByteArrayList>
#include <QFile>

#include <cmath>

namespace tess {

namespace {

const QString kAttach = QStringLiteral("ATTACH");
const QString kWires = QStringLiteral("WIRES");
const QString kText = QStringLiteral("TEXT");
// Also serves as the width of the guide lines, which have none.
const QString kFlatZ = QStringLiteral("0.0");

// The user-coordinate texts of picture points.
struct Texts {
    // The frame is taken once, at construction, so a Texts object must not outlive a change of the
    // coordinate settings.
    explicit Texts(const ProgramState &s) : f(CoordFrame::of(s)) {}
    QString x(double v) const { return XToText(f, float(v)); }
    QString y(double v) const { return YToText(f, float(v)); }
    CoordFrame f;
};

// A number text as the drawing holds it, read back at the precision of its own digits.
double textValue(const QString &t) { return t.toDouble(); }

// A disc of diameter d around a point given by its texts: a closed polyline of two half
// circles through the ends of a horizontal diameter of d / 2, drawn d / 2 wide.
void discSingle(DxfEntities &out, const QString &cx, const QString &cy, float d, const QString &layer)
{
    // The centre is read back from its text, so the disc sits where the drawing's rounded line end
    // lies. With d = 4 the half circles have radius 1 and are drawn 2 wide, which covers radius 0
    // to 2, the full disc.
    const float x = TextToNumber(cx);
    out.WriteDXFDiscPline(DxfNumber(x - d / 4), DxfNumber(x + d / 4), cy, cy, layer, DxfNumber(d / 2));
}

void discDouble(DxfEntities &out, const QString &cx, const QString &cy, double d, const QString &layer)
{
    // Does the same as discSingle but computes in double, so the vertices can carry up to 15
    // digits; only the width is cut to seven.
    const double x = textValue(cx);
    out.WriteDXFDiscPline(DxfNumber(x - d / 4), DxfNumber(x + d / 4), cy, cy, layer, DxfNumber(float(d / 2)));
}

void pline(DxfEntities &out, const Texts &t, const AttachSegment &g, const QString &width)
{
    out.WriteDXFPline(t.x(g.x1), t.x(g.x2), t.y(g.y1), t.y(g.y2), kAttach, width);
}

// The tier index a pad's tier text names, -1 when it names none of the four.
int tierIndexOf(const DiePad &p)
{
    // The text is rounded to the nearest whole number, halves to the even one by default: 1.4
    // gives tier 1, 1.5 gives tier 2. NaN fails both comparisons below and also ends as -1.
    const double t = std::nearbyint(double(TextToNumber(p.Tier)));
    return t >= 0 && t < TierCount ? int(t) : -1;
}

bool leftOrRight(const DiePad &p)
{
    // Only the first letter counts, in either case; an empty edge yields a null character and so
    // counts as neither left nor right.
    const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
    return e == QLatin1Char('L') || e == QLatin1Char('R');
}

struct PointF {
    double x = 0, y = 0;
};

PointF mid(double x1, double y1, double x2, double y2) { return {(x1 + x2) / 2, (y1 + y2) / 2}; }

// The wire ends of a pad, picture units.
PointF substrateEnd(const DiePad &p) { return p.SBPUseOffset ? PointF{p.SBPSiteX, p.SBPSiteY} : PointF{p.WBPX, p.WBPY}; }
PointF baseDieEnd(const DiePad &p) { return p.CBPUseOffset ? PointF{p.CBPSiteX, p.CBPSiteY} : PointF{p.X, p.Y}; }
PointF stackedDieEnd(const DiePad &p) { return p.SDPUseOffset ? PointF{p.SDPSiteX, p.SDPSiteY} : PointF{p.SDX, p.SDY}; }
// The base end of a stitch has its own offset fields, BDP, so that a pad can carry a wire and a
// stitch at different places; without an offset both start at X, Y.
PointF stitchBaseEnd(const DiePad &p) { return p.BDPUseOffset ? PointF{p.BDPSiteX, p.BDPSiteY} : PointF{p.X, p.Y}; }

// The pads a stitch names: [0] the stacked-die pad, [1] the base-die pad; -1 when not found.
std::array<int, 2> stitchPads(const ProgramState &s, const NamePair &st)
{
    // The scan stops as soon as both names are found; until then a later pad of the same name
    // replaces an earlier one. Pads named A, A, B and a stitch of A and B give 1 and 2.
    std::array<int, 2> found{-1, -1};
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        const QString &n = s.Pads[size_t(i)].PadName;
        if (n == st.Name1)
            found[0] = i;
        if (n == st.Name2)
            found[1] = i;
        if (found[0] >= 0 && found[1] >= 0)
            break;
    }
    return found;
}

// One wire loop of a 3D drawing from P (height z0) to Q (height zq): up to 40 % of the loop
// height, bending towards Q while it climbs to the full height at 30 % of the extension, level
// to the full extension, then straight down to Q.
void loop3D(DxfEntities &out, const ProgramState &s, const Texts &t, PointF P, float z0, PointF Q, float zq, float H,
            float E, const QString &width)
{
    const double dx = Q.x - P.x, dy = Q.y - P.y;
    const double L = std::sqrt(dx * dx + dy * dy);
    // A wire whose ends coincide has no direction: it rises and falls in place.
    const double ux = L > 0 ? dx / L : 0, uy = L > 0 ? dy / L : 0;
    // E is in user units and f a fraction of it. With E = 10, ScaleX = 20 and a wire running along
    // x, at(0.3) lies 60 picture units from P.
    auto at = [&](double f) { return PointF{P.x + f * E * ux * s.ScaleX, P.y + f * E * uy * s.ScaleY}; };
    // P stands twice because the first stretch rises vertically. With z0 = 5 and H = 10 the
    // heights are 5, 9, 11, 13, 15, 15 and then zq. Both arrays must keep the same order and the
    // seven points WriteDXF3DPline expects.
    const PointF pts[7] = {P, P, at(0.05), at(0.1), at(0.3), at(1.0), Q};
    const float zs[7] = {z0, z0 + 0.4f * H, z0 + 0.6f * H, z0 + 0.8f * H, z0 + H, z0 + H, zq};
    std::array<QString, 7> x, y, z;
    for (int i = 0; i < 7; ++i) {
        x[size_t(i)] = t.x(pts[i].x);
        y[size_t(i)] = t.y(pts[i].y);
        z[size_t(i)] = DxfNumber(zs[i]);
    }
    out.WriteDXF3DPline(x, y, z, kWires, width);
}

} // namespace

// Tells names such as SECTION or LAYER from group codes and values: an empty line, a blank, a
// digit or a "$" makes the answer false, so "  0" and "3DFACE" are not letters only.
bool IsLettersOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const QChar u = c.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z'))
            return false;
    }
    return true;
}

// Works in two passes over the same lines: the first copies the text without the ENTITIES section
// and the EOF, the second looks for the highest handle. The copy is rewritten with CR-LF line ends
// whatever the template used.
DxfTemplateCopy CopyDxfTemplate(const QByteArray &bytes)
{
    // Lines end at CR-LF, LF or CR.
    QByteArrayList lines;
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c != '\r' && c != '\n')
                continue;
            lines << bytes.mid(start, i - start);
            // A CR-LF pair counts as one line end; without this step each such pair would add an
            // empty line and shift the code and value pairs read below.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        // Keeps a last line that has no line end.
        if (start < bytes.size())
            lines << bytes.mid(start);
    }
    DxfTemplateCopy c;
    auto keep = [&](const QByteArray &l) {
        c.text += l;
        c.text += "\r\n";
    };
    qsizetype i = 0;
    const qsizetype n = lines.size();
    while (i < n) {
        const QByteArray L = lines[i++];
        // EOF is left out because DxfDrawing writes its own after the new entities.
        if (L == "EOF")
            break;
        const QString text = QString::fromLatin1(L);
        if (text.toUpper() == QLatin1String("ENTITIES")) {
            while (i < n && QString::fromLatin1(lines[i]).toUpper() != QLatin1String("ENDSEC"))
                ++i;
            // The "  0", SECTION and "  2" before the name ENTITIES have already been kept. When
            // it is the last section the copy therefore ends in "  2", and DxfDrawing goes on with
            // a fresh ENTITIES line.
            i += 2; // ENDSEC and the "  0" after it
            continue;
        }
        keep(L);
        if (IsLettersOnly(text)) {
            if (i >= n) {
                c.complete = false;
                break;
            }
            // The line after a name is copied unseen, and so is the handle after a "  5". A handle
            // made only of letters, such as AB, is thus not mistaken for a name.
            keep(lines[i++]);
            if (lines[i - 1] == "  5") {
                if (i >= n) {
                    c.complete = false;
                    break;
                }
                keep(lines[i++]);
            }
        }
    }
    // Every handle of the template counts, wherever it stands: group 5 (and 105, the handle
    // of a dimension style) are read in their code and value pairs.
    for (qsizetype k = 0; k + 1 < n; k += 2) {
        const QByteArray code = lines[k].trimmed();
        if (code != "5" && code != "105")
            continue;
        bool ok = false;
        const quint64 h = lines[k + 1].trimmed().toULongLong(&ok, 16);
        if (ok && h > c.highestHandle)
            c.highestHandle = h;
    }
    return c;
}

// The version must match exactly, case included; any other text gives an empty path, which
// WriteDxfFile reports as an unknown version.
QString DxfTemplatePath(const QString &programFolder, const QString &version)
{
    if (version == QLatin1String("R12"))
        return programFolder + QStringLiteral("/R12.dxf");
    if (version == QLatin1String("R2007"))
        return programFolder + QStringLiteral("/R2007.dxf");
    return {};
}

// Draws the fill first and then the connections to the ring, so a pad can have both. The solid
// fill needs no scale; the hatch and the ring connections are left out without one.
void WriteDXFAttachPad(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    const QString &style = s.DieAttachStyle, &ring = s.DieAttachRing;
    const QString w = DxfNumber(s.DieAttachStyleWidth);
    if (style == QLatin1String("Solid")) {
        const AttachBox b = AttachPadBox(s);
        out.WriteDXFSolid(t.x(b.left), t.y(b.top), t.x(b.right), t.y(b.bottom), QStringLiteral("0"), kAttach,
                          QStringLiteral("0"));
    }
    const bool scaled = AttachHasScale(s);
    if (style == QLatin1String("Hatch") && scaled) {
        const AttachBox f = AttachBorderFrame(s);
        const QString l = t.x(f.left), r = t.x(f.right), top = t.y(f.top), bot = t.y(f.bottom);
        out.WriteDXFPline(l, r, top, top, kAttach, w);
        out.WriteDXFPline(r, r, top, bot, kAttach, w);
        out.WriteDXFPline(r, l, bot, bot, kAttach, w);
        out.WriteDXFPline(l, l, bot, top, kAttach, w);
        // The width is read back from its text so that the corner discs match the written line
        // width. They fill the notches left where two wide lines meet at a right angle.
        const float wv = TextToNumber(w);
        discSingle(out, l, top, wv, kAttach);
        discSingle(out, r, top, wv, kAttach);
        discSingle(out, l, bot, wv, kAttach);
        discSingle(out, r, bot, wv, kAttach);
        for (const AttachSegment &g : AttachHatchRows(s))
            pline(out, t, g, w);
        for (const AttachSegment &g : AttachHatchColumns(s))
            pline(out, t, g, w);
    }
    const int tier = AttachRingTier(s);
    // A negative tier means there is no ring to connect to.
    if (tier < 0 || !scaled)
        return;
    if (ring == QLatin1String("Corner") || ring == QLatin1String("Both")) {
        // The corner lines come as top-left, top-right, bottom-left, bottom-right, hence the order
        // 0, 1, 3, 2 to go around. They use the style width, the side connections below the ring
        // width.
        const std::vector<AttachSegment> c = AttachCornerLines(s, tier);
        // Around the pad: top-left, top-right, bottom-right, bottom-left.
        for (int k : {0, 1, 3, 2})
            pline(out, t, c[size_t(k)], w);
    }
    if (ring == QLatin1String("Side") || ring == QLatin1String("Both")) {
        const QString rw = DxfNumber(s.DieAttachRingWidth);
        const AttachSideLines sides = AttachSideConnections(s, tier);
        for (const AttachSegment &g : sides.leftRight)
            pline(out, t, g, rw);
        for (const AttachSegment &g : sides.topBottom)
            pline(out, t, g, rw);
    }
}

// Draws the outline of each tier as a wide RING or a zero-width GUIDE, each kind under its own
// option. Straight sides are plain polylines, bowed ones arcs with a bulge.
void WriteDXFRings(const ProgramState &s, DxfEntities &out)
{
    // The scales are divisors further down.
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return;
    const Texts t(s);
    for (int i = 0; i < TierCount; ++i) {
        const Tier &tier = s.Tiers[size_t(i)];
        // The outline lies half a BPH outside the stored ring rectangle. With RingX1 = 100, ScaleX
        // = 20 and BPH = 0.4 the left side is at 100 - 4 = 96.
        const float L = tier.RingX1 - s.ScaleX * tier.BPH / 2, R = tier.RingX2 + s.ScaleX * tier.BPH / 2;
        const float T = tier.RingY1 - s.ScaleY * tier.BPH / 2, B = tier.RingY2 + s.ScaleY * tier.BPH / 2;
        const bool ring = tier.PadRing.toUpper() == QLatin1String("RING");
        if (!(ring ? s.DXFOutRings : s.DXFOutGuides))
            continue;
        const QString layer = ring ? QStringLiteral("RING") : QStringLiteral("GUIDE");
        const QString width = ring ? DxfNumber(tier.BPH) : kFlatZ;
        const QString xL = t.x(L), xR = t.x(R), yT = t.y(T), yB = t.y(B);
        // Wide lines end square, so a disc as wide as the ring rounds off each corner; guides have
        // no width and need none.
        auto discs = [&] {
            if (!ring)
                return;
            discSingle(out, xL, yT, tier.BPH, layer);
            discSingle(out, xL, yB, tier.BPH, layer);
            discSingle(out, xR, yT, tier.BPH, layer);
            discSingle(out, xR, yB, tier.BPH, layer);
        };
        if (tier.Bulge == 0 || tier.FlatArc == QLatin1String("Flat")) {
            out.WriteDXFPline(xL, xR, yT, yT, layer, width);
            out.WriteDXFPline(xL, xR, yB, yB, layer, width);
            out.WriteDXFPline(xL, xL, yT, yB, layer, width);
            out.WriteDXFPline(xR, xR, yT, yB, layer, width);
            discs();
            continue;
        }
        // The sides are brought to user units because Bulge, the height of the arc, is in them.
        // The DXF bulge is that height over half the chord: a side of 10 with Bulge 0.5 gives 2 *
        // 0.5 / 10 = 0.1.
        const float wx = (tier.RingX2 - tier.RingX1) / s.ScaleX, wy = (tier.RingY2 - tier.RingY1) / s.ScaleY;
        const float bx = 2 * tier.Bulge / wx, by = 2 * tier.Bulge / wy;
        // A ring without extent has no arc: the group ends, as on any fault of its own.
        if (!std::isfinite(bx) || !std::isfinite(by))
            return;
        // A positive DXF bulge bows to the right of the direction of travel. With T above B in the
        // drawing, the signs here make all four sides bow outwards for a positive Bulge: the top
        // runs left to right and needs a minus, the bottom a plus, and the left and right sides
        // run downwards.
        out.WriteDXFArcPline(xL, xR, yT, yT, layer, width, DxfNumber(-bx));
        out.WriteDXFArcPline(xL, xR, yB, yB, layer, width, DxfNumber(bx));
        discs();
        out.WriteDXFArcPline(xL, xL, yT, yB, layer, width, DxfNumber(by));
        out.WriteDXFArcPline(xR, xR, yT, yB, layer, width, DxfNumber(-by));
    }
}

// In 3D each die becomes a top face and four side faces without a bottom; in 2D it becomes four
// lines at height 0. The stacked die follows only when one has been loaded, which SD_FileName
// tells.
void WriteDXFDieOutline(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    const QString layer = QStringLiteral("DIEOUTLINE");
    const QString x1 = t.x(s.DieOutlineSX), x2 = t.x(s.DieOutlineEX);
    const QString yT = t.y(s.DieOutlineSY), yB = t.y(s.DieOutlineEY);
    const QString half = QStringLiteral("0.5"), th = s.DieThickness, zero = QStringLiteral("0");
    if (s.DXF3DView) {
        out.WriteDXF3DFace({x1, x1, x2, x2}, {yT, yB, yB, yT}, {th, th, th, th}, layer);
        // The corners go up one edge and down the next, so the heights read low, high, high, low;
        // mixing this order with that of x or y would twist the face.
        out.WriteDXF3DFace({x1, x1, x2, x2}, {yB, yB, yB, yB}, {half, th, th, half}, layer);
        out.WriteDXF3DFace({x1, x1, x2, x2}, {yT, yT, yT, yT}, {half, th, th, half}, layer);
        out.WriteDXF3DFace({x1, x1, x1, x1}, {yT, yT, yB, yB}, {half, th, th, half}, layer);
        out.WriteDXF3DFace({x2, x2, x2, x2}, {yT, yT, yB, yB}, {half, th, th, half}, layer);
    } else {
        out.WriteDXFLine(x1, yT, x2, yT, zero, zero, layer);
        out.WriteDXFLine(x2, yT, x2, yB, zero, zero, layer);
        out.WriteDXFLine(x2, yB, x1, yB, zero, zero, layer);
        out.WriteDXFLine(x1, yB, x1, yT, zero, zero, layer);
    }
    if (s.SD_FileName.isEmpty())
        return;
    // The stacked die is described by four separate corners rather than two, so it need not lie
    // parallel to the axes. The corners run upper left, lower left, lower right, upper right.
    const QString ax = t.x(s.SD_ULx), ay = t.y(s.SD_ULy), bx = t.x(s.SD_LLx), by = t.y(s.SD_LLy);
    const QString cx = t.x(s.SD_LRx), cy = t.y(s.SD_LRy), dx = t.x(s.SD_URx), dy = t.y(s.SD_URy);
    if (s.DXF3DView) {
        const QString t1 = s.DieThickness;
        // The stacked die stands on the base die: with thicknesses of 10 and 8 its sides run from
        // 10 to 18.
        const QString t2 = FormatNumber(TextToNumber(s.DieThickness) + TextToNumber(s.SD_Thick), s.DiePrecision);
        out.WriteDXF3DFace({ax, bx, cx, dx}, {ay, by, cy, dy}, {t2, t2, t2, t2}, layer);
        out.WriteDXF3DFace({bx, bx, cx, cx}, {by, by, cy, cy}, {t1, t2, t2, t1}, layer);
        out.WriteDXF3DFace({ax, ax, dx, dx}, {ay, ay, dy, dy}, {t1, t2, t2, t1}, layer);
        out.WriteDXF3DFace({ax, ax, bx, bx}, {ay, ay, by, by}, {t1, t2, t2, t1}, layer);
        out.WriteDXF3DFace({dx, dx, cx, cx}, {dy, dy, cy, cy}, {t1, t2, t2, t1}, layer);
    } else {
        out.WriteDXFLine(ax, ay, bx, by, zero, zero, layer);
        out.WriteDXFLine(bx, by, cx, cy, zero, zero, layer);
        out.WriteDXFLine(cx, cy, dx, dy, zero, zero, layer);
        out.WriteDXFLine(dx, dy, ax, ay, zero, zero, layer);
    }
}

void WriteDXFDiePads(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    const QString cbp = QStringLiteral("CBP");
    const double base = double(TextToNumber(s.DieThickness));
    // In 3D the pads lie 0.01 above the surface that carries them, so they do not coincide with
    // the die's top face. With thicknesses of 10 and 8 that is 10.01 for base pads and 18.01 for
    // stacked ones.
    const QString zBase = s.DXF3DView ? DxfNumber(base + 0.01) : kFlatZ;
    const QString zStack = s.DXF3DView ? DxfNumber(base + double(TextToNumber(s.SD_Thick)) + 0.01) : kFlatZ;
    for (const DiePad &p : s.Pads) {
        // Pads of the stacked die are drawn from their four corner points and get an outline only.
        if (p.SDPad) {
            const QString c1x = t.x(p.SDCornerX1), c1y = t.y(p.SDCornerY1), c2x = t.x(p.SDCornerX2),
                          c2y = t.y(p.SDCornerY2), c3x = t.x(p.SDCornerX3), c3y = t.y(p.SDCornerY3),
                          c4x = t.x(p.SDCornerX4), c4y = t.y(p.SDCornerY4);
            out.WriteDXFLine(c4x, c4y, c1x, c1y, zStack, zStack, cbp);
            out.WriteDXFLine(c1x, c1y, c2x, c2y, zStack, zStack, cbp);
            out.WriteDXFLine(c2x, c2y, c3x, c3y, zStack, zStack, cbp);
            out.WriteDXFLine(c3x, c3y, c4x, c4y, zStack, zStack, cbp);
            continue;
        }
        const QString xa = t.x(p.X1), xb = t.x(p.X2), ya = t.y(p.Y1), yb = t.y(p.Y2);
        out.WriteDXFLine(xa, ya, xb, ya, zBase, zBase, cbp);
        out.WriteDXFLine(xb, ya, xb, yb, zBase, zBase, cbp);
        out.WriteDXFLine(xb, yb, xa, yb, zBase, zBase, cbp);
        out.WriteDXFLine(xa, yb, xa, ya, zBase, zBase, cbp);
        const QString type = p.Typ.toUpper();
        // An empty layer marks a pad of any other type, which keeps its outline but gets no fill.
        QString layer;
        if (type == QLatin1String("SIGNAL"))
            layer = QStringLiteral("CBPSIGNAL");
        else if (type == QLatin1String("POWER"))
            layer = QStringLiteral("CBPPOWER");
        else if (type == QLatin1String("GROUND"))
            layer = QStringLiteral("CBPGROUND");
        if (!layer.isEmpty())
            out.WriteDXFSolid(xa, ya, xb, yb, zBase, layer, QStringLiteral("  0"));
    }
}

// Draws each bond pad as one line as wide as the pad, running along its length. False means a pad
// names no valid tier; what was appended before that pad stays in out, so the caller has to
// discard it.
bool WriteDXFWireBondPads(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    const QString layer = QStringLiteral("WBP");
    for (const DiePad &p : s.Pads) {
        // A pad without a tier has no bond pad, and that is not an error.
        if (p.Tier.isEmpty())
            continue;
        const int ti = tierIndexOf(p);
        if (ti < 0)
            return false;
        const Tier &tier = s.Tiers[size_t(ti)];
        const QString w = DxfNumber(tier.BPW);
        // Flat pads run from end to end between the corner points. Other pads run between the core
        // points, and a disc of diameter BPW on each end adds a round cap reaching BPW / 2
        // further.
        const bool flat = tier.BPEnds.toUpper() == QLatin1String("FLAT");
        const float x1 = flat ? p.WBPCornerX1 : p.WBPCoreX1, x2 = flat ? p.WBPCornerX2 : p.WBPCoreX2;
        const float x3 = flat ? p.WBPCornerX3 : p.WBPCoreX3, x4 = flat ? p.WBPCornerX4 : p.WBPCoreX4;
        const float y1 = flat ? p.WBPCornerY1 : p.WBPCoreY1, y2 = flat ? p.WBPCornerY2 : p.WBPCoreY2;
        const float y3 = flat ? p.WBPCornerY3 : p.WBPCoreY3, y4 = flat ? p.WBPCornerY4 : p.WBPCoreY4;
        PointF P, Q;
        // The line joins the middles of the two short ends. On a left or right edge these are the
        // sides 1-2 and 3-4, on the other edges 1-4 and 2-3.
        if (leftOrRight(p)) {
            P = mid(x1, y1, x2, y2);
            Q = mid(x3, y3, x4, y4);
        } else {
            P = mid(x1, y1, x4, y4);
            Q = mid(x2, y2, x3, y3);
        }
        const QString px = t.x(P.x), py = t.y(P.y), qx = t.x(Q.x), qy = t.y(Q.y);
        out.WriteDXFPline(px, qx, py, qy, layer, w);
        if (!flat) {
            discDouble(out, px, py, double(tier.BPW), layer);
            discDouble(out, qx, qy, double(tier.BPW), layer);
        }
    }
    return true;
}

// In 2D each wire is a straight line between its two ends. In 3D each is a loop, written for the
// base pads, the stacked pads and the stitches in turn. As in WriteDXFWireBondPads, false leaves a
// partly filled out behind.
bool WriteDXFWires(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    // A stitch joins two die pads and has no tier of its own, so it takes the wire width of the
    // first tier.
    const QString stitchWidth = DxfNumber(s.Tiers[0].Wire);
    if (!s.DXF3DView) {
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty())
                continue;
            const int ti = tierIndexOf(p);
            if (ti < 0)
                return false;
            const PointF a = substrateEnd(p), b = p.SDPad ? stackedDieEnd(p) : baseDieEnd(p);
            out.WriteDXFPline(t.x(a.x), t.x(b.x), t.y(a.y), t.y(b.y), kWires, DxfNumber(s.Tiers[size_t(ti)].Wire));
        }
        for (const NamePair &st : s.Stitches) {
            const auto f = stitchPads(s, st);
            // A stitch whose pads are not both found is skipped without failing the export.
            if (f[0] < 0 || f[1] < 0)
                continue;
            const PointF a = stitchBaseEnd(s.Pads[size_t(f[1])]), b = stackedDieEnd(s.Pads[size_t(f[0])]);
            out.WriteDXFPline(t.x(a.x), t.x(b.x), t.y(a.y), t.y(b.y), kWires, stitchWidth);
        }
        return true;
    }
    // Wires leave the base die at zb and the stacked die at zs, the sum of both thicknesses; they
    // land on the substrate at height 0.
    const float zb = TextToNumber(s.DieThickness);
    const float zs = zb + TextToNumber(s.SD_Thick);
    for (const DiePad &p : s.Pads) {
        if (p.Tier.isEmpty() || p.SDPad)
            continue;
        const int ti = tierIndexOf(p);
        if (ti < 0)
            return false;
        loop3D(out, s, t, baseDieEnd(p), zb, substrateEnd(p), 0, s.DXFBaseDieLoopHeight, s.DXFBaseDieExtension,
               DxfNumber(s.Tiers[size_t(ti)].Wire));
    }
    // Keeps the last extension computed automatically, for a later pad whose SDEdge names no side;
    // it is 0 until one has been computed.
    float lastAuto = 0;
    for (const DiePad &p : s.Pads) {
        if (p.Tier.isEmpty() || !p.SDPad)
            continue;
        const int ti = tierIndexOf(p);
        if (ti < 0)
            return false;
        const PointF P = stackedDieEnd(p), Q = substrateEnd(p);
        float E = s.DXFStackDieExtension;
        // An extension of -1 asks for an automatic one, computed per wire: the loop stays at full
        // height until it has passed the edge of the base die.
        if (E == -1.0f) {
            double side = 0, pc = 0, qc = 0, scale = 1;
            bool known = true;
            if (p.SDEdge == QLatin1String("T")) {
                side = s.DieOutlineSY, pc = P.y, qc = Q.y, scale = s.ScaleY;
            } else if (p.SDEdge == QLatin1String("B")) {
                side = s.DieOutlineEY, pc = P.y, qc = Q.y, scale = s.ScaleY;
            } else if (p.SDEdge == QLatin1String("L")) {
                side = s.DieOutlineSX, pc = P.x, qc = Q.x, scale = s.ScaleX;
            } else if (p.SDEdge == QLatin1String("R")) {
                side = s.DieOutlineEX, pc = P.x, qc = Q.x, scale = s.ScaleX;
            } else {
                known = false;
            }
            if (known) {
                // The share of the wire up to the side, taken along one axis, times its length,
                // then brought to user units. For edge B with P.y = 100, the side at 160, Q.y =
                // 220 and a length of 130 this is 130 * 60 / 120 = 65, and with ScaleY = 10 the
                // extension is 6.5.
                const double L = std::hypot(Q.x - P.x, Q.y - P.y);
                // A wire parallel to the side never reaches it: no extension.
                const double e = qc != pc ? std::fabs(L * (pc - side) / (qc - pc)) / scale : 0.0;
                lastAuto = std::isfinite(e) ? float(e) : 0.0f;
            }
            E = lastAuto;
        }
        loop3D(out, s, t, P, zs, Q, 0, s.DXFStackDieLoopHeight, E, DxfNumber(s.Tiers[size_t(ti)].Wire));
    }
    for (const NamePair &st : s.Stitches) {
        const auto f = stitchPads(s, st);
        if (f[0] < 0 || f[1] < 0)
            continue;
        // A stitch loop starts on the stacked die and comes down on the base die at zb, not at 0.
        // It shares the stack loop height but has its own extension.
        loop3D(out, s, t, stackedDieEnd(s.Pads[size_t(f[0])]), zs, stitchBaseEnd(s.Pads[size_t(f[1])]), zb,
               s.DXFStackDieLoopHeight, s.DXFStitchExtension, stitchWidth);
    }
    return true;
}

namespace {

// The bond pad label of a pad beyond the outer end of its bond pad; nothing when the pad has
// none or its place cannot be computed.
void sbpLabel(const ProgramState &s, const Texts &t, DxfEntities &out, const DiePad &p, const QString &height)
{
    if (p.Tier.isEmpty() || p.PadName.isEmpty())
        return;
    QString name = p.PadName;
    if (p.MergeSBP) {
        // Of the pads merged onto one bond pad only the one with suffix A writes the label, and
        // its name loses the last character: 12A becomes 12.
        if (p.SplitSuffix.toUpper() != QLatin1String("A"))
            return;
        name.chop(1);
    }
    const int ti = tierIndexOf(p);
    if (ti < 0)
        return;
    const QString text = QLatin1Char('(') + p.PckagePin + QStringLiteral(") ") + name;
    // Half the bond pad's width in picture units, which is the gap between pad and label. With BPW
    // 0.2 and ScaleX 50 it is 5.
    const double h = double(s.Tiers[size_t(ti)].BPW) * s.ScaleX / 2;
    const double c1x = p.WBPCornerX1, c1y = p.WBPCornerY1, c2x = p.WBPCornerX2, c2y = p.WBPCornerY2;
    const double c3x = p.WBPCornerX3, c3y = p.WBPCornerY3, c4x = p.WBPCornerX4, c4y = p.WBPCornerY4;
    const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
    double x = 0, y = 0, rot = p.WBPRot;
    // Moves the label point by h along the line from b to a, or the other way with sign -1. It
    // fails on a line without length, which has no direction, and the label is then left out.
    auto step = [&](double ax, double ay, double bx, double by, double sign) {
        const double len = std::hypot(ax - bx, ay - by);
        if (len == 0)
            return false;
        x += sign * h * (ax - bx) / len;
        y += sign * h * (ay - by) / len;
        return true;
    };
    bool ok = true;
    // Each edge takes the middle of the pad's outer end, shifts it sideways by h / 4 and steps
    // outwards along the pad. The rotation is mirrored depending on which side of the die pad the
    // bond pad lies: with WBPRot 10, edge L gives -10 or 10 and edge B 100 or 80.
    if (e == QLatin1Char('L')) {
        x = (c1x + c2x) / 2, y = (c1y + c2y) / 2 - h / 4;
        ok = step(c2x, c2y, c3x, c3y, 1);
        rot = p.WBPY < p.Y ? -p.WBPRot : p.WBPRot;
    } else if (e == QLatin1Char('R')) {
        x = (c3x + c4x) / 2, y = (c3y + c4y) / 2 - h / 4;
        ok = step(c2x, c2y, c3x, c3y, -1);
        rot = p.WBPY > p.Y ? -p.WBPRot : p.WBPRot;
    } else if (e == QLatin1Char('B')) {
        x = (c2x + c3x) / 2 - h / 4, y = (c2y + c3y) / 2;
        ok = step(c4x, c4y, c3x, c3y, -1);
        rot = p.WBPX > p.X ? p.WBPRot + 90 : 90 - p.WBPRot;
    } else if (e == QLatin1Char('T')) {
        x = (c1x + c4x) / 2 - h / 4, y = (c1y + c4y) / 2;
        ok = step(c4x, c4y, c3x, c3y, 1);
        rot = p.WBPX < p.X ? p.WBPRot + 90 : 90 - p.WBPRot;
    }
    if (!ok)
        return;
    // On the left and bottom edges the text is right-aligned, so it ends at the label point and
    // grows away from the pad; on the others it starts there.
    const QString align = e == QLatin1Char('L') || e == QLatin1Char('B') ? QStringLiteral(" 2") : QStringLiteral(" 0");
    out.WriteDXFText(t.x(x), t.y(y), QStringLiteral(".02"), height, kText, text, DxfNumber(float(rot)), align);
}

} // namespace

void WriteDXFLabels(const ProgramState &s, DxfEntities &out)
{
    const Texts t(s);
    const QString height = s.DXFTextHeight;
    const float base = TextToNumber(s.DieThickness);
    // The names lie 0.02 above the die surface, which is 0.01 above the pad outlines and fills of
    // WriteDXFDiePads.
    const QString zBase = s.DXF3DView ? DxfNumber(base + 0.02f) : QStringLiteral("0.02");
    const QString zStack = s.DXF3DView ? DxfNumber(base + TextToNumber(s.SD_Thick) + 0.02f) : QStringLiteral("0.02");
    for (const DiePad &p : s.Pads) {
        if (!p.PadName.isEmpty()) {
            // The name is centred on the pad, with the stacked position and height for a pad of
            // the stacked die.
            const double x = p.SDPad ? p.SDX : p.X, y = p.SDPad ? p.SDY : p.Y;
            out.WriteDXFText(t.x(x), t.y(y), p.SDPad ? zStack : zBase, height, kText, p.PadName, QStringLiteral(" 0"),
                             QStringLiteral(" 1"));
        }
        if (s.ViewSBPNumbers)
            sbpLabel(s, t, out, p, height);
    }
}

// Returns the first reason that forbids an export, or an empty text. DxfDrawing calls it before
// writing, so the tier checks in the writers do not fail there afterwards.
QString DxfExportProblem(const ProgramState &s)
{
    if (s.CurrentProjectFile.isEmpty())
        return QStringLiteral("Save the project before exporting a DXF file.");
    if (s.ScaleX == 0 || s.ScaleY == 0)
        return QStringLiteral("The die has no size: set the die size before exporting a DXF file.");
    // Both names go into one arg call, so a "%2" inside a pad name is not taken for a placeholder.
    for (const DiePad &p : s.Pads)
        if (!p.Tier.isEmpty() && tierIndexOf(p) < 0)
            return QStringLiteral("Pad %1 names tier %2, which does not exist.").arg(p.PadName, p.Tier);
    return {};
}

// Returns the finished file, or an empty array with the reason in error, which may be null.
// Nothing partly built is handed out.
QByteArray DxfDrawing(const ProgramState &s, const QByteArray &templateBytes, const QString &templateName,
                      QString *error)
{
    const QString problem = DxfExportProblem(s);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    const DxfTemplateCopy copy = CopyDxfTemplate(templateBytes);
    if (!copy.complete) {
        if (error)
            *error = QStringLiteral("The DXF template %1 ends in the middle of an entry.").arg(templateName);
        return {};
    }
    constexpr quint64 gap = 1000; // the new handles start this far above the template's
    auto noRoom = [&] {
        if (error)
            *error = QStringLiteral("The DXF template %1 holds a handle of %2, which leaves no room for the "
                                    "handles of the drawing.")
                         .arg(templateName, QString::number(copy.highestHandle, 16).toUpper());
        return QByteArray();
    };
    // Written as a subtraction because adding the gap to a very high handle could wrap around. A
    // highest handle of 2F, which is 47, lets the drawing start at 1047, written 417.
    if (copy.highestHandle > MaxDxfHandle - gap)
        return noRoom();
    DxfEntities out;
    out.out = copy.text;
    // Room for about 4 KB per pad is set aside at once to avoid repeated copying; it is no limit.
    out.out.reserve(copy.text.size() + qsizetype(s.Pads.size()) * 4096);
    out.line("ENTITIES");
    // This "  0" introduces the first entity, or ENDSEC when all groups are switched off.
    out.line("  0");
    out.handle = copy.highestHandle + gap;
    // The groups follow a fixed order and share the one handle counter in out, so it must be set
    // before the first of them.
    if (s.DXFOutAttachPad)
        WriteDXFAttachPad(s, out);
    if (s.DXFOutRings || s.DXFOutGuides)
        WriteDXFRings(s, out);
    if (s.DXFOutDieOutline)
        WriteDXFDieOutline(s, out);
    if (s.DXFOutDiePads)
        WriteDXFDiePads(s, out);
    if (s.DXFOutWireBondPads && !WriteDXFWireBondPads(s, out)) {
        if (error)
            *error = QStringLiteral("A pad names a tier that does not exist.");
        return {};
    }
    if (s.DXFOutWires && !WriteDXFWires(s, out)) {
        if (error)
            *error = QStringLiteral("A pad names a tier that does not exist.");
        return {};
    }
    if (s.DXFOutText)
        WriteDXFLabels(s, out);
    // Can only be judged after the last writer, as the number of handles depends on the groups
    // drawn.
    if (out.handlesRanOut)
        return noRoom();
    out.line("ENDSEC");
    out.line("  0");
    out.line("EOF");
    return out.out;
}

// The checks run from cheap to costly and the target is written last, so a failure in any earlier
// step leaves an existing file at path untouched.
bool WriteDxfFile(const ProgramState &s, const QString &programFolder, const QString &path, QString *errorText)
{
    auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    // DxfDrawing checks this again; asking here first reports a problem of the project before one
    // of the template.
    const QString problem = DxfExportProblem(s);
    if (!problem.isEmpty())
        return fail(problem);
    const QString templ = DxfTemplatePath(programFolder, s.DXFVersion);
    if (templ.isEmpty())
        return fail(QStringLiteral("The DXF version \"%1\" is unknown: choose R12 or R2007.").arg(s.DXFVersion));
    QFile in(templ);
    if (!FileExists(templ) || !in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The DXF template %1 is missing.").arg(FileNameOnly(templ)));
    QString why;
    const QByteArray drawing = DxfDrawing(s, in.readAll(), FileNameOnly(templ), &why);
    // A successful drawing holds at least its ENTITIES section, so empty can only mean failure,
    // and why then holds the reason.
    if (drawing.isEmpty())
        return fail(why);
    if (!SaveWholeFile(path, drawing, &why))
        return fail(QStringLiteral("The DXF file %1 cannot be written: %2").arg(path, why));
    return true;
}

} // namespace tess
