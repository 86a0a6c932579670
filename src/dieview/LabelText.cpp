/*
 * Rasterises text one character at a time and blends it straight into the pixels of a 32-bit
 * image, upright or turned. Characters are measured and rendered once per font, then served from
 * caches, with a table for codes below 256 and a lookup by character for the rest. Upright and
 * small turned text walk each glyph's list of covered pixels. Larger turned text is first composed
 * into one coverage line, which the image pixels then sample backwards through the rotation. The
 * glyph caches and the line buffer are members, so drawing changes the object.
 */
#include "dieview/LabelText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Mixes rgb over the pixel with coverage a out of 255. The result is always opaque, whatever alpha
// the pixel held before.
inline void blend(quint32 *px, quint32 rgb, int a)
{
    if (a <= 0)
        return;
    if (a >= 255) {
        *px = 0xFF000000u | rgb;
        return;
    }
    const quint32 d = *px;
    const int ia = 255 - a;
    // Division by 255 rounded to nearest without a divide. For 255 * 128 = 32640, adding 128 gives
    // 32768, adding its high part 128 gives 32896, and the shift yields 128.
    auto div255 = [](quint32 v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    const quint32 r = div255(((rgb >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia);
    const quint32 g = div255(((rgb >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia);
    const quint32 b = div255((rgb & 0xFF) * a + (d & 0xFF) * ia);
    *px = 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

LabelText::LabelText(const QFont &font) : m_font(font)
{
    const QFontMetricsF m(m_font);
    m_ascent = m.ascent();
    m_height = m.height();
    m_latin1.resize(256);
    // Readiness and advance are tracked apart, so a character can be measured without being
    // rendered; -1 marks an advance not measured yet.
    m_latin1Ready.assign(256, false);
    m_latin1Advance.assign(256, -1);
}

double LabelText::advance(QChar c)
{
    const ushort code = c.unicode();
    if (code < 256 && m_latin1Ready[code])
        return m_latin1[code].advance;
    if (code < 256 && m_latin1Advance[code] >= 0)
        return m_latin1Advance[code];
    if (code >= 256) {
        auto it = m_advances.find(c);
        if (it != m_advances.end())
            return *it;
    }
    const double a = QFontMetricsF(m_font).horizontalAdvance(c);
    if (code < 256)
        m_latin1Advance[code] = a;
    else
        m_advances.insert(c, a);
    return a;
}

// Returns the cached glyph, rendering it on first use. The Latin-1 table keeps its size after
// construction, so references into it stay valid; the callers here finish with each glyph before
// asking for the next.
const LabelText::Glyph &LabelText::glyph(QChar c)
{
    const ushort code = c.unicode();
    if (code < 256 && m_latin1Ready[code])
        return m_latin1[code];
    if (code >= 256) {
        auto it = m_glyphs.find(c);
        if (it != m_glyphs.end())
            return *it;
    }
    Glyph g;
    const QFontMetricsF m(m_font);
    g.advance = m.horizontalAdvance(c);
    const QRectF br = m.boundingRect(c);
    // One spare pixel on each side leaves room for antialiased edges. A box from 0.3 to 5.2 gives
    // left = -1 and a width of 8, covering columns -1 to 6.
    g.left = int(std::floor(br.left())) - 1;
    g.top = int(std::floor(br.top())) - 1;
    const int w = std::max(1, int(std::ceil(br.right())) + 1 - g.left);
    const int h = std::max(1, int(std::ceil(br.bottom())) + 1 - g.top);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setFont(m_font);
        p.setPen(Qt::white);
        // Puts the pen origin at (-left, -top) inside the mask, so mask pixel x lies x + left from
        // the pen.
        p.drawText(QPointF(-g.left, -g.top), QString(c));
    }
    g.mask = img.convertToFormat(QImage::Format_Alpha8);
    // Keeps only pixels with coverage, as offsets from the pen on the baseline, so drawing skips
    // the empty part of the box.
    for (int y = 0; y < g.mask.height(); ++y) {
        const uchar *row = g.mask.constScanLine(y);
        for (int x = 0; x < g.mask.width(); ++x)
            if (row[x])
                g.dots.push_back(Dot{qint16(x + g.left), qint16(y + g.top), row[x]});
    }
    if (code < 256) {
        m_latin1[code] = g;
        m_latin1Ready[code] = true;
        return m_latin1[code];
    }
    return *m_glyphs.insert(c, g);
}

// Sums unrounded single-character advances, the same ones draw() and layout() step by, so kerning
// between pairs has no part in it.
double LabelText::width(const QString &text)
{
    double w = 0;
    for (QChar c : text)
        w += advance(c);
    return w;
}

void LabelText::draw(QImage &image, const QString &text, QPointF topLeft, quint32 rgb)
{
    if (!std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y()))
        return;
    const int W = image.width(), H = image.height();
    const qsizetype stride = image.bytesPerLine();
    uchar *bits = image.bits();
    double pen = topLeft.x();
    const int baseline = int(std::lround(topLeft.y() + m_ascent));
    for (QChar c : text) {
        const Glyph &g = glyph(c);
        // Only the drawn position is rounded while the pen keeps its fraction, so errors don't add
        // up: advances of 5.4 from 0 place glyphs at 0, 5, 11 and 16.
        const int x0 = int(std::lround(pen));
        for (const Dot &d : g.dots) {
            const int x = x0 + d.dx, y = baseline + d.dy;
            // A negative coordinate becomes a huge unsigned value, so one comparison per axis
            // checks both bounds.
            if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
                blend(reinterpret_cast<quint32 *>(bits + y * stride) + x, rgb, d.alpha);
        }
        pen += g.advance;
    }
}

// Composes the upright text into m_line, one coverage byte per pixel, replacing the previous line.
// The pen starts one pixel in from the left and the baseline one pixel down, a margin drawTurned()
// subtracts again.
void LabelText::layout(const QString &text)
{
    m_lineW = int(std::ceil(width(text))) + 4;
    m_lineH = int(std::ceil(m_height)) + 2;
    m_line.assign(size_t(m_lineW) * size_t(m_lineH), 0);
    double pen = 1;
    const int baseline = int(std::lround(m_ascent)) + 1;
    for (QChar c : text) {
        const Glyph &g = glyph(c);
        const int x0 = int(std::lround(pen)) + g.left, y0 = baseline + g.top;
        const int gw = g.mask.width(), gh = g.mask.height();
        const int ya = std::max(0, -y0), yb = std::min(gh, m_lineH - y0);
        const int xa = std::max(0, -x0), xb = std::min(gw, m_lineW - x0);
        for (int y = ya; y < yb; ++y) {
            const uchar *src = g.mask.constScanLine(y);
            uchar *dst = m_line.data() + size_t(y0 + y) * size_t(m_lineW) + x0;
            // Neighbouring glyph boxes can overlap; taking the maximum stops one glyph's empty
            // border from erasing the other's edge.
            for (int x = xa; x < xb; ++x)
                dst[x] = std::max(dst[x], src[x]);
        }
        pen += g.advance;
    }
}

// Positive angles turn the text counter-clockwise on screen about topLeft, the corner of the
// upright text.
void LabelText::drawTurned(QImage &image, const QString &text, QPointF topLeft, double angleDegrees,
                           quint32 rgb)
{
    if (!std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y()) || !std::isfinite(angleDegrees))
        return;
    if (angleDegrees == 0) {
        draw(image, text, topLeft, rgb);
        return;
    }
    // A font sized in points reports a pixel size of -1 and therefore takes the sampled path
    // below.
    if (m_font.pixelSize() > 0 && m_font.pixelSize() <= 10) {
        // Small text: each covered pixel of the upright text goes to the pixel it turns to
        // (fixed point, 16 bits of fraction).
        const double a = angleDegrees * M_PI / 180;
        const qint64 c = qint64(std::llround(std::cos(a) * 65536)), s = qint64(std::llround(std::sin(a) * 65536));
        const qint64 ox = qint64(std::llround(topLeft.x() * 65536)), oy = qint64(std::llround(topLeft.y() * 65536));
        const int W = image.width(), H = image.height();
        const qsizetype stride = image.bytesPerLine();
        uchar *bits = image.bits();
        const int asc = int(std::lround(m_ascent));
        int pen = 0;
        for (QChar ch : text) {
            const Glyph &g = glyph(ch);
            for (const Dot &d : g.dots) {
                // Pixel centres: (u + 1/2, v + 1/2).
                const qint64 u = 2 * (pen + d.dx) + 1, v = 2 * (asc + d.dy) + 1;
                // u and v count half pixels, so the shift by 1 restores 16 fraction bits and the
                // shift by 16 rounds down. At 90 degrees from (10, 20), column 0 of row 2 lands at
                // (12.5, 19.5), pixel (12, 19).
                const int x = int((ox + ((u * c + v * s) >> 1)) >> 16);
                const int y = int((oy + ((v * c - u * s) >> 1)) >> 16);
                if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
                    blend(reinterpret_cast<quint32 *>(bits + y * stride) + x, rgb, d.alpha);
            }
            pen += int(std::lround(g.advance));
        }
        return;
    }
    layout(text);
    const double a = angleDegrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // The label's top-left corner of the upright layout (one pixel of margin).
    const double ox = topLeft.x() - (c * 1 + s * 1), oy = topLeft.y() - (-s * 1 + c * 1);
    // Device point d = o + u * (c, -s) + v * (s, c); so u = dx c - dy s, v = dx s + dy c.
    const QPointF corners[4] = {{ox, oy},
                                {ox + m_lineW * c, oy - m_lineW * s},
                                {ox + m_lineW * c + m_lineH * s, oy - m_lineW * s + m_lineH * c},
                                {ox + m_lineH * s, oy + m_lineH * c}};
    double minY = corners[0].y(), maxY = minY;
    for (const QPointF &p : corners) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int W = image.width(), H = image.height();
    const qsizetype stride = image.bytesPerLine();
    uchar *bits = image.bits();
    const int lw = m_lineW, lh = m_lineH;
    const uchar *line = m_line.data();
    // At 90 degrees the computed cosine is tiny but not exactly zero. Treating it as zero avoids a
    // huge reciprocal; u then no longer depends on x, and a row passes or fails as a whole.
    const bool cZero = std::fabs(c) < 1e-12, sZero = std::fabs(s) < 1e-12;
    const double ic = cZero ? 0 : 1 / c, is = sZero ? 0 : 1 / s;
    const int yStart = std::max(0, int(std::floor(minY))), yEnd = std::min(H - 1, int(std::ceil(maxY)));
    for (int y = yStart; y <= yEnd; ++y) {
        const double dy = y + 0.5 - oy;
        // u = c x' - s dy in [0, lw), v = s x' + c dy in [0, lh), with x' = x + 0.5 - ox.
        double lo = -1e300, hi = 1e300;
        if (cZero) {
            if (-s * dy < 0 || -s * dy >= lw)
                continue;
        } else {
            // Solves the range of u for x'. A negative cosine reverses the two ends, hence the
            // swap.
            double t0 = (s * dy) * ic, t1 = (lw + s * dy) * ic;
            if (t0 > t1)
                std::swap(t0, t1);
            lo = t0;
            hi = t1;
        }
        if (sZero) {
            if (c * dy < 0 || c * dy >= lh)
                continue;
        } else {
            double t0 = (-c * dy) * is, t1 = (lh - c * dy) * is;
            if (t0 > t1)
                std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        if (lo > hi)
            continue;
        // Sine and cosine are never both near zero, so the span is finite here. It is widened to
        // whole pixels and clipped to the image.
        const int xs = std::max(0, int(std::floor(lo + ox - 0.5))), xe = std::min(W - 1, int(std::ceil(hi + ox - 0.5)));
        quint32 *row = reinterpret_cast<quint32 *>(bits + y * stride);
        const double dx0 = xs + 0.5 - ox;
        double u = dx0 * c - dy * s, v = dx0 * s + dy * c;
        for (int x = xs; x <= xe; ++x, u += c, v += s) {
            // The widened span can step just outside the line, so this test also keeps the index
            // below within m_line.
            if (u < 0 || v < 0 || u >= lw || v >= lh)
                continue;
            const uchar m = line[int(v) * lw + int(u)];
            if (m)
                blend(row + x, rgb, m);
        }
    }
}

} // namespace tess
