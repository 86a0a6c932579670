#include "viewer/ui/SceneView.h"

#include "viewer/ViewerController.h"
#include "viewer/ui/GlSceneSink.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

namespace vantrel {

QSurfaceFormat SceneView::sceneFormat()
{
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setDepthBufferSize(24);
    f.setAlphaBufferSize(0);
    return f;
}

bool SceneView::openGlUsable()
{
    QOpenGLContext context;
    context.setFormat(sceneFormat());
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const bool fixedFunction = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&context) != nullptr;
    context.doneCurrent();
    return fixedFunction;
}

SceneView::SceneView(ViewerController &viewer, QWidget *parent) : QOpenGLWidget(parent), viewer_(viewer)
{
    setFormat(sceneFormat());
    setMouseTracking(true);
}

SceneView::~SceneView()
{
    if (gl_ && list_) {
        makeCurrent();
        gl_->glDeleteLists(list_, 1);
        doneCurrent();
    }
}

void SceneView::sceneChanged()
{
    dirty_ = true;
    update();
}

bool SceneView::isList(unsigned list)
{
    if (!gl_)
        return false;
    makeCurrent();
    const bool is = gl_->glIsList(list) == GL_TRUE;
    doneCurrent();
    return is;
}

void SceneView::initializeGL()
{
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (!gl_)
        return;
    InitScene(*gl_);
    list_ = 0;
    dirty_ = true;
}

void SceneView::resizeGL(int w, int h)
{
    if (gl_)
        gl_->glViewport(0, 0, w, h);
}

void SceneView::record()
{
    list_ = RecordScene(*gl_, viewer_, list_);
    dirty_ = false;
    ++recordings_;
}

void SceneView::rebuildNow()
{
    makeCurrent();
    if (gl_)
        record();
    doneCurrent();
}

void SceneView::paintGL()
{
    if (!gl_)
        return;
    if (dirty_)
        record();
    PaintScene(*gl_, viewer_, width(), height(), list_);
}

} // namespace vantrel
