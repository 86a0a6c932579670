/*
 * Turns a ViewModel into a stream of lit quads, discs and wire strips on a SceneSink. BuildScene
 * runs a short-lived Builder, whose build() goes from the die bodies to their pads and then, for
 * wire-bond designs, to the substrate parts and wires. Most shapes are laid out in plan axes (x,
 * y, height) and pass through DrawFacet, which swaps the last two for the sink, while DrawCircle
 * and WireLoop work in scene axes from the start. Emission order matters: a disc has no colour of
 * its own, and the stacked die has to be turned before its pads are drawn.
 */
#include "viewer/Scene.h"

#include <cmath>

namespace vantrel {

namespace {

const float Pi = 4.0f * std::atan(1.0f);
const float Lower = float(-0.001); // the upper face of the substrate bands
const float Under = float(-0.002); // their lower face

// Only s is folded to upper case, so the word has to be given in capitals or nothing matches.
bool upperIs(const QString &s, const char *word) { return s.toUpper() == QLatin1String(word); }

// A zero vector is left as it is: dividing by its length would put NaN into the normal of a
// degenerate facet.
void normalize(Vec3 &v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len == 0.0f)
        return;
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

// Gives a unit vector, or zero when a and b are parallel or one of them is zero.
Vec3 crossProduct(const Vec3 &a, const Vec3 &b)
{
    Vec3 r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    normalize(r);
    return r;
}

struct P2 {
    float x, y;
};

// Holds its three arguments by reference, so it must not outlive them. The model is not const
// because RotateStackedDie stores pad corners in it and DrawAttach reorders the ends of its rows.
class Builder {
public:
    Builder(ViewModel &m, const SceneOptions &o, SceneSink &s) : m(m), o(o), sink(s) {}

    void build()
    {
        DrawDie();
        // Has to run before DrawSDDiePads: it fills the CornerX and CornerY that the rectangular
        // stacked pads are drawn from.
        if (m.SDCompW != 0)
            DrawSDDie();
        DrawDiePads();
        if (!m.ViewSDPads.empty())
            DrawSDDiePads();
        // The comparison is exact, unlike the pad shapes, which match in any case. Any other
        // technology ends with the die pads.
        if (m.ViewTechnology == QLatin1String("WIRE_BOND")) {
            DrawAttach();
            DrawRings();
            DrawSRings();
            DrawBondPads(m.ViewPads);
            DrawBondPads(m.ViewSDPads);
            DrawWires();
        }
    }

private:
    ViewModel &m;
    const SceneOptions &o;
    SceneSink &sink;

    // The corner order picks the lit side: corners running counter-clockwise in plan, with y drawn
    // upward, give a normal that points up, and the reverse order one that points down.
    void facet(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const char *colour)
    {
        scene::DrawFacet(sink, {a, b, c, d}, QString::fromLatin1(colour));
    }

    // Two grey facets just under the substrate: lit from above and from below.
    void band(P2 v1, P2 v2, P2 v3, P2 v4)
    {
        // The second facet lists the same corners backwards, which turns its normal downward. The
        // 0.001 between the two heights keeps them from sharing a plane.
        facet({v1.x, v1.y, Lower}, {v2.x, v2.y, Lower}, {v3.x, v3.y, Lower}, {v4.x, v4.y, Lower}, "Gray");
        facet({v4.x, v4.y, Under}, {v3.x, v3.y, Under}, {v2.x, v2.y, Under}, {v1.x, v1.y, Under}, "Gray");
    }

    // --- die bodies -------------------------------------------------------------------
    void DrawDie()
    {
        // The base die is centred on the plan origin with its underside at height 0, so half sizes
        // serve as coordinates. Each face winds its corners so that the normal points out of the
        // body.
        const float w = m.CompW / 2, l = m.CompL / 2, t = m.CompZ;
        facet({w, l, t}, {-w, l, t}, {-w, -l, t}, {w, -l, t}, o.darkBackground ? "White" : "Cyan");
        if (m.ViewTechnology == QLatin1String("WIRE_BOND"))
            facet({w, -l, 0}, {-w, -l, 0}, {-w, l, 0}, {w, l, 0}, "DarkBlue");
        facet({w, l, 0}, {-w, l, 0}, {-w, l, t}, {w, l, t}, "DarkCyan");
        facet({-w, -l, 0}, {w, -l, 0}, {w, -l, t}, {-w, -l, t}, "DarkCyan");
        facet({-w, l, 0}, {-w, -l, 0}, {-w, -l, t}, {-w, l, t}, "DarkCyan");
        facet({w, -l, 0}, {w, l, 0}, {w, l, t}, {w, -l, t}, "DarkCyan");
    }

    // Plan corners of the stacked die, written by RotateStackedDie and read by DrawSDDie. Before
    // turning, 0 to 3 run (-,-), (+,-), (+,+), (-,+) around the centre.
    std::array<float, 4> dieX{}, dieY{};

    void RotateStackedDie()
    {
        // The rotation is in degrees. Each corner is turned about its own centre and the centre is
        // added afterwards, so only outlines turn and the centres are used as they stand. With 90
        // degrees and half sizes 2 and 1, corner 0 goes from (-2, -1) to (1, -2).
        const float th = (Pi / 180) * m.SDRotation;
        const float c = std::cos(th), s = std::sin(th);
        auto turn = [&](float cx, float cy, float hw, float hl, std::array<float, 4> &x, std::array<float, 4> &y) {
            const float u[4] = {-hw, hw, hw, -hw};
            const float v[4] = {-hl, -hl, hl, hl};
            for (int k = 0; k < 4; ++k) {
                x[k] = c * u[k] - v[k] * s + cx;
                y[k] = s * u[k] + v[k] * c + cy;
            }
        };
        turn(m.SDXOffset, m.SDYOffset, m.SDCompW / 2, m.SDCompL / 2, dieX, dieY);
        // Pad y is negated on its way to the plan, as for the base die's pads, whereas the die's
        // own offset above is taken with its sign.
        for (ViewPad &p : m.ViewSDPads)
            turn(p.X, -p.Y, p.SizeX / 2, p.SizeY / 2, p.CornerX, p.CornerY);
    }

    void DrawSDDie()
    {
        RotateStackedDie();
        // The stacked die starts at the height where the base die ends. Its underside lies in the
        // plane of the base die's top and gets no facet.
        const float b = m.CompZ, t = m.CompZ + m.SDCompZ;
        auto at = [&](int k, float h) { return Vec3{dieX[k], dieY[k], h}; };
        facet(at(2, t), at(3, t), at(0, t), at(1, t), "Gray");
        facet(at(1, t), at(0, t), at(0, b), at(1, b), "DarkCyan");
        facet(at(2, b), at(3, b), at(3, t), at(2, t), "DarkCyan");
        facet(at(3, b), at(0, b), at(0, t), at(3, t), "DarkCyan");
        facet(at(2, t), at(1, t), at(1, b), at(2, b), "DarkCyan");
    }

    // --- die pads ---------------------------------------------------------------------
    void padQuad(const ViewPad &p, float fx, float fy, float h)
    {
        // fx and fy are the fractions of the pad size reached on either side of the centre: 0.5
        // covers the whole pad, 0.25 half of it in each direction.
        const float dx = p.SizeX * fx, dy = p.SizeY * fy;
        facet({p.X + dx, -(p.Y - dy), h}, {p.X - dx, -(p.Y - dy), h}, {p.X - dx, -(p.Y + dy), h},
              {p.X + dx, -(p.Y + dy), h}, "Blue");
    }

    void roundPad(const ViewPad &p, float h, float flipH)
    {
        // The small quad comes first because the discs take its colour and normal. For a pad as
        // long as it is wide its corners lie about 0.35 of the size from the centre, inside the
        // disc's radius of 0.5.
        padQuad(p, 0.25f, 0.25f, h);
        scene::DrawCircle(sink, p.X, -p.Y, h, p.SizeX);
        if (m.ViewTechnology == QLatin1String("FLIP_CHIP"))
            scene::DrawCircle(sink, p.X, -p.Y, flipH, p.SizeX);
    }

    void DrawDiePads()
    {
        for (const ViewPad &p : m.ViewPads) {
            // Lifted by 0.001 so that the pad does not lie in the same plane as a die face at its
            // height. A shape that is neither rectangle nor round draws nothing.
            const float h = float(double(p.Z) + 0.001);
            if (upperIs(p.Shape, "RECTANGLE"))
                padQuad(p, 0.5f, 0.5f, h);
            else if (upperIs(p.Shape, "ROUND"))
                roundPad(p, h, float(double(p.Z) - 0.001));
        }
    }

    void DrawSDDiePads()
    {
        for (const ViewPad &p : m.ViewSDPads) {
            // Z of a stacked pad does not include the stacked die's thickness, so it is added
            // here.
            const float top = p.Z + m.SDCompZ;
            if (upperIs(p.Shape, "RECTANGLE")) {
                const float h = float(double(p.Z) + 0.001) + m.SDCompZ;
                auto at = [&](int k) { return Vec3{p.CornerX[k], p.CornerY[k], h}; };
                facet(at(1), at(0), at(3), at(2), "Blue");
            } else if (upperIs(p.Shape, "ROUND")) {
                roundPad(p, float(double(top) + 0.001), float(double(top) - 0.001));
            }
        }
    }

    // --- die attach pad ---------------------------------------------------------------
    void DrawAttach()
    {
        // The reference is not const, so the swaps below stay in the model and a later build finds
        // the ends already ordered. A row whose ends coincide passes both of the first two tests
        // and is drawn twice as the same square.
        for (ViewDAPItem &r : m.ViewDAPItems) {
            const float h = r.Width / 2;
            if (r.Y1 == r.Y2) {
                if (r.X1 > r.X2)
                    std::swap(r.X1, r.X2);
                band({r.X1 - h, r.Y1 - h}, {r.X2 + h, r.Y1 - h}, {r.X2 + h, r.Y1 + h}, {r.X1 - h, r.Y1 + h});
            }
            if (r.X1 == r.X2) {
                if (r.Y1 < r.Y2)
                    std::swap(r.Y1, r.Y2);
                band({r.X1 - h, r.Y1 - h}, {r.X1 - h, r.Y2 + h}, {r.X1 + h, r.Y2 + h}, {r.X1 + h, r.Y1 - h});
            }
            // Both differences are non-zero here, so len below cannot be 0.
            if (r.X1 != r.X2 && r.Y1 != r.Y2) {
                if (r.Y1 < r.Y2)
                    std::swap(r.Y1, r.Y2);
                if (r.X1 > r.X2)
                    std::swap(r.X1, r.X2);
                const float dx = r.X1 - r.X2, dy = r.Y1 - r.Y2;
                const float len = std::sqrt(dx * dx + dy * dy);
                const float ux = dx / len, uy = dy / len;
                const float sx = h * ux, sy = h * uy;
                // The swaps leave X1 as the smaller x and Y1 as the larger y, whichever diagonal
                // was given, so the sign of that corner has to choose one. Ends (1, 1) and (3, 3)
                // become X1 = 1, Y1 = 3, both positive, and the else branch joins (3, 3) to (1, 1)
                // again. Ends (-3, 3) and (-1, 1) take the first branch.
                if ((r.X1 > 0 && r.Y1 < 0) || (r.X1 < 0 && r.Y1 > 0))
                    band({r.X1 + sx, r.Y1 - sy}, {r.X2 + sx, r.Y2 - sy}, {r.X2 - sx, r.Y2 + sy}, {r.X1 - sx, r.Y1 + sy});
                else
                    band({r.X2 + sx, r.Y1 + sy}, {r.X1 + sx, r.Y2 + sy}, {r.X1 - sx, r.Y2 - sy}, {r.X2 - sx, r.Y1 - sy});
            }
        }
    }

    // --- rings ------------------------------------------------------------------------
    // A ring drawn with bows needs a bulge: a bulge of 0 has no arc radius and is a flat ring.
    static bool arc(const QString &kind, float bulge) { return upperIs(kind, "ARC") && bulge != 0; }

    // Radius of the circle through a chord of length c that bows out by b in the middle. For c = 8
    // and b = 2 it is (64 / 8 + 2) / 2 = 5. b must not be 0, which arc() rules out before either
    // caller gets here.
    static float radius(float c, float b) { return (c * c / (4 * b) + b) / 2; }

    // One piece of a side along x (a = x, s = y) or along y (a = y, s = x).
    void pieceAlongX(float a0, float s0, float a1, float s1, float h)
    {
        // Each piece reaches h beyond both its ends, so neighbouring pieces overlap and a bowed
        // side shows no gaps at the joints.
        band({a0 - h, s0 - h}, {a1 + h, s1 - h}, {a1 + h, s1 + h}, {a0 - h, s0 + h});
    }
    void pieceAlongY(float a0, float s0, float a1, float s1, float h)
    {
        // The corners start on the other side than in pieceAlongX, because x and y have traded
        // places. The upper facet faces up as long as a0 is below a1.
        band({s0 + h, a0 - h}, {s1 + h, a1 + h}, {s1 - h, a1 + h}, {s0 - h, a0 - h});
    }

    void DrawRings()
    {
        for (const ViewRing &r : m.ViewRings) {
            const float h = r.Width / 2;
            if (arc(r.Kind, r.Bulge)) {
                DrawArcRing(r);
                continue;
            }
            // With Y1 above Y2, the two bands along x take the corners and the two along y fit
            // between them. For Y1 = 10, Y2 = -10 and a width of 2, the first pair covers 9 to 11
            // and -11 to -9, and the second runs from 9 down to -9.
            band({r.X1 - h, r.Y1 - h}, {r.X2 + h, r.Y1 - h}, {r.X2 + h, r.Y1 + h}, {r.X1 - h, r.Y1 + h});
            band({r.X1 - h, r.Y2 - h}, {r.X2 + h, r.Y2 - h}, {r.X2 + h, r.Y2 + h}, {r.X1 - h, r.Y2 + h});
            band({r.X1 - h, r.Y1 - h}, {r.X1 - h, r.Y2 + h}, {r.X1 + h, r.Y2 + h}, {r.X1 + h, r.Y1 - h});
            band({r.X2 - h, r.Y1 - h}, {r.X2 - h, r.Y2 + h}, {r.X2 + h, r.Y2 + h}, {r.X2 + h, r.Y1 - h});
        }
    }

    void DrawArcRing(const ViewRing &r)
    {
        const float b = r.Bulge, h = r.Width / 2;
        // 100 sample points bound 99 pieces, hence the division by 99: the last point falls on the
        // far end of the side. The points rise from X1 and from Y2, so X1 must be the smaller x
        // and Y2 the smaller y.
        std::array<float, 100> pos{}, off{};
        {
            const float c = std::fabs(r.X1 - r.X2), rad = radius(c, b), cx = (r.X1 + r.X2) / 2, step = c / 99;
            for (int k = 0; k < 100; ++k) {
                pos[k] = float(k) * step + r.X1;
                off[k] = scene::Snap(QStringLiteral("B"), cx, 0, rad, b, pos[k]);
            }
            // Opposite sides share one set of offsets with opposite signs, so both bow away from
            // the middle of the ring.
            for (int k = 0; k < 99; ++k)
                pieceAlongX(pos[k], r.Y1 + off[k], pos[k + 1], r.Y1 + off[k + 1], h);
            for (int k = 0; k < 99; ++k)
                pieceAlongX(pos[k], r.Y2 - off[k], pos[k + 1], r.Y2 - off[k + 1], h);
        }
        {
            const float c = std::fabs(r.Y1 - r.Y2), rad = radius(c, b), cy = (r.Y1 + r.Y2) / 2, step = c / 99;
            for (int k = 0; k < 100; ++k) {
                pos[k] = float(k) * step + r.Y2;
                off[k] = scene::Snap(QStringLiteral("L"), 0, cy, rad, b, pos[k]);
            }
            for (int k = 0; k < 99; ++k)
                pieceAlongY(pos[k], r.X1 - off[k], pos[k + 1], r.X1 - off[k + 1], h);
            for (int k = 0; k < 99; ++k)
                pieceAlongY(pos[k], r.X2 + off[k], pos[k + 1], r.X2 + off[k + 1], h);
        }
    }

    void DrawSRings()
    {
        for (const ViewSplitRing &r : m.ViewSplitRings) {
            if (arc(r.Kind, r.Bulge)) {
                DrawArcSRing(r);
                continue;
            }
            const float h = r.Width / 2;
            // B and T lie on Y1 and Y2, L and R on X1 and X2. The letters are compared exactly,
            // and a segment with another edge draws nothing.
            for (const ViewRingSegment &s : r.Segments) {
                if (s.Edge == QLatin1String("B"))
                    pieceAlongX(s.Start, r.Y1, s.End, r.Y1, h);
                else if (s.Edge == QLatin1String("T"))
                    pieceAlongX(s.Start, r.Y2, s.End, r.Y2, h);
                else if (s.Edge == QLatin1String("L"))
                    band({r.X1 - h, s.Start - h}, {r.X1 - h, s.End + h}, {r.X1 + h, s.End + h}, {r.X1 + h, s.Start - h});
                else if (s.Edge == QLatin1String("R"))
                    band({r.X2 - h, s.Start - h}, {r.X2 - h, s.End + h}, {r.X2 + h, s.End + h}, {r.X2 + h, s.Start - h});
            }
        }
    }

    void DrawArcSRing(const ViewSplitRing &r)
    {
        const float b = r.Bulge, h = r.Width / 2;
        for (const ViewRingSegment &s : r.Segments) {
            const bool bottom = s.Edge == QLatin1String("B"), top = s.Edge == QLatin1String("T");
            const bool left = s.Edge == QLatin1String("L"), right = s.Edge == QLatin1String("R");
            if (!bottom && !top && !left && !right)
                continue;
            const float step = std::fabs(s.Start - s.End) / 99;
            if (bottom || top) {
                // The arc is worked out from the whole side, not from the segment, so that the
                // separate segments of a side lie on one common curve. Only the step depends on
                // the segment's length.
                const float c = std::fabs(r.X1 - r.X2), rad = radius(c, b), cx = (r.X1 + r.X2) / 2;
                for (int k = 0; k < 99; ++k) {
                    const float a0 = float(k) * step + s.Start, a1 = float(k + 1) * step + s.Start;
                    const float o0 = scene::Snap(s.Edge, cx, 0, rad, b, a0), o1 = scene::Snap(s.Edge, cx, 0, rad, b, a1);
                    if (bottom)
                        pieceAlongX(a0, r.Y1 + o0, a1, r.Y1 + o1, h);
                    else
                        pieceAlongX(a0, r.Y2 - o0, a1, r.Y2 - o1, h);
                }
            } else {
                const float c = std::fabs(r.Y1 - r.Y2), rad = radius(c, b), cy = (r.Y1 + r.Y2) / 2;
                for (int k = 0; k < 99; ++k) {
                    const float a0 = s.Start - float(k) * step, a1 = s.Start - float(k + 1) * step;
                    const float o0 = scene::Snap(QStringLiteral("L"), 0, cy, rad, b, a0);
                    const float o1 = scene::Snap(QStringLiteral("L"), 0, cy, rad, b, a1);
                    const float s0 = left ? r.X1 - o0 : r.X2 + o0, s1 = left ? r.X1 - o1 : r.X2 + o1;
                    pieceAlongY(-a0, s0, -a1, s1, h);
                }
            }
        }
    }

    // --- substrate bond pads ----------------------------------------------------------
    void DrawBondPads(const std::vector<ViewPad> &pads)
    {
        std::array<float, 4> x{}, y{};
        for (const ViewPad &p : pads) {
            // A bond pad position of exactly (0, 0) counts as no bond pad.
            if (p.SBPX == 0 && p.SBPY == 0)
                continue;
            // Without an outline of its own a pad would take the previous pad's corners.
            if (!scene::BondPadCorners(p, x, y))
                continue;
            // Every shape but a rectangle gets a disc of the pad's width at either end.
            // BondPadCorners makes the quad half of SBPLength for these: length 4 and width 2 give
            // a quad 2 long, and the caps add 1 at each end.
            const bool round = !upperIs(p.SBPShape, "RECTANGLE");
            auto at = [&](int k, float h) { return Vec3{x[k], -y[k], h}; };
            auto caps = [&](float h) {
                if (!round)
                    return;
                scene::DrawCircle(sink, (x[0] + x[3]) / 2, (-y[0] + -y[3]) / 2, h, p.SBPWidth);
                scene::DrawCircle(sink, (x[1] + x[2]) / 2, (-y[1] + -y[2]) / 2, h, p.SBPWidth);
            };
            // Lower face first, wound to face down, then the upper one in the opposite order. Each
            // caps() call has to follow its own facet directly, or its discs would take the colour
            // and normal of the other face.
            facet(at(3, Lower), at(2, Lower), at(1, Lower), at(0, Lower), "Gray");
            caps(Lower);
            facet(at(0, 0), at(1, 0), at(2, 0), at(3, 0), o.darkBackground ? "White" : "Gray");
            caps(0);
        }
    }

    // --- wires ------------------------------------------------------------------------
    bool shown(const QString &name) const { return !o.wireShown || o.wireShown(name); }

    void wire(const Vec3 &s, const Vec3 &t, float h, float e)
    {
        const Rgb colour = o.darkBackground ? Rgb{1, 1, 0} : Rgb{0, 0, 0};
        sink.lineStrip(scene::WireLoop(s, t, h, e), colour, 2.0f);
    }

    // How far a stacked-die wire runs from its pad to the base die's edge, along the wire.
    float edgeExtension(const ViewPad &p) const
    {
        // Splits the run from pad to bond pad in proportion to the distance left to the edge. With
        // CompL = 10, a wire straight up from y = 3 to y = 8 on edge T gives 5 * (2 / 5) = 2, just
        // enough to reach the edge at 5. Other edge names give 0.
        const float sx = p.WirePadX, sy = p.WirePadY, bx = p.SBPX, by = p.SBPY;
        const float d = std::sqrt((sx - bx) * (sx - bx) + (sy - by) * (sy - by));
        float e = 0;
        if (p.Edge == QLatin1String("T"))
            e = std::fabs(d * ((sy - m.CompL / 2) / (sy - by)));
        else if (p.Edge == QLatin1String("B"))
            e = std::fabs(d * ((m.CompL / 2 + sy) / (sy - by)));
        else if (p.Edge == QLatin1String("L"))
            e = std::fabs(d * ((m.CompW / 2 + sx) / (sx - bx)));
        else if (p.Edge == QLatin1String("R"))
            e = std::fabs(d * ((sx - m.CompW / 2) / (sx - bx)));
        // A wire parallel to the edge it should cross never reaches it: no run.
        return std::isfinite(e) ? e : 0.0f;
    }

    void DrawWires()
    {
        const WireSetup &su = m.setup;
        // Setup lengths are divided by ViewScale to reach the units of the model's coordinates.
        const float hBase = su.BaseLoopHeight / m.ViewScale, eBase = su.BaseExtension / m.ViewScale;
        for (const ViewPad &p : m.ViewPads) {
            // A wire start at plan (0, 0) counts as no wire.
            if ((p.WirePadX == 0 && p.WirePadY == 0) || !shown(p.Name))
                continue;
            wire({p.WirePadX, p.WirePadY, p.WirePadZ}, {p.WirePinX, p.WirePinY, p.WirePinZ}, hBase, eBase);
        }
        const float hStack = su.StackLoopHeight / m.ViewScale;
        for (const ViewPad &p : m.ViewSDPads) {
            if ((p.WirePadX == 0 && p.WirePadY == 0) || !shown(p.Name))
                continue;
            // A StackExtension of -1 is a marker, not a length: the run is then worked out for
            // each pad. edgeExtension already answers in view units, so only the other branch
            // divides by ViewScale.
            const float e = su.StackExtension == -1.0f ? edgeExtension(p) : su.StackExtension / m.ViewScale;
            wire({p.WirePadX, p.WirePadY, p.WirePadZ}, {p.WirePinX, p.WirePinY, p.WirePinZ}, hStack, e);
        }
        // Stitches have an extension of their own but take the loop height of the stacked-die
        // wires.
        const float eStitch = su.StichExtension / m.ViewScale;
        for (const ViewStitch &st : m.ViewStitches) {
            if (!shown(st.Name))
                continue;
            wire({st.X1, st.Y1, st.Z1}, {st.X2, st.Y2, st.Z2}, hStack, eStitch);
        }
    }
};

} // namespace

Rgb ColourByName(const QString &name)
{
    static const struct {
        const char *name;
        Rgb rgb;
    } table[] = {
        {"Black", {0, 0, 0}},         {"Green", {0, 1, 0}},         {"Blue", {0, 0, 1}},
        {"DarkBlue", {0, 0, 0.5f}},   {"Cyan", {0, 1, 1}},          {"LightCyan", {0.5f, 1, 1}},
        {"DarkCyan", {0, 0.5f, 0.5f}}, {"Red", {1, 0, 0}},          {"Yellow", {1, 1, 0}},
        {"Magenta", {1, 0, 1}},       {"White", {1, 1, 1}},         {"Gray", {0.5f, 0.5f, 0.5f}},
        {"LightGray", {0.75f, 0.75f, 0.75f}}, {"DarkGray", {0.25f, 0.25f, 0.25f}},
    };
    for (const auto &e : table)
        if (name == QLatin1String(e.name))
            return e.rgb;
    return {0, 0, 0};
}

// Each kind goes to its own list and its turn is noted in order. To replay the scene, walk order
// with one running index per list, which works only while both pushes are made together.
void SceneRecorder::facet(const std::array<Vec3, 4> &corners, const Vec3 &normal, const Rgb &colour)
{
    facets.push_back({corners, normal, colour});
    order.push_back(Kind::Facet);
}

void SceneRecorder::disc(const std::array<Vec3, 37> &rim)
{
    discs.push_back(rim);
    order.push_back(Kind::Disc);
}

void SceneRecorder::lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width)
{
    strips.push_back({points, colour, width});
    order.push_back(Kind::Strip);
}

void BuildScene(ViewModel &model, const SceneOptions &options, SceneSink &sink)
{
    Builder(model, options, sink).build();
}

namespace scene {

// Only the first three corners decide the normal, so the fourth is expected to lie in their plane.
// If two successive ones among those three coincide, the cross product is zero and so is the
// normal.
void DrawFacet(SceneSink &sink, const std::array<Vec3, 4> &c, const QString &colour)
{
    std::array<Vec3, 4> v;
    for (int k = 0; k < 4; ++k)
        v[k] = {c[k].x, c[k].z, c[k].y};
    const Vec3 a{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
    const Vec3 b{v[2].x - v[1].x, v[2].y - v[1].y, v[2].z - v[1].z};
    const Vec3 n = crossProduct(a, b);
    // The normal faces the side from which the first three corners run clockwise; a
    // degenerate facet keeps a zero normal rather than a negated zero.
    const Vec3 normal{n.x == 0 ? 0.0f : -n.x, n.y == 0 ? 0.0f : -n.y, n.z == 0 ? 0.0f : -n.z};
    sink.facet(v, normal, ColourByName(colour));
}

// Takes scene axes directly, with h as the height and d as the diameter. Steps of 10 degrees bring
// the last of the 37 points to 360, which closes the rim to within rounding.
void DrawCircle(SceneSink &sink, float x, float z, float h, float d)
{
    std::array<Vec3, 37> rim;
    float a = 0;
    for (int k = 0; k < 37; ++k, a += 10) {
        const float t = Pi / 180 * a;
        rim[k] = {x + d / 2 * std::sin(t), h, z + d / 2 * std::cos(t)};
    }
    sink.disc(rim);
}

// Distance of the arc from the straight side at position p. With r = 5 and bulge 2 it is 2 in the
// middle, 1 at 3 from the middle and 0 at 4, the end of the side. fabs keeps the root real where p
// lies beyond the radius.
float Snap(const QString &side, float cx, float cy, float r, float bulge, float p)
{
    const float d = (side == QLatin1String("L") || side == QLatin1String("R")) ? p - cy : p - cx;
    return bulge - (r - std::sqrt(std::fabs(r * r - d * d)));
}

// On false, x and y keep what they held, so the caller must not use them.
bool BondPadCorners(const ViewPad &p, std::array<float, 4> &x, std::array<float, 4> &y)
{
    const QString edge = p.Edge.toUpper();
    float a;
    // On the left and right edges the pad is turned a further quarter, so at rotation 0 its length
    // runs along x there and along y on the other two.
    if (edge == QLatin1String("L") || edge == QLatin1String("R"))
        a = (p.SBPRot + 90) * (Pi / 180);
    else if (edge == QLatin1String("B") || edge == QLatin1String("T"))
        a = p.SBPRot * (Pi / 180);
    else
        return false;
    const float hw = p.SBPWidth / 2;
    const float hh = upperIs(p.SBPShape, "RECTANGLE") ? p.SBPLength / 2 : p.SBPLength / 4;
    if (hh == 0)
        return false;
    // Corners are found in polar form: r is half the diagonal and alpha its angle from the length
    // axis. Unturned, with hw = 1 and hh = 2, corners 0 to 3 are (-1, -2), (-1, 2), (1, 2) and (1,
    // -2) from the centre. DrawBondPads relies on 0 and 3 sharing one end and 1 and 2 the other.
    const float alpha = std::atan(hw / hh);
    const float a1 = alpha + a, a2 = a - alpha;
    const float r = std::sqrt(hh * hh + hw * hw);
    const float cx = p.SBPX, cy = p.SBPY;
    x = {cx - r * std::sin(a1), cx + r * std::sin(a2), cx - r * std::sin(Pi + a1), cx - r * std::sin(2 * Pi + a2)};
    y = {cy - r * std::cos(a1), cy + r * std::cos(a2), cy - r * std::cos(Pi + a1), cy - r * std::cos(2 * Pi + a2)};
    return true;
}

std::array<Vec3, 7> WireLoop(const Vec3 &s, const Vec3 &t, float h, float e)
{
    const float dx = t.x - s.x;
    const float sx = dx < 0 ? -1.0f : 1.0f, ax = std::fabs(dx);
    const float dz = (-t.y) - (-s.y);
    const float sz = dz < 0 ? -1.0f : 1.0f, az = std::fabs(dz);
    const float len = std::sqrt(az * az + ax * ax);
    // Ends one above the other have no run: the loop rises and comes down in place.
    const float ux = len == 0 ? 0.0f : ax / len, uz = len == 0 ? 0.0f : az / len;
    // offsets run along the wire's plan direction and pair up with heights. From height 0 with h =
    // 10 and e = 20, the points are (0, 0), (0, 4), (1, 6), (2, 8), (6, 10) and (20, 10): a steep
    // rise, then level to the full extension. The seventh point is T itself.
    const float offsets[6] = {0, 0, float(double(e / 2) * 0.1), float(double(e / 2) * 0.2), float(double(e) * 0.3), e};
    const float heights[6] = {s.z,
                              float(double(s.z) + double(h) * 0.4),
                              float(double(s.z) + double(h) * 0.6),
                              float(double(s.z) + double(h) * 0.8),
                              s.z + h,
                              s.z + h};
    std::array<Vec3, 7> pts;
    for (int k = 0; k < 6; ++k)
        pts[k] = {s.x + offsets[k] * ux * sx, heights[k], -s.y + offsets[k] * uz * sz};
    pts[6] = {t.x, t.z, -t.y};
    return pts;
}

} // namespace scene

} // namespace vantrel
