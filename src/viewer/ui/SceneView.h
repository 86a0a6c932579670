#pragma once

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class QOpenGLFunctions_2_1;

namespace vantrel {

class ViewerController;

// The OpenGL view: records the scene once into a display list and replays it at every paint
// from the camera. The list is recorded again only after the scene changed.
class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(ViewerController &viewer, QWidget *parent = nullptr);
    ~SceneView() override;

    // The context the view asks for: OpenGL 2.1 with the fixed-function pipeline, a depth buffer.
    static QSurfaceFormat sceneFormat();
    // Whether the platform gives such a context. Without one the view cannot be shown at all:
    // Qt's compositing of the window fails (offscreen, or a display without GLX or EGL).
    static bool openGlUsable();

    // What the scene shows changed: the list is recorded anew at the next paint.
    void sceneChanged();

    // For tests and the benchmark: the list of the last recording, and how many were recorded.
    unsigned sceneList() const { return list_; }
    int recordings() const { return recordings_; }
    // True while the given list name is a display list of this view's context.
    bool isList(unsigned list);
    // Records the list now (the context must be current).
    void rebuildNow();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void record();

    ViewerController &viewer_;
    QOpenGLFunctions_2_1 *gl_ = nullptr;
    unsigned list_ = 0;
    bool dirty_ = true;
    int recordings_ = 0;
};

} // namespace vantrel
