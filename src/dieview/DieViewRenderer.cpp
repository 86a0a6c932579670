#include "dieview/DieViewRenderer.h"

#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <cstring>

namespace tess {

DieViewRenderer::DieViewRenderer(ProgramState &state) : m_state(state) {}

void DieViewRenderer::clearBackground()
{
    m_layer = QImage();
    m_cleared = true;
}

void DieViewRenderer::rebuildBackground(bool writeFlag)
{
    ++m_builds;
    render(writeFlag);
}

void DieViewRenderer::render(bool writeFlag)
{
    const DieViewState &v = m_state.DieView;
    const int tpp = m_state.TwipsPerPixelX > 0 ? m_state.TwipsPerPixelX : 15;
    const int w = std::max(1, int(std::ceil(v.ViewWidth / tpp)));
    const int h = std::max(1, int(std::ceil(v.ViewHeight / tpp)));
    const int mx = w / 2, my = h / 2;
    m_layer = QImage(w + 2 * mx, h + 2 * my, QImage::Format_RGB32);
    m_layer.fill(Qt::black);
    m_zoom = m_state.Zoom;
    m_viewW = v.ViewWidth;
    m_viewH = v.ViewHeight;
    // The layer's pixel (0, 0) lies half a view left of and above the view's corner.
    m_originX = -double(v.PicLeft) / tpp - mx;
    m_originY = -double(v.PicTop) / tpp - my;
    m_cleared = false;
    QPainter p(&m_layer);
    DieCanvas c(p, m_state);
    c.setPictureOrigin(v.PicLeft + float(mx * tpp), v.PicTop + float(my * tpp));
    // The layer is drawn whenever a paint comes, so the scales the ring drawing stores must
    // not outlive it: the request stored them already (StoreBackgroundLayerScales).
    const ScopedValue<float> keepScaleX(m_state.ScaleX, m_state.ScaleX);
    const ScopedValue<float> keepScaleY(m_state.ScaleY, m_state.ScaleY);
    DrawBackgroundLayer(c, writeFlag);
}

QRectF DieViewRenderer::layerTarget() const
{
    const int tpp = m_state.TwipsPerPixelX > 0 ? m_state.TwipsPerPixelX : 15;
    return QRectF(m_originX + double(m_state.DieView.PicLeft) / tpp, m_originY + double(m_state.DieView.PicTop) / tpp,
                  m_layer.width(), m_layer.height());
}

bool DieViewRenderer::covers(const QSize &device) const
{
    if (m_layer.isNull())
        return false;
    if (m_zoom != m_state.Zoom || m_viewW != m_state.DieView.ViewWidth || m_viewH != m_state.DieView.ViewHeight)
        return false;
    const QRectF t = layerTarget();
    return t.left() <= 0.5 && t.top() <= 0.5 && t.right() >= device.width() - 0.5 && t.bottom() >= device.height() - 0.5;
}

void DieViewRenderer::paintLayers(QPainter &p, const QSize &device)
{
    if (!m_cleared && !covers(device)) {
        ++m_late;
        render(false);
    }
    // The kept layer is opaque and covers the view; without one the view is black.
    if (m_cleared || m_layer.isNull())
        p.fillRect(QRect(QPoint(0, 0), device), Qt::black);
    if (!m_cleared && !m_layer.isNull()) {
        const QRectF t = layerTarget();
        p.drawImage(QPointF(std::round(t.left()), std::round(t.top())), m_layer);
    }
    // The die picture, only the part inside the view, from its source rectangle.
    const QImage &pic = m_state.DiePicture;
    const DieViewState &v = m_state.DieView;
    const int tpp = m_state.TwipsPerPixelX > 0 ? m_state.TwipsPerPixelX : 15;
    if (!pic.isNull() && v.PicWidth > 0 && v.PicHeight > 0) {
        const QRectF shown(double(v.PicLeft) / tpp, double(v.PicTop) / tpp, double(v.PicWidth) / tpp,
                           double(v.PicHeight) / tpp);
        const QRectF target = shown.intersected(QRectF(QPointF(0, 0), QSizeF(device)));
        const QSize whole(int(std::lround(shown.width())), int(std::lround(shown.height())));
        // A piece of the view draws the picture the way the whole view does.
        const QSize view = m_pieceOf.isEmpty() ? device : m_pieceOf;
        const bool keep = qint64(whole.width()) * whole.height() <= 4 * qint64(view.width()) * view.height();
        if (!target.isEmpty() && keep && !whole.isEmpty()) {
            if (m_scaledKey != pic.cacheKey() || m_scaledPicture.size() != whole)
                m_scaledPicture = pic.scaled(whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            m_scaledKey = pic.cacheKey();
            p.drawImage(QPointF(std::round(shown.left()), std::round(shown.top())), m_scaledPicture);
        } else if (!target.isEmpty()) {
            const double sx = pic.width() / shown.width(), sy = pic.height() / shown.height();
            const QRectF source((target.left() - shown.left()) * sx, (target.top() - shown.top()) * sy,
                                target.width() * sx, target.height() * sy);
            p.drawImage(target, pic, source);
        }
    }
}

void DieViewRenderer::paint(QPainter &p, const QSize &device)
{
    paintLayers(p, device);
    DrawDieData(p, m_state);
}

QImage &DieViewRenderer::renderFrame(const QSize &device)
{
    if (m_frame.size() != device || m_frame.format() != QImage::Format_RGB32)
        m_frame = QImage(device, QImage::Format_RGB32);
    m_moved = QImage();
    m_movedBy = QPoint();
    m_stripPixels = 0;
    QPainter p(&m_frame);
    paint(p, device);
    return m_frame;
}

namespace {

// Moves an image's pixels by (dx, dy) where they stand; what comes into view keeps old pixels.
void shiftPixels(QImage &img, int dx, int dy)
{
    const int w = img.width(), h = img.height();
    if (std::abs(dx) >= w || std::abs(dy) >= h)
        return;
    const qsizetype stride = img.bytesPerLine();
    const int n = w - std::abs(dx);
    uchar *bits = img.bits();
    const auto moveRow = [&](int to, int from) {
        const quint32 *src = reinterpret_cast<const quint32 *>(bits + from * stride) + std::max(0, -dx);
        quint32 *dst = reinterpret_cast<quint32 *>(bits + to * stride) + std::max(0, dx);
        std::memmove(dst, src, size_t(n) * 4);
    };
    if (dy > 0) {
        for (int y = h - 1; y >= dy; --y)
            moveRow(y, y - dy);
    } else {
        for (int y = 0; y < h + dy; ++y)
            moveRow(y, y - dy);
    }
}

} // namespace

const QImage &DieViewRenderer::movedFrame(int dx, int dy)
{
    if (m_frame.isNull())
        return m_frame;
    const QRect view(QPoint(0, 0), m_frame.size());
    if (m_moved.isNull()) {
        m_moved = m_frame.copy();
        m_movedBy = QPoint();
    }
    const QPoint by(dx, dy);
    const QPoint step = by - m_movedBy;
    if (step.isNull())
        return m_moved;
    shiftPixels(m_moved, step.x(), step.y());
    m_movedBy = by;
    // What came into view: from the kept frame where it holds it, else drawn.
    const QRegion exposed = QRegion(view) - QRegion(view.translated(step));
    const QRect fromFrame = view.translated(by);
    QPainter p(&m_moved);
    for (const QRect &r : exposed & QRegion(fromFrame))
        p.drawImage(r.topLeft(), m_frame, r.translated(-by));
    p.end();
    for (const QRect &r : exposed - QRegion(fromFrame))
        drawArea(r);
    return m_moved;
}

void DieViewRenderer::drawArea(const QRect &area)
{
    // The view drawn on a piece of its own size, as if the picture lay where the drag moved
    // it, relative to the piece's corner.
    DieViewState &v = m_state.DieView;
    const int tpp = m_state.TwipsPerPixelX > 0 ? m_state.TwipsPerPixelX : 15;
    QImage piece(area.size(), QImage::Format_RGB32);
    {
        ScopedValue<float> left(v.PicLeft, v.PicLeft + float((m_movedBy.x() - area.left()) * tpp));
        ScopedValue<float> top(v.PicTop, v.PicTop + float((m_movedBy.y() - area.top()) * tpp));
        ScopedValue<QSize> pieceOf(m_pieceOf, m_frame.size());
        QPainter p(&piece);
        paintLayers(p, piece.size());
        // Labels count as in view by the whole view, whose corner lies left of and above
        // the piece's.
        DieCanvas c(p, m_state);
        c.setViewWindow(QRectF(-area.left() * tpp, -area.top() * tpp, v.ViewWidth, v.ViewHeight));
        DrawDieData(c);
    }
    QPainter p(&m_moved);
    p.drawImage(area.topLeft(), piece);
    m_stripPixels += qint64(area.width()) * area.height();
}

QImage DieViewRenderer::backgroundSnapshot(const QSize &device)
{
    QImage img(device, QImage::Format_RGB32);
    img.fill(Qt::black);
    if (m_cleared)
        return img;
    if (!covers(device)) {
        ++m_late;
        render(false);
    }
    QPainter p(&img);
    const QRectF t = layerTarget();
    p.drawImage(QPointF(std::round(t.left()), std::round(t.top())), m_layer);
    return img;
}

} // namespace tess
