/*
 * Draws the scene offscreen and paints the result as an ordinary picture. Painting and grabbing
 * both go through frame(), which opens the target on first use, records the display list if the
 * scene is dirty, replays it and reads it back. The context is current only inside these calls,
 * and each one that succeeds in making it current releases it again.
 */
#include "viewer/ui/SceneView.h"

#include "viewer/ViewerController.h"
#include "viewer/ui/GlSceneSink.h"
#include "viewer/ui/SceneTarget.h"

#include <QOpenGLFunctions_2_1>
#include <QPainter>

namespace vantrel {

SceneView::SceneView(ViewerController &viewer, QWidget *parent)
    : QWidget(parent), viewer_(viewer), target_(std::make_unique<SceneTarget>())
{
    // The frame covers the whole view: nothing underneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

SceneView::~SceneView()
{
    // The list belongs to the context, so it is deleted before target_ is destroyed.
    if (list_ && target_->makeCurrent(deviceSize())) {
        target_->gl()->glDeleteLists(list_, 1);
        target_->doneCurrent();
    }
}

QSize SceneView::deviceSize() const { return size() * devicePixelRatioF(); }

bool SceneView::open(QString *why)
{
    if (target_->isOpen())
        return true;
    // A non-empty reason marks a failed opening, so a failure without a text of its own gets one
    // here; otherwise the next paint would try again.
    if (cannotDrawWhy_.isEmpty() && !target_->open(deviceSize(), &cannotDrawWhy_) && cannotDrawWhy_.isEmpty())
        cannotDrawWhy_ = QStringLiteral("the view's OpenGL cannot be opened");
    if (!cannotDrawWhy_.isEmpty()) {
        if (why)
            *why = cannotDrawWhy_;
        return false;
    }
    InitScene(*target_->gl());
    target_->doneCurrent();
    list_ = 0;
    dirty_ = true;
    return true;
}

bool SceneView::canDraw(QString *why) { return open(why); }

bool SceneView::makeCurrent() { return open() && target_->makeCurrent(deviceSize()); }

void SceneView::sceneChanged()
{
    dirty_ = true;
    update();
}

bool SceneView::isList(unsigned list)
{
    if (!makeCurrent())
        return false;
    const bool is = target_->gl()->glIsList(list) == GL_TRUE;
    target_->doneCurrent();
    return is;
}

QImage SceneView::frame()
{
    if (!makeCurrent())
        return QImage();
    QOpenGLFunctions_2_1 &gl = *target_->gl();
    if (dirty_) {
        list_ = RecordScene(gl, viewer_, list_);
        dirty_ = false;
        ++recordings_;
    }
    PaintScene(gl, viewer_, width(), height(), list_);
    QImage image = target_->read();
    target_->doneCurrent();
    // A view of 400 by 300 at ratio 1.5 has a frame of 600 by 450 pixels; the ratio makes it paint
    // at 400 by 300 again.
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QImage SceneView::grabFramebuffer() { return frame(); }

void SceneView::paintEvent(QPaintEvent *)
{
    const QImage image = frame();
    QPainter painter(this);
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(0, 0, image);
}

} // namespace vantrel
