/*
 * Converts shapes from picture units to device pixels, skips those outside the view and draws the
 * rest, with a second copy on the scratch painter when scratch drawing is on. Lines one pixel wide
 * go straight into the image's memory where the device allows it; other lines are queued and drawn
 * in batches of one colour and width. Code that paints on the view by another route must call
 * flush() first, or queued lines would land on top of later shapes. The view's pen is cached, so
 * code that sets a pen directly must also invalidate that cache.
 */
#include "dieview/DieCanvas.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dieview/LabelText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tess {

// Red is in the lowest byte, the reverse of Qt's own order: 0x0000FF is pure red.
QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 padTypeColor(const DiePad &pad)
{
    // The usual ASCII type is compared in place; any other upper-cased as ever.
    const QString &typ = pad.Typ;
    // For plain ASCII both routes give the same answer; the comparison in place just spares
    // building an upper-cased copy for every pad. A type that is neither power nor ground, an
    // empty one included, is blue.
    if (std::all_of(typ.cbegin(), typ.cend(), [](QChar ch) { return ch.unicode() < 0x80; })) {
        if (typ.compare(QLatin1String("POWER"), Qt::CaseInsensitive) == 0)
            return DieColor::Red;
        if (typ.compare(QLatin1String("GROUND"), Qt::CaseInsensitive) == 0)
            return DieColor::Green;
        return DieColor::Blue;
    }
    const QString t = typ.toUpper();
    if (t == QLatin1String("POWER"))
        return DieColor::Red;
    if (t == QLatin1String("GROUND"))
        return DieColor::Green;
    return DieColor::Blue;
}

bool padDrawnRound(const DiePad &pad, bool flipChip)
{
    if (flipChip)
        return true;
    // Only the first letter counts, so "Oval" is round as well. An empty shape falls through to
    // the last line and is not round.
    if (!pad.Shape.isEmpty() && pad.Shape[0].unicode() < 0x80)
        return pad.Shape[0] == QLatin1Char('O') || pad.Shape[0] == QLatin1Char('o');
    return pad.Shape.left(1).toUpper() == QLatin1String("O");
}

ViewTransform ViewTransform::of(const ProgramState &s)
{
    ViewTransform t;
    t.zoom = s.Zoom;
    t.left = s.DieView.PicLeft;
    t.top = s.DieView.PicTop;
    // The x value serves both axes. 15 twips per pixel, which is 96 dpi, stands in for an unset
    // value, as the conversions divide by it.
    t.twipsPerPixel = s.TwipsPerPixelX > 0 ? s.TwipsPerPixelX : 15;
    return t;
}

DieCanvas::DieCanvas(QPainter &view, ProgramState &state, QPainter *scratch)
    : m_p(view), m_state(state), m_scratch(scratch), m_t(ViewTransform::of(state))
{
    const QRect r = view.viewport();
    // Two spare pixels on each side keep shapes that just touch the border from being skipped.
    m_clip = QRectF(r).adjusted(-2, -2, 2, 2);
    m_viewWindow = QRectF(0, 0, state.DieView.ViewWidth, state.DieView.ViewHeight);
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setBrush(Qt::NoBrush);
    QPaintDevice *dev = view.device();
    // Direct pixel writing cannot honour clipping, a transform, opacity or another composition
    // mode, so it is used only when none is set. This is tested once, here: settings made on the
    // painter later do not affect the lines written directly.
    if (dev && dev->devType() == QInternal::Image && !view.hasClipping() && view.worldTransform().isIdentity()
        && view.compositionMode() == QPainter::CompositionMode_SourceOver && view.opacity() == 1.0) {
        QImage *img = static_cast<QImage *>(dev);
        const QImage::Format f = img->format();
        // bits() would copy an image whose data is shared, and the writes would miss the pixels
        // the painter uses. The formats listed hold one 32-bit value per pixel, as the pixel code
        // assumes.
        if (img->isDetached()
            && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)) {
            m_bits = img->bits();
            m_image = img;
            m_stride = img->bytesPerLine();
            m_w = img->width();
            m_h = img->height();
        }
    }
}

void DieCanvas::pixelFill(int l, int t, int w, int h, quint32 rgb)
{
    // The right and bottom edges are taken before left and top are clamped, or a box partly
    // outside would shift instead of being cut: l = -5 and w = 10 must fill 0 to 4.
    int r = std::min(m_w, l + w), b = std::min(m_h, t + h);
    l = std::max(0, l);
    t = std::max(0, t);
    const quint32 px = 0xFF000000u | rgb;
    for (int y = t; y < b; ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(m_bits + y * m_stride);
        // For a box wholly left of the image r is below l; the max makes the range empty instead
        // of reversed.
        std::fill(row + l, row + std::max(l, r), px);
    }
}

void DieCanvas::pixelLine(QPointF a, QPointF b, quint32 rgb)
{
    // Bresenham between the rounded ends, both ends drawn; pixels outside the image skipped.
    // Ends far outside are first clipped to a band around the image so the loop stays short.
    const QRectF band(-2, -2, m_w + 4, m_h + 4);
    QLineF line(a, b);
    if (!band.contains(a) || !band.contains(b)) {
        // Liang-Barsky clip of the line to the band.
        double t0 = 0, t1 = 1;
        // Each border gives the fraction of the line at which it is crossed; t0 rises to the last
        // entry and t1 falls to the first exit. For an image 100 wide the band is -2 to 102: a
        // level line from x = -1002 to 198 is cut to run from -2 to 102.
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - band.left(), band.right() - a.x(), a.y() - band.top(), band.bottom() - a.y()};
        for (int i = 0; i < 4; ++i) {
            // The line runs parallel to this border, so there is no crossing to divide for; it is
            // either wholly outside it or not limited by it.
            if (p[i] == 0) {
                if (q[i] < 0)
                    return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return;
        line = QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
    }
    int x0 = int(std::lround(line.x1())), y0 = int(std::lround(line.y1()));
    const int x1 = int(std::lround(line.x2())), y1 = int(std::lround(line.y2()));
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int ddx = std::abs(x1 - x0), ddy = -std::abs(y1 - y0);
    int err = ddx + ddy;
    const quint32 px = 0xFF000000u | rgb;
    for (;;) {
        // As unsigned, a negative coordinate becomes very large, so one comparison covers both
        // ends of the range.
        if (unsigned(x0) < unsigned(m_w) && unsigned(y0) < unsigned(m_h))
            reinterpret_cast<quint32 *>(m_bits + y0 * m_stride)[x0] = px;
        // Tested after the pixel is written, so a line whose ends round to the same pixel still
        // shows as a dot.
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the same doubled error; when both hold, x and y advance together in a
        // diagonal step.
        const int e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            x0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            y0 += sy;
        }
    }
}

// A scratch pen's width: at least a pixel, and no wider than the painter takes.
static double scratchPenWidth(double width)
{
    return std::isnan(width) ? 1.0 : std::clamp(width, 1.0, double(DieCanvas::MaxPenWidth));
}

static void scratchLine(QPainter &s, QPointF a, QPointF b, const QColor &c, double width, int style)
{
    QPen pen(c);
    pen.setWidthF(scratchPenWidth(width));
    if (style == 1)
        pen.setStyle(Qt::DashLine);
    else if (style == 2)
        pen.setStyle(Qt::DotLine);
    s.setPen(pen);
    s.drawLine(a, b);
}

// Lines may still be queued at the end, so the view's painter must still be active when the canvas
// is destroyed.
DieCanvas::~DieCanvas() { flush(); }

void DieCanvas::queueLine(const QPointF &a, const QPointF &b, quint32 color)
{
    // An infinite or NaN coordinate has no pixel, and rounding it to an integer would give an
    // undefined result.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    if (m_bits && m_penWidth == 1) {
        // Wider lines queued earlier must reach the image before this one is written over them.
        flush();
        pixelLine(a, b, rgbFromBgr(color));
        return;
    }
    // A batch has one pen, so a change of colour or width closes it.
    if (!m_lines.empty() && (color != m_batchColor || m_penWidth != m_batchWidth))
        flush();
    m_batchColor = color;
    m_batchWidth = m_penWidth;
    m_lines.emplace_back(a, b);
}

void DieCanvas::flush()
{
    if (m_lines.empty())
        return;
    // linePen() reads m_penWidth, which may have changed since the lines were queued; the batch's
    // width is put in for the call and the current one restored after it.
    const int keep = m_penWidth;
    m_penWidth = m_batchWidth;
    linePen(m_batchColor);
    m_penWidth = keep;
    m_p.drawLines(m_lines.data(), int(m_lines.size()));
    m_lines.clear();
}

// Affects shapes drawn from now on; lines already queued hold device coordinates and stay where
// they are.
void DieCanvas::setPictureOrigin(float left, float top)
{
    m_t.left = left;
    m_t.top = top;
}

bool DieCanvas::scratchOn() const { return m_scratch && m_state.DieView.DrawToScratch; }
float DieCanvas::scratchScale() const { return m_state.DieView.ScratchScale; }

QPointF DieCanvas::scratchDev(float x, float y) const
{
    // The scratch picture is the view at its own scale: 1500 twips at 15 twips per pixel and a
    // scale of 2 come to 200 pixels.
    const QPointF v = m_t.pictureToView(x, y);
    return v * m_state.DieView.ScratchScale / m_t.twipsPerPixel;
}

// Replaces a shape of at most 3 device pixels in both directions by a filled box. True means the
// shape is dealt with, scratch copy included, and the caller must not draw it again; false means
// nothing was drawn.
bool DieCanvas::fillIfTiny(const QPointF *picturePoints, int count, quint32 color, quint32 scratchColor)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int i = 0; i < count; ++i) {
        const QPointF d = dev(float(picturePoints[i].x()), float(picturePoints[i].y()));
        x0 = std::min(x0, d.x());
        y0 = std::min(y0, d.y());
        x1 = std::max(x1, d.x());
        y1 = std::max(y1, d.y());
    }
    if (x1 - x0 > 3 || y1 - y0 > 3)
        return false;
    const QRectF r(QPointF(x0, y0), QPointF(x1, y1));
    if (visible(r.adjusted(-1, -1, 1, 1)))
        fillDevice(r.adjusted(-0.5, -0.5, 0.5, 0.5), colorFromBgr(color));
    if (scratchOn()) {
        const int keep = m_penWidth;
        for (int i = 0; i < count; ++i) {
            // The remainder leads from the last point back to the first, closing the outline.
            const QPointF &a = picturePoints[i], &b = picturePoints[(i + 1) % count];
            scratchLine(*m_scratch, scratchDev(float(a.x()), float(a.y())), scratchDev(float(b.x()), float(b.y())),
                        colorFromBgr(scratchColor), 1, 0);
        }
        m_penWidth = keep;
    }
    return true;
}

void DieCanvas::fillDevice(const QRectF &r, const QColor &c)
{
    flush();
    // Far outside the view (or not a number) there is nothing to fill.
    if (!(r.right() >= -1 && r.left() <= m_clip.right() + 1 && r.bottom() >= -1 && r.top() <= m_clip.bottom() + 1))
        return;
    // Whole pixels, at least one: a box smaller than a pixel still shows as a dot.
    // Edges beyond the view are moved to just outside it, so a box far out of range stays
    // within int.
    auto px = [](double v, double lo, double hi) { return int(std::lround(std::clamp(v, lo, hi))); };
    const double x0 = m_clip.left() - 2, x1 = m_clip.right() + 2, y0 = m_clip.top() - 2, y1 = m_clip.bottom() + 2;
    const int l = px(r.left(), x0, x1), t = px(r.top(), y0, y1);
    // Both edges are rounded and the size is their difference, so neighbouring boxes meet without
    // a gap: 10.4 to 12.6 fills from 10 to 13, three pixels.
    const int w = std::max(1, px(r.right(), x0, x1) - l), h = std::max(1, px(r.bottom(), y0, y1) - t);
    m_p.fillRect(QRect(l, t, w, h), c);
}

bool DieCanvas::visible(const QRectF &r) const
{
    // Touching edges count, and a box of zero width or height can pass, which QRectF::intersects()
    // would refuse.
    return r.right() >= m_clip.left() && r.left() <= m_clip.right() && r.bottom() >= m_clip.top()
        && r.top() <= m_clip.bottom();
}

void DieCanvas::setPenWidth(int pixels) { m_penWidth = std::clamp(pixels, 1, MaxPenWidth); }

void DieCanvas::linePen(quint32 color)
{
    if (color == m_curPenColor && m_penWidth == m_curPenWidth)
        return;
    QPen pen(colorFromBgr(color));
    pen.setWidth(m_penWidth);
    // A cosmetic pen keeps its width in pixels whatever transform the painter has.
    pen.setCosmetic(true);
    pen.setCapStyle(m_penWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_p.setPen(pen);
    m_curPenColor = color;
    m_curPenWidth = m_penWidth;
}


// Draws in the current foreground colour and on the view only; the DRCline forms also write to the
// scratch painter.
void DieCanvas::DRline(float x1, float y1, float x2, float y2)
{
    const QPointF a = dev(x1, y1), b = dev(x2, y2);
    if (!visible(QRectF(a, b).normalized().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth)))
        return;
    queueLine(a, b, m_fore);
}

// The scratch line is black whatever the colour, with the pen width scaled to the scratch picture
// and the scratch line style. It is drawn even when the line is outside the view, since the
// scratch picture is not bound to the view's edges.
void DieCanvas::DRCline(float x1, float y1, float x2, float y2, quint32 color)
{
    const QPointF a = dev(x1, y1), b = dev(x2, y2);
    if (visible(QRectF(a, b).normalized().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth)))
        queueLine(a, b, color);
    if (scratchOn())
        scratchLine(*m_scratch, scratchDev(x1, y1), scratchDev(x2, y2), Qt::black,
                    m_penWidth * scratchScale(), m_scratchStyle);
}

// This form is for a scratch line in its own colour and width; it is solid regardless of the
// scratch line style.
void DieCanvas::DRCline(float x1, float y1, float x2, float y2, quint32 color, double scratchWidth)
{
    const QPointF a = dev(x1, y1), b = dev(x2, y2);
    if (visible(QRectF(a, b).normalized().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth)))
        queueLine(a, b, color);
    if (scratchOn())
        scratchLine(*m_scratch, scratchDev(x1, y1), scratchDev(x2, y2), colorFromBgr(color), scratchWidth, 0);
}

void DieCanvas::DRoutline(float x1, float y1, float x2, float y2, quint32 color)
{
    const QRectF r = QRectF(dev(x1, y1), dev(x2, y2)).normalized();
    if (r.width() < 2.5 || r.height() < 2.5) {
        // An outline this small covers its box: one fill draws the same pixels.
        if (visible(r.adjusted(-1, -1, 1, 1)))
            fillDevice(r.adjusted(-0.5, -0.5, 0.5, 0.5), colorFromBgr(color));
    } else if (visible(r.adjusted(-1, -1, 1, 1))) {
        queueLine(r.topLeft(), r.topRight(), color);
        queueLine(r.topRight(), r.bottomRight(), color);
        queueLine(r.bottomRight(), r.bottomLeft(), color);
        queueLine(r.bottomLeft(), r.topLeft(), color);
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
        fillDevice(r, c);
    if (scratchOn())
        m_scratch->fillRect(QRectF(scratchDev(x1, y1), scratchDev(x2, y2)).normalized(), c);
}

void DieCanvas::DRPFoutline(float x1, float y1, float x2, float y2, int pad)
{
    // A pad off the device (most of them, when a strip of the view is drawn) needs no colour.
    if (!scratchOn() && !visible(QRectF(dev(x1, y1), dev(x2, y2)).normalized()))
        return;
    // The pad number is used as an index without a check, so callers must pass a valid one.
    DRFoutline(x1, y1, x2, y2, padTypeColor(m_state.Pads[size_t(pad)]));
}

void DieCanvas::DrawCircle(float cx, float cy, float r, int pad)
{
    const QPointF c = dev(cx, cy);
    const double rr = m_t.lengthToDevice(r);
    const QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    if (visible(box.adjusted(-1, -1, 1, 1))) {
        if (rr < 1.5) {
            // A circle of a pixel or two is the same dot whether filled or outlined.
            fillDevice(box, colorFromBgr(m_state.ColorCode ? padTypeColor(m_state.Pads[size_t(pad)]) : DieColor::Blue));
        } else if (m_state.ColorCode) {
            // Colour coding fills the circle in the pad type's colour; without it the circle is a
            // blue outline.
            flush();
            const QColor col = colorFromBgr(padTypeColor(m_state.Pads[size_t(pad)]));
            m_p.setPen(QPen(col, 1));
            m_p.setBrush(col);
            m_p.drawEllipse(c, rr, rr);
            m_p.setBrush(Qt::NoBrush);
        } else {
            flush();
            m_p.setPen(QPen(colorFromBgr(DieColor::Blue), 1));
            m_p.drawEllipse(c, rr, rr);
        }
        // The pen was set past linePen(), so its cache no longer tells the truth. This value
        // cannot match a 24-bit colour and forces the next line to set its pen again.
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
        flush();
        m_penWidth = 2;
        // The four corners are given one by one, so a rotated die keeps its shape; the first is
        // repeated to close the outline.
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
    // The width is back to 1 after every call, even one that drew nothing.
    m_penWidth = 1;
}

static void prepareFont(DieCanvas::LabelFont &f, const QString &family, double size, double pixels)
{
    // The size alone is the key: the view font and the Arial font have a slot each, so the family
    // does not change within a slot.
    if (f.size == size && f.metrics)
        return;
    f.size = size;
    f.font = family.isEmpty() ? QFont() : QFont(family);
    f.font.setBold(true);
    // Qt accepts only pixel sizes above 0, and a small zoom could round to 0.
    f.font.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.metrics.emplace(f.font);
    f.text = std::make_shared<LabelText>(f.font);
}

double DieCanvas::labelPoints()
{
    // A negative value means not computed yet. The result is kept for this canvas, so a later
    // change of zoom or font size needs a new canvas.
    if (m_labelPoints < 0)
        m_labelPoints = double(TextToNumber(m_state.DieFontSize)) * m_state.Zoom;
    return m_labelPoints;
}

const DieCanvas::LabelFont &DieCanvas::viewFont(double sizePoints)
{
    prepareFont(m_viewFont, QString(), sizePoints, pointsToPixels(sizePoints));
    // The reference is to the canvas's single slot; a later call with another size changes what it
    // refers to.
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
    // The radius is in view twips and does not grow with the zoom: 60 twips at 15 per pixel are 4
    // pixels at any zoom.
    const double rr = radiusView / m_t.twipsPerPixel;
    if (rr < 1) {
        // Below a pixel the circle is a dot: a short line, so it joins the queued lines.
        if (visible(QRectF(c.x() - 1, c.y() - 1, 2, 2)))
            queueLine(QPointF(c.x() - 0.5, c.y()), QPointF(c.x() + 0.5, c.y()), color);
    } else if (visible(QRectF(c.x() - rr - 1, c.y() - rr - 1, 2 * rr + 2, 2 * rr + 2))) {
        flush();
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
    // The bounds grow by the pen width because a wide line can reach into the view while its
    // points lie outside.
    bounds = dv.boundingRect().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth);
    if (visible(bounds)) {
        // The whole polyline is drawn at once instead of being queued by segment, so its joins are
        // rounded and wide arcs show no notches.
        flush();
        linePen(color);
        m_p.drawPolyline(dv);
    }
    if (scratchOn()) {
        QPolygonF sv;
        for (int i = 0; i < count; ++i)
            sv << scratchDev(float(pts[i].x()), float(pts[i].y()));
        QPen pen(colorFromBgr(color));
        pen.setWidthF(scratchPenWidth(scratchWidth));
        m_scratch->setPen(pen);
        m_scratch->drawPolyline(sv);
    }
}

} // namespace tess
