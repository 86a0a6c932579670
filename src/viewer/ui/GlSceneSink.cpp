#include "viewer/ui/GlSceneSink.h"

#include "viewer/ViewerController.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions_2_1>

namespace vantrel {

void GlSink::facet(const std::array<Vec3, 4> &c, const Vec3 &n, const Rgb &colour)
{
    const GLfloat material[4] = {colour.r, colour.g, colour.b, 1.0f};
    gl.glBegin(GL_QUADS);
    gl.glNormal3f(n.x, n.y, n.z);
    for (const Vec3 &v : c) {
        gl.glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
        gl.glVertex3f(v.x, v.y, v.z);
    }
    gl.glEnd();
}

void GlSink::disc(const std::array<Vec3, 37> &rim)
{
    gl.glBegin(GL_TRIANGLE_FAN);
    for (const Vec3 &v : rim)
        gl.glVertex3f(v.x, v.y, v.z);
    gl.glEnd();
}

void GlSink::lineStrip(const std::array<Vec3, 7> &points, const Rgb &colour, float width)
{
    // A state change between primitives splits the list's draws: set the width only when it changes.
    if (width != lineWidth) {
        gl.glLineWidth(width);
        lineWidth = width;
    }
    const GLfloat material[4] = {colour.r, colour.g, colour.b, 1.0f};
    gl.glBegin(GL_LINE_STRIP);
    gl.glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    for (const Vec3 &v : points)
        gl.glVertex3d(v.x, v.y, v.z);
    gl.glEnd();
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
    GlSink sink(gl);
    viewer.buildScene(sink);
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
