#pragma once

#include "viewer/Scene.h"

class QOpenGLFunctions_2_1;

namespace vantrel {

class ViewerController;

// Emits the scene through fixed-function OpenGL, into the display list being recorded.
class GlSink : public SceneSink {
public:
    explicit GlSink(QOpenGLFunctions_2_1 &gl) : gl(gl) {}
    void facet(const std::array<Vec3, 4> &c, const Vec3 &n, const Rgb &colour) override;
    void disc(const std::array<Vec3, 37> &rim) override;
    void lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width) override;

private:
    QOpenGLFunctions_2_1 &gl;
    float lineWidth = 0;
};

// The fixed state of the view: depth test, light, ambient light, materials.
void InitScene(QOpenGLFunctions_2_1 &gl);
// Records the scene into a new display list, deleting the old one; returns the new list.
unsigned RecordScene(QOpenGLFunctions_2_1 &gl, ViewerController &viewer, unsigned oldList);
// One frame: clears, places the camera and the scene rotation, and replays the list.
void PaintScene(QOpenGLFunctions_2_1 &gl, const ViewerController &viewer, int w, int h, unsigned list);

} // namespace vantrel
