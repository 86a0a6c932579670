#include "dieview/DieCanvas.h"

#include "core/ProgramState.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tess {

QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 padTypeColor(const DiePad &pad)
{
    const QString t = pad.Typ.toUpper();
    if (t == QLatin1String("POWER"))
        return DieColor::Red;
    if (t == QLatin1String("GROUND"))
        return DieColor::Green;
    return DieColor::Blue;
}

bool padDrawnRound(const DiePad &pad, bool flipChip)
{
    return flipChip || pad.Shape.left(1).toUpper() == QLatin1String("O");
}

ViewTransform ViewTransform::of(const ProgramState &s)
{
    ViewTransform t;
    t.zoom = s.Zoom;
    t.left = s.DieView.PicLeft;
    t.top = s.DieView.PicTop;
    t.twipsPerPixel = s.TwipsPerPixelX > 0 ? s.TwipsPerPixelX : 15;
    return t;
}

DieCanvas::DieCanvas(QPainter &view, ProgramState &state, QPainter *scratch)
    : m_p(view), m_state(state), m_scratch(scratch), m_t(ViewTransform::of(state))
{
    const QRect r = view.viewport();
    m_clip = QRectF(r).adjusted(-2, -2, 2, 2);
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setBrush(Qt::NoBrush);
}

void DieCanvas::setPictureOrigin(float left, float top)
{
    m_t.left = left;
    m_t.top = top;
}

bool DieCanvas::scratchOn() const { return m_scratch && m_state.DieView.DrawToScratch; }
float DieCanvas::scratchScale() const { return m_state.DieView.ScratchScale; }

QPointF DieCanvas::scratchDev(float x, float y) const
{
    const QPointF v = m_t.pictureToView(x, y);
    return v * m_state.DieView.ScratchScale / m_t.twipsPerPixel;
}

bool DieCanvas::visible(const QRectF &r) const
{
    return r.right() >= m_clip.left() && r.left() <= m_clip.right() && r.bottom() >= m_clip.top()
        && r.top() <= m_clip.bottom();
}

void DieCanvas::setPenWidth(int pixels) { m_penWidth = std::max(1, pixels); }

void DieCanvas::linePen(quint32 color)
{
    if (color == m_curPenColor && m_penWidth == m_curPenWidth)
        return;
    QPen pen(colorFromBgr(color));
    pen.setWidth(m_penWidth);
    pen.setCapStyle(m_penWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_p.setPen(pen);
    m_curPenColor = color;
    m_curPenWidth = m_penWidth;
}

static void scratchLine(QPainter &s, QPointF a, QPointF b, const QColor &c, double width, int style)
{
    QPen pen(c);
    pen.setWidthF(std::max(1.0, width));
    if (style == 1)
        pen.setStyle(Qt::DashLine);
    else if (style == 2)
        pen.setStyle(Qt::DotLine);
    s.setPen(pen);
    s.drawLine(a, b);
}

void DieCanvas::DRline(float x1, float y1, float x2, float y2)
{
    const QPointF a = dev(x1, y1), b = dev(x2, y2);
    if (!visible(QRectF(a, b).normalized().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth)))
        return;
    linePen(m_fore);
    m_p.drawLine(a, b);
}

void DieCanvas::DRCline(float x1, float y1, float x2, float y2, quint32 color)
{
    const QPointF a = dev(x1, y1), b = dev(x2, y2);
    if (visible(QRectF(a, b).normalized().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth))) {
        linePen(color);
        m_p.drawLine(a, b);
    }
    if (scratchOn())
        scratchLine(*m_scratch, scratchDev(x1, y1), scratchDev(x2, y2), Qt::black,
                    m_penWidth * scratchScale(), m_scratchStyle);
}

void DieCanvas::DRoutline(float x1, float y1, float x2, float y2, quint32 color)
{
    const QRectF r = QRectF(dev(x1, y1), dev(x2, y2)).normalized();
    if (visible(r.adjusted(-1, -1, 1, 1))) {
        linePen(color);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(r);
    }
    if (scratchOn()) {
        m_scratch->setPen(QPen(colorFromBgr(color), 1));
        m_scratch->setBrush(Qt::NoBrush);
        m_scratch->drawRect(QRectF(scratchDev(x1, y1), scratchDev(x2, y2)).normalized());
    }
}

void DieCanvas::DRFoutline(float x1, float y1, float x2, float y2, quint32 color)
{
    const QRectF r = QRectF(dev(x1, y1), dev(x2, y2)).normalized();
    const QColor c = colorFromBgr(color);
    if (visible(r))
        m_p.fillRect(r.width() < 1 || r.height() < 1 ? r.adjusted(0, 0, 1, 1) : r, c);
    if (scratchOn())
        m_scratch->fillRect(QRectF(scratchDev(x1, y1), scratchDev(x2, y2)).normalized(), c);
}

void DieCanvas::DRPFoutline(float x1, float y1, float x2, float y2, int pad)
{
    DRFoutline(x1, y1, x2, y2, padTypeColor(m_state.Pads[size_t(pad)]));
}

void DieCanvas::DrawCircle(float cx, float cy, float r, int pad)
{
    const QPointF c = dev(cx, cy);
    const double rr = m_t.lengthToDevice(r);
    const QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    if (visible(box.adjusted(-1, -1, 1, 1))) {
        if (m_state.ColorCode) {
            const QColor col = colorFromBgr(padTypeColor(m_state.Pads[size_t(pad)]));
            m_p.setPen(QPen(col, 1));
            m_p.setBrush(col);
            m_p.drawEllipse(c, rr, rr);
            m_p.setBrush(Qt::NoBrush);
        } else {
            m_p.setPen(QPen(colorFromBgr(DieColor::Blue), 1));
            m_p.drawEllipse(c, rr, rr);
        }
        m_curPenColor = 0xFFFFFFFF;
    }
    if (scratchOn()) {
        const double sr = rr * scratchScale();
        m_scratch->setPen(QPen(Qt::black, 1));
        m_scratch->setBrush(Qt::NoBrush);
        m_scratch->drawEllipse(scratchDev(cx, cy), sr, sr);
    }
}

void DieCanvas::DRSD_Die(float llx, float lly, float lrx, float lry, float urx, float ury, float ulx,
                         float uly, quint32 color)
{
    if (m_state.DieView.Tab == 1 && !m_state.DieView.Dragging) {
        m_penWidth = 2;
        const QPointF pts[5] = {dev(llx, lly), dev(lrx, lry), dev(urx, ury), dev(ulx, uly), dev(llx, lly)};
        linePen(color);
        m_p.drawPolyline(pts, 5);
        if (scratchOn()) {
            m_scratch->setPen(QPen(colorFromBgr(color), 1));
            const QPointF s[5] = {scratchDev(llx, lly), scratchDev(lrx, lry), scratchDev(urx, ury),
                                  scratchDev(ulx, uly), scratchDev(llx, lly)};
            m_scratch->drawPolyline(s, 5);
        }
    }
    m_penWidth = 1;
}

static void prepareFont(DieCanvas::LabelFont &f, const QString &family, double size, double pixels)
{
    if (f.size == size && f.metrics)
        return;
    f.size = size;
    f.font = family.isEmpty() ? QFont() : QFont(family);
    f.font.setBold(true);
    f.font.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.metrics.emplace(f.font);
}

const DieCanvas::LabelFont &DieCanvas::viewFont(double sizePoints)
{
    prepareFont(m_viewFont, QString(), sizePoints, pointsToPixels(sizePoints));
    return m_viewFont;
}

const DieCanvas::LabelFont &DieCanvas::arialFont(int sizePoints)
{
    prepareFont(m_arialFont, QStringLiteral("Arial"), sizePoints, pointsToPixels(sizePoints));
    return m_arialFont;
}

void DieCanvas::circleViewRadius(float cx, float cy, float radiusView, quint32 color)
{
    const QPointF c = dev(cx, cy);
    const double rr = radiusView / m_t.twipsPerPixel;
    if (visible(QRectF(c.x() - rr - 1, c.y() - rr - 1, 2 * rr + 2, 2 * rr + 2))) {
        linePen(color);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(c, rr, rr);
    }
    if (scratchOn()) {
        m_scratch->setPen(QPen(Qt::black, 1));
        m_scratch->setBrush(Qt::NoBrush);
        m_scratch->drawEllipse(scratchDev(cx, cy), rr * scratchScale(), rr * scratchScale());
    }
}

void DieCanvas::polyline(const QPointF *pts, int count, quint32 color, double scratchWidth)
{
    QPolygonF dv;
    dv.reserve(count);
    QRectF bounds;
    for (int i = 0; i < count; ++i)
        dv << dev(float(pts[i].x()), float(pts[i].y()));
    bounds = dv.boundingRect().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth);
    if (visible(bounds)) {
        linePen(color);
        m_p.drawPolyline(dv);
    }
    if (scratchOn()) {
        QPolygonF sv;
        for (int i = 0; i < count; ++i)
            sv << scratchDev(float(pts[i].x()), float(pts[i].y()));
        QPen pen(colorFromBgr(color));
        pen.setWidthF(std::max(1.0, scratchWidth));
        m_scratch->setPen(pen);
        m_scratch->drawPolyline(sv);
    }
}

} // namespace tess
