/*
 * Opens an OpenGL context on an offscreen surface, draws into a frame buffer object and copies the
 * pixels back into a QImage. The first open() goes through context, surface, functions and frame
 * buffer, and a non-null gl_ marks the target as open. After that, each frame is a makeCurrent(),
 * the drawing, a read() and a doneCurrent(). A successful open() leaves the context current, so
 * the caller has to release it.
 */
#include "viewer/ui/SceneTarget.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

namespace vantrel {

namespace {

// Returns false in each case, so that a failing step can store its reason and leave open() in one
// statement; a null `why` drops the text.
bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

SceneTarget::SceneTarget() = default;

SceneTarget::~SceneTarget()
{
    // The frame buffer goes while its context is current.
    if (fbo_ && context_.makeCurrent(&surface_)) {
        fbo_.reset();
        context_.doneCurrent();
    }
}

QSurfaceFormat SceneTarget::sceneFormat()
{
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setDepthBufferSize(24);
    f.setAlphaBufferSize(0);
    return f;
}

bool SceneTarget::open(QSize size, QString *why)
{
    if (gl_)
        return makeCurrent(size) || fail(why, QStringLiteral("the OpenGL frame buffer cannot be made current"));
    context_.setFormat(sceneFormat());
    if (!context_.create())
        return fail(why, QStringLiteral("the platform gives no OpenGL context"));
    // The surface takes the format the context really got, which may differ from the one asked
    // for, because the two have to be compatible.
    surface_.setFormat(context_.format());
    surface_.create();
    if (!surface_.isValid() || !context_.makeCurrent(&surface_))
        return fail(why, QStringLiteral("the OpenGL context cannot be made current"));
    auto *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&context_);
    if (!gl) {
        const QSurfaceFormat f = context_.format();
        context_.doneCurrent();
        return fail(why, QStringLiteral("the OpenGL context is version %1.%2, not 2.1 with the fixed-function pipeline")
                             .arg(f.majorVersion())
                             .arg(f.minorVersion()));
    }
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        context_.doneCurrent();
        return fail(why, QStringLiteral("the OpenGL context has no frame buffer objects"));
    }
    // Set before the frame buffer is made, since bindFrameBuffer() sets the viewport through gl_.
    gl_ = gl;
    if (!bindFrameBuffer(size)) {
        gl_ = nullptr;
        context_.doneCurrent();
        return fail(why, QStringLiteral("the OpenGL frame buffer cannot be made"));
    }
    // A frame buffer that takes a colour and gives it back can take the scene.
    while (gl_->glGetError() != GL_NO_ERROR) {
    }
    gl_->glClearColor(1, 0, 1, 1);
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // read() forces the alpha byte, so a kept pixel of 0x00ff00ff comes back as 0xffff00ff, which
    // equals qRgb(255, 0, 255).
    const QImage probe = read();
    if (gl_->glGetError() != GL_NO_ERROR || probe.isNull() || probe.pixel(0, 0) != qRgb(255, 0, 255)) {
        gl_ = nullptr;
        // Released before doneCurrent(), as deleting the frame buffer needs its context.
        fbo_.reset();
        context_.doneCurrent();
        return fail(why, QStringLiteral("the OpenGL frame buffer does not keep what is drawn into it"));
    }
    return true;
}

bool SceneTarget::makeCurrent(QSize size)
{
    return gl_ && context_.makeCurrent(&surface_) && bindFrameBuffer(size);
}

void SceneTarget::doneCurrent() { context_.doneCurrent(); }

bool SceneTarget::bindFrameBuffer(QSize size)
{
    // A collapsed view of 0 by 0 still gets a 1 by 1 frame buffer, as an empty one cannot be made.
    size = size.expandedTo(QSize(1, 1));
    if (!fbo_ || fbo_->size() != size) {
        fbo_.reset();
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo_->isValid()) {
            // An invalid frame buffer is not kept, so the next call tries again and read() returns
            // a null picture meanwhile.
            fbo_.reset();
            return false;
        }
    }
    if (!fbo_->bind())
        return false;
    gl_->glViewport(0, 0, size.width(), size.height());
    return true;
}

QImage SceneTarget::read()
{
    if (!gl_ || !fbo_)
        return QImage();
    const int w = fbo_->width(), h = fbo_->height();
    rows_.resize(size_t(w) * size_t(h));
    // Pixels of four bytes fill every row to a multiple of 4, so no padding is written and w * h
    // words hold the picture.
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // As 0xAARRGGBB words on either byte order: the layout of a Qt RGB32 picture.
    gl_->glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows_.data());
    QImage image(w, h, QImage::Format_RGB32);
    // OpenGL gives the bottom row first.
    for (int y = 0; y < h; ++y) {
        // With h = 3, picture row 0 comes from buffer row 2 and row 2 from buffer row 0.
        const quint32 *from = rows_.data() + size_t(h - 1 - y) * size_t(w);
        auto *to = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[x] | 0xff000000u;
    }
    return image;
}

} // namespace vantrel
