#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSize>
#include <QSurfaceFormat>

#include <memory>
#include <vector>

class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

namespace vantrel {

// What the scene is drawn into: an OpenGL 2.1 context with the fixed-function pipeline, and a
// frame buffer with a depth buffer, read back as a picture. The window shows that picture as
// any other widget's: no platform has to compose OpenGL into its windows, and a platform that
// offers a context where nothing can be drawn is found out here, before a window opens.
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget &) = delete;
    SceneTarget &operator=(const SceneTarget &) = delete;

    // The context the scene asks for: OpenGL 2.1, compatibility profile, a depth buffer.
    static QSurfaceFormat sceneFormat();

    // Makes the context, makes it current and gives it a frame buffer of `size` device pixels,
    // then proves the frame buffer by clearing it and reading it back. False, with why, where
    // any step fails; the target then stays closed.
    bool open(QSize size, QString *why = nullptr);
    bool isOpen() const { return gl_ != nullptr; }

    // Makes the context current with the frame buffer bound, resized to `size` when it differs.
    bool makeCurrent(QSize size);
    void doneCurrent();
    // The functions of the current context (null while closed).
    QOpenGLFunctions_2_1 *gl() const { return gl_; }
    // The frame buffer as a picture, top row first, opaque (the context must be current).
    QImage read();

private:
    bool bindFrameBuffer(QSize size);

    QOpenGLContext context_;
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QOpenGLFunctions_2_1 *gl_ = nullptr;
    std::vector<quint32> rows_; // the read-back pixels, bottom row first
};

} // namespace vantrel
