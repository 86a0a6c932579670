#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

#include <QLineF>

class QPainter;

namespace tess {

class LabelText;
struct ProgramState;
struct DiePad;

// Colours of the die view, laid out 0x00BBGGRR (red in the low byte).
namespace DieColor {
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 Magenta = 0xFF00FF;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x000000;
// The button-shadow grey in which tier rings are drawn.
constexpr quint32 RingGrey = 0xA0A0A0;
} // namespace DieColor

QColor colorFromBgr(quint32 bgr);
// The same colour as 0xRRGGBB.
constexpr quint32 rgbFromBgr(quint32 bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Red for "POWER", green for "GROUND", blue for any other type (compared upper-cased).
quint32 padTypeColor(const DiePad &pad);

// A pad is drawn round when its shape starts with "O" (either case) or the die is flip chip.
bool padDrawnRound(const DiePad &pad, bool flipChip);

// The picture-to-view transform. View units are twips of the view; a screen pixel is
// twipsPerPixel view units, and at Zoom 1 one picture pixel (15 picture units) is one
// screen pixel.
struct ViewTransform {
    float zoom = 1;
    float left = 0, top = 0;    // the die picture's top-left corner in view units
    int twipsPerPixel = 15;

    static ViewTransform of(const ProgramState &state);

    QPointF pictureToView(double px, double py) const { return {zoom * px + left, zoom * py + top}; }
    QPointF pictureToDevice(double px, double py) const
    {
        return {(zoom * px + left) / twipsPerPixel, (zoom * py + top) / twipsPerPixel};
    }
    // A device position (pixels from the view's top-left corner) back to picture units.
    QPointF deviceToPicture(QPointF device) const
    {
        return {(device.x() * twipsPerPixel - left) / zoom, (device.y() * twipsPerPixel - top) / zoom};
    }
    // A mouse position relative to the die picture, in view units, to picture units.
    QPointF pictureMouseToPicture(double x, double y) const { return {x / zoom, y / zoom}; }
    double lengthToDevice(double pictureLength) const { return zoom * pictureLength / twipsPerPixel; }
};

// The drawing primitives of the die view. Coordinates are picture units; each call maps
// them through the transform at the moment of the call, draws on the view's painter and,
// while DrawToScratch is set, also on the scratch picture (black or in colour, as each
// primitive says).
class DieCanvas {
public:
    DieCanvas(QPainter &view, ProgramState &state, QPainter *scratch = nullptr);
    ~DieCanvas();
    DieCanvas(const DieCanvas &) = delete;
    DieCanvas &operator=(const DieCanvas &) = delete;

    ProgramState &state() const { return m_state; }
    // The view's painter, for drawing of one's own (text): lines still queued are drawn first.
    QPainter &painter()
    {
        flush();
        return m_p;
    }
    // Draws the lines queued so far. Runs of lines of one colour and width are drawn in one
    // call; anything else drawn in between flushes them first, so the order stays as called.
    void flush();
    QPainter *scratch() const { return m_scratch; }
    const ViewTransform &transform() const { return m_t; }
    // Draw as if the picture's top-left corner were at (left, top) view units (the
    // background layer keeps an origin of its own).
    void setPictureOrigin(float left, float top);
    // Device rectangle outside which nothing needs drawing.
    void setClip(const QRectF &deviceRect) { m_clip = deviceRect; }
    const QRectF &clip() const { return m_clip; }
    // Whether anything of a device rectangle lies on the device.
    bool onDevice(const QRectF &deviceRect) const { return visible(deviceRect); }
    // The view's rectangle in view units of the transform, by which labels count as in view:
    // the view's own size from its corner, unless only a piece of the view is drawn (a pan
    // drag), whose corner lies elsewhere in the view.
    const QRectF &viewWindow() const { return m_viewWindow; }
    void setViewWindow(const QRectF &viewUnits) { m_viewWindow = viewUnits; }

    // The widest pen the painter takes, in pixels: a wider one is refused with a warning and
    // its line drawn a pixel wide.
    static constexpr int MaxPenWidth = 32767;
    int penWidth() const { return m_penWidth; }
    // Pixels from 1 to MaxPenWidth; a wider pen is drawn MaxPenWidth wide.
    void setPenWidth(int pixels);
    void setForeColor(quint32 bgr) { m_fore = bgr; }
    quint32 foreColor() const { return m_fore; }
    // Dashed or dotted lines on the scratch picture (pin pointers); 0 solid, 1 dash, 2 dot.
    void setScratchLineStyle(int style) { m_scratchStyle = style; }
    // Someone else set the painter's pen (text drawing): the next primitive sets its own.
    void penChanged() { m_curPenColor = 0xFFFFFFFF; }

    void DRline(float x1, float y1, float x2, float y2);
    void DRCline(float x1, float y1, float x2, float y2, quint32 color);
    // A line whose scratch copy keeps its colour, drawn with a pen of its own (scratch pixels).
    void DRCline(float x1, float y1, float x2, float y2, quint32 color, double scratchWidth);
    void DRoutline(float x1, float y1, float x2, float y2, quint32 color);
    void DRFoutline(float x1, float y1, float x2, float y2, quint32 color);
    void DRPFoutline(float x1, float y1, float x2, float y2, int pad);
    void DrawCircle(float cx, float cy, float r, int pad);
    void DRSD_Die(float llx, float lly, float lrx, float lry, float urx, float ury, float ulx,
                  float uly, quint32 color);

    // A circle outline of a radius given in view units around a picture point, in a colour,
    // with its scratch copy in black (the round ends of bond pads).
    void circleViewRadius(float cx, float cy, float radiusView, quint32 color);
    // A figure whose corners (picture points) lie within three pixels is drawn as its
    // filled bounding box, which gives the same pixels; false when it is larger. Its copy on
    // the scratch picture is the closed outline through the corners in scratchColor.
    bool fillIfTiny(const QPointF *picturePoints, int count, quint32 color, quint32 scratchColor);
    // A polyline through picture points, in a colour (arc rings).
    void polyline(const QPointF *picturePoints, int count, quint32 color, double scratchWidth);

    bool scratchOn() const;
    float scratchScale() const;

    // A bold font of the die view at a size in points, with its metrics (in pixels); kept
    // while the size stays the same, so a redraw builds it once.
    struct LabelFont {
        double size = -1;
        QFont font;
        std::optional<QFontMetricsF> metrics;
        std::shared_ptr<LabelText> text; // measures and stamps with this font
    };
    // The image the painter draws into when labels and thin lines may be written into it
    // directly; null otherwise.
    QImage *directImage() const { return m_image; }
    const LabelFont &viewFont(double sizePoints);
    const LabelFont &arialFont(int sizePoints);
    // The label size in points: DieFontSize times Zoom (read once per canvas).
    double labelPoints();
    // Pixels of a point size on this view (20 twips make a point).
    double pointsToPixels(double points) const { return points * 20.0 / m_t.twipsPerPixel; }

private:
    void linePen(quint32 color);
    void queueLine(const QPointF &a, const QPointF &b, quint32 color);
    QPointF dev(float x, float y) const { return m_t.pictureToDevice(x, y); }
    QPointF scratchDev(float x, float y) const;
    bool visible(const QRectF &r) const;
    void fillDevice(const QRectF &deviceRect, const QColor &color);

    QPainter &m_p;
    ProgramState &m_state;
    QPainter *m_scratch;
    ViewTransform m_t;
    QRectF m_clip;
    QRectF m_viewWindow;
    LabelFont m_viewFont, m_arialFont;
    double m_labelPoints = -1;
    // Direct pixel access for thin lines and fills when the painter draws into a plain
    // 32-bit image with no transform or clip (the common case: every view is painted into
    // an image first). Null otherwise.
    uchar *m_bits = nullptr;
    QImage *m_image = nullptr;
    qsizetype m_stride = 0;
    int m_w = 0, m_h = 0;
    void pixelLine(QPointF a, QPointF b, quint32 rgb);
    void pixelFill(int l, int t, int w, int h, quint32 rgb);
    std::vector<QLineF> m_lines;
    quint32 m_batchColor = 0;
    int m_batchWidth = 1;
    int m_penWidth = 1;
    quint32 m_fore = DieColor::White;
    int m_scratchStyle = 0;
    // What the painter was last set to, so that runs of equal primitives cost no state change.
    quint32 m_curPenColor = 0xFFFFFFFF;
    int m_curPenWidth = -1;
};

} // namespace tess
