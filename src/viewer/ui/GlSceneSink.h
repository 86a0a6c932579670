#pragma once

#include "viewer/Scene.h"

#include <vector>

class QOpenGLFunctions_2_1;

namespace vantrel {

class ViewerController;

// Emits the scene through fixed-function OpenGL, into the display list being recorded. The
// geometry is gathered into vertex arrays and drawn a batch at a time, in the order it came:
// one draw for a run of facets and discs, one for a run of wires of one width, rather than one
// per primitive. Discs smaller than `smallDisc` (a diameter) are drawn with 12 sides instead
// of 36: a bond pad's end a few pixels across looks the same, at a third of the triangles.
class GlSink : public SceneSink {
public:
    explicit GlSink(QOpenGLFunctions_2_1 &gl, float smallDisc = 0) : gl(gl), smallDisc(smallDisc) {}
    void facet(const std::array<Vec3, 4> &c, const Vec3 &n, const Rgb &colour) override;
    void disc(const std::array<Vec3, 37> &rim) override;
    void lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width) override;
    // Draws what is gathered; the last call of a recording.
    void flush();

    struct Vertex {
        float x, y, z, nx, ny, nz, r, g, b;
    };
    // What is gathered and not drawn yet (for tests): triangles, then line segments.
    const std::vector<Vertex> &pendingTriangles() const { return triangles_; }
    const std::vector<Vertex> &pendingLines() const { return lines_; }

private:
    void add(std::vector<Vertex> &to, const Vec3 &v);
    void draw(std::vector<Vertex> &vertices, unsigned mode);

    QOpenGLFunctions_2_1 &gl;
    float smallDisc = 0;
    std::vector<Vertex> triangles_, lines_;
    float linesWidth_ = 0; // the width of the gathered lines
    float glWidth_ = 0;    // the width last set
    // The current normal and colour: a disc takes those of the facet before it.
    Vec3 normal_{};
    Rgb colour_{};
};

// The fixed state of the view: depth test, light, ambient light, materials.
void InitScene(QOpenGLFunctions_2_1 &gl);
// Records the scene into a new display list, deleting the old one; returns the new list.
unsigned RecordScene(QOpenGLFunctions_2_1 &gl, ViewerController &viewer, unsigned oldList);
// One frame: clears, places the camera and the scene rotation, and replays the list.
void PaintScene(QOpenGLFunctions_2_1 &gl, const ViewerController &viewer, int w, int h, unsigned list);

} // namespace vantrel
