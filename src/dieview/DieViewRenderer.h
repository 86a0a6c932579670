#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace tess {

struct ProgramState;

// Composes the die view from its three layers, bottom to top: the background layer (tier
// rings, split-ring gaps, origin cross, die attach pad), the die picture, and the
// foreground that DrawDieData draws. The widget paints with it; tests and benchmarks paint
// into a QImage with it.
//
// The background layer is a kept image, rebuilt by rebuildBackground() (what a
// DrawBackgroundLayer request does). It is kept relative to the picture, so a pan that
// keeps the zoom shows it moved without rebuilding it; it covers the view and half a view
// around it. Only a pan beyond that margin, or a new view size or zoom without a request,
// renders it again on the next paint (counted in lateRenders()).
class DieViewRenderer {
public:
    explicit DieViewRenderer(ProgramState &state);

    // DrawBackgroundLayer: rebuilds the kept layer for the current zoom, pan and view size.
    void rebuildBackground(bool writeFlag = false);
    // Paints the whole view onto a device of the view's size in pixels.
    void paint(QPainter &painter, const QSize &devicePixels);
    // Paints the view's background layer and die picture only (the layers under the
    // foreground).
    void paintLayers(QPainter &painter, const QSize &devicePixels);

    // The background layer as the view shows it now (the overview's picture on the
    // wire-bond tab).
    QImage backgroundSnapshot(const QSize &devicePixels);

    int backgroundBuilds() const { return m_builds; }
    int lateRenders() const { return m_late; }
    // Forgets the kept layer (a new project): the next paint shows an empty one.
    void clearBackground();

private:
    void render(bool writeFlag);
    bool covers(const QSize &devicePixels) const;
    QRectF layerTarget() const;

    ProgramState &m_state;
    QImage m_layer;
    float m_zoom = 0;
    float m_viewW = 0, m_viewH = 0;
    // Top-left corner of the kept layer relative to the picture's top-left corner, pixels.
    double m_originX = 0, m_originY = 0;
    bool m_cleared = true;
    // The die picture at its displayed size, while that size is not much larger than the
    // view: a pan then copies it instead of scaling it again.
    QImage m_scaledPicture;
    qint64 m_scaledKey = 0;
    int m_builds = 0;
    int m_late = 0;
};

} // namespace tess
