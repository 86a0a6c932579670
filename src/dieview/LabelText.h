#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

namespace tess {

// Draws short labels (pad numbers, bond pad labels) straight into a 32-bit image: each
// character is rendered once per font into an alpha mask and then stamped, upright or
// turned by any angle. A view of thousands of labels costs a few glyph renderings and
// the blending of their pixels.
class LabelText {
public:
    explicit LabelText(const QFont &font);

    const QFont &font() const { return m_font; }
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }
    // Width of a text as the stamps lay it out (the sum of the characters' advances).
    double width(const QString &text);
    // Above this size (pixels) text goes through the painter, which only fills what lies in
    // the view; stamps would render every glyph whole.
    static constexpr int kMaxStampPixels = 96;
    bool stamps() const { return m_font.pixelSize() > 0 && m_font.pixelSize() <= kMaxStampPixels; }

    // Stamps the text with its top-left corner at a device point, in a colour (0xRRGGBB).
    void draw(QImage &image, const QString &text, QPointF topLeft, quint32 rgb);
    // Stamps the text turned counter-clockwise by an angle (degrees) about its top-left
    // corner at a device point.
    void drawTurned(QImage &image, const QString &text, QPointF topLeft, double angleDegrees, quint32 rgb);

private:
    struct Dot {
        qint16 dx, dy;    // from the pen position on the baseline
        uchar alpha;
    };
    struct Glyph {
        QImage mask;      // Alpha8
        std::vector<Dot> dots; // the mask's covered pixels
        int left = 0;     // mask's left edge from the pen position
        int top = 0;      // mask's top edge from the baseline (negative: above it)
        double advance = 0;
    };
    const Glyph &glyph(QChar c);
    double advance(QChar c);
    void layout(const QString &text); // into m_line: the text upright, as an alpha mask

    QFont m_font;
    double m_ascent = 0, m_height = 0;
    QHash<QChar, Glyph> m_glyphs;      // beyond Latin-1
    std::vector<Glyph> m_latin1;        // 256 entries, rendered on first use
    std::vector<bool> m_latin1Ready;
    // Advances measured without rendering the glyph (a label far larger than the view is
    // measured often and drawn seldom).
    std::vector<double> m_latin1Advance; // < 0: not measured yet
    QHash<QChar, double> m_advances;
    std::vector<uchar> m_line;
    int m_lineW = 0, m_lineH = 0;
};

} // namespace tess
