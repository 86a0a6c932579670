#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

namespace vantrel {

class SceneTarget;
class ViewerController;

// The 3D view: records the scene once into a display list and replays it at every paint from
// the camera, into the frame buffer of its own OpenGL context, and shows the frame as a
// picture. The list is recorded again only after the scene changed.
class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(ViewerController &viewer, QWidget *parent = nullptr);
    ~SceneView() override;

    // Opens the view's OpenGL (its context, its frame buffer, proven by drawing into it): false,
    // with why, where the view cannot draw. A view that cannot draw stays blank.
    bool canDraw(QString *why = nullptr);

    // What the scene shows changed: the list is recorded anew at the next paint.
    void sceneChanged();

    // A frame drawn now, as the view shows it; an empty picture where the view cannot draw.
    QImage grabFramebuffer();

    // For tests: the list of the last recording, and how many were recorded.
    unsigned sceneList() const { return list_; }
    int recordings() const { return recordings_; }
    // True while the given list name is a display list of this view's context.
    bool isList(unsigned list);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize deviceSize() const;
    // Opens the target once, with the scene's fixed state; a failure is kept.
    bool open(QString *why = nullptr);
    // Opens the target on first use and makes it current at the view's size.
    bool makeCurrent();
    QImage frame();

    ViewerController &viewer_;
    std::unique_ptr<SceneTarget> target_;
    QString cannotDrawWhy_; // why opening failed: not tried again at every paint
    unsigned list_ = 0;
    bool dirty_ = true;
    int recordings_ = 0;
};

} // namespace vantrel
