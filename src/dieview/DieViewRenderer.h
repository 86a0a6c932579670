#pragma once

#include <QImage>
#include <QPoint>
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

    // The whole view painted into the kept frame, which a pan drag then moves.
    QImage &renderFrame(const QSize &devicePixels);
    // Whether a frame of that size is kept.
    bool hasFrame(const QSize &devicePixels) const { return !m_frame.isNull() && m_frame.size() == devicePixels; }
    // The kept frame moved by (dx, dy) whole pixels, as the view shows while a pan drag has
    // moved the picture that far: what was drawn moves along, and only the strips that come
    // into view are drawn, at the moved place (what the frame held comes back from it when the
    // drag turns back). The view's state stays as it was before the drag. The frame after the
    // drag is painted whole again (renderFrame).
    const QImage &movedFrame(int dx, int dy);
    // Pixels drawn anew by movedFrame since the last renderFrame.
    qint64 stripPixels() const { return m_stripPixels; }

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
    // The view as renderFrame painted it, and that frame moved by m_movedBy while a pan drag
    // lasts.
    QImage m_frame, m_moved;
    QPoint m_movedBy;
    QSize m_pieceOf; // the view's size while a piece of it is drawn
    qint64 m_stripPixels = 0;
    void drawArea(const QRect &area);
};

} // namespace tess
