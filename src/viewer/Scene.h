#pragma once

#include "viewer/ViewerModel.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace vantrel {

// A point in the scene's axes: x to the right, y up (height), z toward the viewer.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3 &) const = default;
};

struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// The colour of a facet by its name; an unknown name (any case but the table's) is black.
Rgb ColourByName(const QString &name);

// Where the scene goes: lit quads with one normal and one colour, filled discs that take the
// colour and normal of the facet before them, and line strips.
class SceneSink {
public:
    virtual ~SceneSink() = default;
    virtual void facet(const std::array<Vec3, 4> &corners, const Vec3 &normal, const Rgb &colour) = 0;
    // A triangle fan that starts on the rim: 37 points, the last one repeating the first.
    virtual void disc(const std::array<Vec3, 37> &rim) = 0;
    virtual void lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width) = 0;
};

// Keeps what the scene emitted, in order, for tests and for drawing later.
class SceneRecorder : public SceneSink {
public:
    struct Facet {
        std::array<Vec3, 4> corners;
        Vec3 normal;
        Rgb colour;
    };
    struct Strip {
        std::array<Vec3, 7> points;
        Rgb colour;
        float width = 0;
    };
    enum class Kind { Facet, Disc, Strip };

    void facet(const std::array<Vec3, 4> &corners, const Vec3 &normal, const Rgb &colour) override;
    void disc(const std::array<Vec3, 37> &rim) override;
    void lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width) override;

    std::vector<Facet> facets;
    std::vector<std::array<Vec3, 37>> discs;
    std::vector<Strip> strips;
    std::vector<Kind> order;
};

struct SceneOptions {
    bool darkBackground = true;
    // While the wire list is shown: whether the wire of that name is marked. Unset: every wire.
    std::function<bool(const QString &name)> wireShown;
};

// The whole scene of the model: die bodies, die pads and, for wire-bond designs, the die attach
// pad, rings, split rings, bond pads and wires. It orders the die attach rows' coordinates and
// fills the stacked-die pad outlines in the model, as drawing them needs.
void BuildScene(ViewModel &model, const SceneOptions &options, SceneSink &sink);

// The pieces, for tests.
namespace scene {
// One quad given as plan corners (x, y, h); the sink receives (x, h, y).
void DrawFacet(SceneSink &sink, const std::array<Vec3, 4> &corners, const QString &colour);
void DrawCircle(SceneSink &sink, float x, float z, float h, float d);
float Snap(const QString &side, float cx, float cy, float r, float bulge, float p);
// The plan corners 0 to 3 of a bond pad's turned outline; false when the pad has no outline
// (an edge other than L, B, R, T, or no length).
bool BondPadCorners(const ViewPad &pad, std::array<float, 4> &x, std::array<float, 4> &y);
// The seven points of a wire from S to T (plan x, plan y, height) with loop height H and extension E.
std::array<Vec3, 7> WireLoop(const Vec3 &s, const Vec3 &t, float h, float e);
} // namespace scene

} // namespace vantrel
