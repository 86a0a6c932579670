#include "viewer/ui/GlSceneSink.h"

#include "viewer/ViewerController.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions_2_1>

#include <algorithm>

namespace vantrel {

void GlSink::add(std::vector<Vertex> &to, const Vec3 &v)
{
    to.push_back({v.x, v.y, v.z, normal_.x, normal_.y, normal_.z, colour_.r, colour_.g, colour_.b});
}

void GlSink::facet(const std::array<Vec3, 4> &c, const Vec3 &n, const Rgb &colour)
{
    if (!lines_.empty())
        draw(lines_, GL_LINES);
    normal_ = n;
    colour_ = colour;
    for (int k : {0, 1, 2, 0, 2, 3})
        add(triangles_, c[size_t(k)]);
}

void GlSink::disc(const std::array<Vec3, 37> &rim)
{
    if (!lines_.empty())
        draw(lines_, GL_LINES);
    const float dx = rim[18].x - rim[0].x, dy = rim[18].y - rim[0].y, dz = rim[18].z - rim[0].z;
    const int step = dx * dx + dy * dy + dz * dz < smallDisc * smallDisc ? 3 : 1;
    // The fan from the first rim point (the rim's last point repeats it).
    for (int k = step; k + step < 36; k += step) {
        add(triangles_, rim[0]);
        add(triangles_, rim[size_t(k)]);
        add(triangles_, rim[size_t(k + step)]);
    }
}

void GlSink::lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width)
{
    if (!triangles_.empty())
        draw(triangles_, GL_TRIANGLES);
    if (width != linesWidth_ && !lines_.empty())
        draw(lines_, GL_LINES);
    linesWidth_ = width;
    colour_ = colour;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        add(lines_, points[k]);
        add(lines_, points[k + 1]);
    }
}

void GlSink::draw(std::vector<Vertex> &vertices, unsigned mode)
{
    if (vertices.empty())
        return;
    // A state change between draws splits the list's draws: set the width only when it changes.
    if (mode == GL_LINES && linesWidth_ != glWidth_) {
        gl.glLineWidth(linesWidth_);
        glWidth_ = linesWidth_;
    }
    const GLsizei stride = sizeof(Vertex);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, stride, &vertices[0].x);
    gl.glNormalPointer(GL_FLOAT, stride, &vertices[0].nx);
    gl.glColorPointer(3, GL_FLOAT, stride, &vertices[0].r);
    gl.glDrawArrays(mode, 0, GLsizei(vertices.size()));
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    vertices.clear();
}

void GlSink::flush()
{
    draw(triangles_, GL_TRIANGLES);
    draw(lines_, GL_LINES);
}

void InitScene(QOpenGLFunctions_2_1 &gl)
{
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_DITHER);
    gl.glDepthFunc(GL_LESS);
    gl.glClearDepth(1.0);
    const GLfloat ambient[4] = {0.65f, 0.65f, 0.65f, 1.0f};
    gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_LIGHT0);
    gl.glShadeModel(GL_SMOOTH);
    gl.glFrontFace(GL_CCW);
    const GLfloat specular[4] = {1, 0, 0, 1};
    gl.glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    gl.glMaterialf(GL_FRONT, GL_SHININESS, 50);
}

unsigned RecordScene(QOpenGLFunctions_2_1 &gl, ViewerController &viewer, unsigned oldList)
{
    // The previous list goes with its recording: one list lives at a time.
    if (oldList)
        gl.glDeleteLists(oldList, 1);
    const unsigned list = gl.glGenLists(1);
    gl.glNewList(list, GL_COMPILE);
    // Each vertex carries its colour: the colour is the material, as a material per vertex was.
    gl.glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    gl.glEnable(GL_COLOR_MATERIAL);
    {
        // Ends of bond pads and round pads under a fiftieth of the die count as small.
        const float die = std::max(viewer.model.CompW, viewer.model.CompL);
        GlSink sink(gl, die / 50);
        viewer.buildScene(sink);
        sink.flush();
    }
    gl.glDisable(GL_COLOR_MATERIAL);
    gl.glEndList();
    return list;
}

void PaintScene(QOpenGLFunctions_2_1 &gl, const ViewerController &viewer, int w, int h, unsigned list)
{
    const bool dark = viewer.DarkBackground;
    // Opaque: a clear alpha of 0 would let the window behind show through in a captured picture.
    gl.glClearColor(dark ? 0 : 1, dark ? 0 : 1, dark ? 0 : 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    QMatrix4x4 projection;
    projection.perspective(60, h > 0 ? float(w) / float(h) : 0.0f, 1, 2000);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection.constData());

    // The light is placed while the model-view is the identity: it keeps its place by the eye.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    const GLfloat light[4] = {0, 2, 2, 1};
    gl.glLightfv(GL_LIGHT0, GL_POSITION, light);

    const Camera &c = viewer.nav.cam;
    double lx, ly, lz;
    c.lookAt(lx, ly, lz);
    QMatrix4x4 view;
    view.lookAt(QVector3D(c.X, c.Y, c.Z), QVector3D(float(lx), float(ly), float(lz)), QVector3D(0, 1, 0));
    view.translate(0, 0, -viewer.model.CompW);
    view.rotate(viewer.nav.PitchAngle, 1, 0, 0);
    view.rotate(viewer.nav.YawAngle, 0, 1, 0);
    gl.glLoadMatrixf(view.constData());
    gl.glCallList(list);
}

} // namespace vantrel
