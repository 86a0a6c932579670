/*
 * Draws the toolbar pictures in code, each on a transparent 16 by 16 pixel image. toolbarPicture
 * checks the number, prepares the image and painter, and hands both to drawPicture, whose switch
 * picks the drawing function. Those functions are layered from small helpers such as box, line,
 * arrow, pad and page, and later calls paint over earlier ones, so their order is part of the
 * picture. The helpers share one painter and mostly leave their pen and brush set, so a function
 * sets its own before drawing directly; transforms are wrapped in save and restore. navPicture
 * reuses the same pictures under a second numbering, and toolbarPictureSheet lays them all out
 * with their numbers.
 */
#include "mainwin/IconList.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace tess {

namespace {

// One palette for every picture, so the toolbars look alike.
const QColor kInk(44, 48, 58);
const QColor kPaper(252, 252, 248);
const QColor kBlue(38, 110, 206);
const QColor kLightBlue(150, 196, 240);
const QColor kGreen(38, 150, 72);
const QColor kRed(208, 52, 52);
const QColor kOrange(228, 136, 32);
const QColor kYellow(246, 206, 70);
const QColor kDie(150, 160, 172);
const QColor kDieDark(96, 106, 120);
const QColor kGold(214, 164, 24);
const QColor kWire(186, 120, 40);
// Purple stands for tier lines and tier rings throughout the pictures.
const QColor kTier(112, 72, 176);
const QColor kGrey(120, 124, 130);

using P = QPainter;

// Round caps extend a stroke by half its width at both ends, so a line of width 2 reaches one
// pixel past its end points. Coordinates near the picture's edge have to allow for that.
QPen pen(const QColor &c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A box covering the pixels x .. x+w-1, y .. y+h-1 with a one-pixel border.
void box(P &p, int x, int y, int w, int h, const QColor &fill, const QColor &edge = kInk)
{
    // An invalid colour, such as QColor(), means no border here and no filling on the next line.
    p.setPen(edge.isValid() ? pen(edge) : Qt::NoPen);
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // The half-pixel shift puts the one-pixel border on pixel centres, so antialiasing does not
    // smear it over two rows. With x = 1 and w = 14 the rectangle runs from 1.5 to 14.5 and its
    // border covers exactly pixels 1 to 14.
    p.drawRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1));
}

// Has no border and, unlike box, leaves the painter's pen and brush as they were.
void fillBox(P &p, int x, int y, int w, int h, const QColor &fill)
{
    p.fillRect(QRect(x, y, w, h), fill);
}

// Leaves its pen set on the painter; the brush is not touched.
void line(P &p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &c, qreal w = 1.0)
{
    p.setPen(pen(c, w));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Pixel-exact horizontal or vertical line through pixel centres.
void hline(P &p, int x1, int x2, int y, const QColor &c)
{
    // Both ends are included, hence the + 1: from 2 to 13 is 12 pixels. Filling a rectangle avoids
    // the round caps and soft edges a pen would give.
    p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}
void vline(P &p, int x, int y1, int y2, const QColor &c)
{
    // Includes both ends, as hline does. Under a rotated painter, as in ruler, the bar turns with
    // the rest.
    p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

// Builds the arrow from a unit vector along its direction and one at right angles to it: a shaft
// up to the base of the head, then a filled triangle.
void arrow(P &p, QPointF from, QPointF to, const QColor &c, qreal w = 2.0, qreal head = 3.5)
{
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // Equal end points have no direction, and the division below would be by zero.
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    // The shaft stops at the base of the head, so its thick round end does not show beside the
    // tip. The distance between the points should therefore be larger than head.
    const QPointF base = to - u * head;
    line(p, from.x(), from.y(), base.x(), base.y(), c, w);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The head is twice as wide as it is long, and its tip goes half a pixel past the target. With
    // head = 3.5 it is 7 pixels wide and 4 long.
    p.drawPolygon(QPolygonF{to + u * 0.5, base + n * head, base - n * head});
}

// The size is in pixels, so the lettering does not change with the screen's resolution. If the
// named font is not installed, Qt substitutes another and the widths may differ. The font and the
// pen stay set afterwards.
void text(P &p, const QRectF &r, const QString &s, int pixelSize, const QColor &c, bool bold = true,
          Qt::Alignment align = Qt::AlignCenter)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, int(align), s);
}

// A sheet of paper with a folded corner.
void page(P &p, int x = 3, int y = 1, int w = 10, int h = 14, const QColor &fill = kPaper)
{
    // The outline runs through pixel centres, as in box; the fold takes 3 pixels off the top right
    // corner.
    const qreal l = x + 0.5, t = y + 0.5, r = x + w - 0.5, b = y + h - 0.5;
    QPainterPath path;
    path.moveTo(l, t);
    path.lineTo(r - 3, t);
    path.lineTo(r, t + 3);
    path.lineTo(r, b);
    path.lineTo(l, b);
    path.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(fill);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    // Adds the two inner edges of the fold; its diagonal is already part of the outline. The brush
    // is left empty, so a caller that fills something next must set one.
    p.drawPolyline(QPolygonF{QPointF(r - 3, t), QPointF(r - 3, t + 3), QPointF(r, t + 3)});
}

void textLines(P &p, int x1, int x2, int y, int count, const QColor &c = kGrey, int step = 2)
{
    // Each third line ends 2 pixels early, like the end of a paragraph. For x2 = 12 and three
    // lines, they end at 12, 12 and 10.
    for (int i = 0; i < count; ++i)
        hline(p, x1, x2 - (i % 3 == 2 ? 2 : 0), y + i * step, c);
}

// The die: a grey square with gold pads along its edges.
void die(P &p, int x, int y, int w, int h, bool pads = true)
{
    box(p, x, y, w, h, kDie, kDieDark);
    if (!pads)
        return;
    // Pads sit on every second pixel just inside the border and leave the inner corners free. For
    // x = 4 and w = 7 they fall on 6 and 8. An odd size gives equal gaps at both ends, an even one
    // leaves a wider gap at the far end.
    for (int i = x + 2; i <= x + w - 3; i += 2) {
        p.fillRect(QRect(i, y + 1, 1, 1), kGold);
        p.fillRect(QRect(i, y + h - 2, 1, 1), kGold);
    }
    for (int j = y + 2; j <= y + h - 3; j += 2) {
        p.fillRect(QRect(x + 1, j, 1, 1), kGold);
        p.fillRect(QRect(x + w - 2, j, 1, 1), kGold);
    }
}

void pad(P &p, int x, int y, int w, int h, const QColor &fill = kGold)
{
    // The border is derived from the filling, at two thirds of its brightness, so a pad of any
    // colour gets a matching edge.
    box(p, x, y, w, h, fill, fill.darker(150));
}

void ring(P &p, const QRectF &r, const QColor &c, qreal w = 1.5, qreal radius = 2.5)
{
    p.setPen(pen(c, w));
    // Without a filling, whatever was drawn inside the ring stays visible.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
}

void magnifier(P &p, qreal cx, qreal cy, qreal r)
{
    // The handle starts on the rim at 45 degrees, since 0.7 is about the cosine of that angle, and
    // ends at the same corner point for any lens. It goes first so that the lens covers its inner
    // end.
    line(p, cx + r * 0.7, cy + r * 0.7, 14.5, 14.5, kInk, 2.5);
    p.setPen(pen(kInk, 1.5));
    // The lens is opaque and hides what lies under it, so symbols inside it must be drawn after
    // this call.
    p.setBrush(QColor(230, 242, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
}

void plus(P &p, qreal cx, qreal cy, qreal half, const QColor &c, qreal w = 2.0)
{
    line(p, cx - half, cy, cx + half, cy, c, w);
    line(p, cx, cy - half, cx, cy + half, c, w);
}

void minus(P &p, qreal cx, qreal cy, qreal half, const QColor &c, qreal w = 2.0)
{
    line(p, cx - half, cy, cx + half, cy, c, w);
}

// half is measured along each axis, and the round caps add to it. With half = 5.5 around 8 and
// width 2.2, the strokes reach from 1.4 to 14.6.
void cross(P &p, qreal cx, qreal cy, qreal half, const QColor &c = kRed, qreal w = 2.2)
{
    line(p, cx - half, cy - half, cx + half, cy + half, c, w);
    line(p, cx - half, cy + half, cx + half, cy - half, c, w);
}

// A small round badge with a plus, for "create".
void createBadge(P &p, qreal cx = 11.5, qreal cy = 11.5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // With the default centre the disc spans 7.5 to 15.5, the bottom right corner. Callers draw
    // the badge last so that it lies on top.
    p.drawEllipse(QPointF(cx, cy), 4, 4);
    plus(p, cx, cy, 2.2, Qt::white, 1.6);
}

// The centre can be moved when the mark belongs elsewhere: at (4, 4) the disc fills the top left
// corner from 0 to 8.
void deleteBadge(P &p, qreal cx = 11.5, qreal cy = 11.5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(cx, cy), 4, 4);
    cross(p, cx, cy, 1.8, Qt::white, 1.5);
}

void pencil(P &p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    // body from (x1, y1) (the tip) to (x2, y2)
    line(p, x1 + 1.5, y1 - 1.5, x2, y2, kInk, 4.0);
    // A narrower yellow stroke over the dark one leaves an outline of 0.9 pixels on each side,
    // (4.0 - 2.2) / 2.
    line(p, x1 + 1.5, y1 - 1.5, x2, y2, kYellow, 2.2);
    // The point leans up and to the right by a set amount, so the far end must lie in that
    // direction from the tip for the parts to line up.
    line(p, x1, y1, x1 + 1.6, y1 - 1.6, kInk, 1.6);
}

void folder(P &p, bool open)
{
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(8, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(QColor(232, 180, 64));
    p.drawPath(back);
    if (open) {
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.closeSubpath();
        // The ink pen from the back is still active, so the flap needs just a new brush. It is
        // painted over the back and covers its lower part.
        p.setBrush(kYellow);
        p.drawPath(front);
    }
}

void floppy(P &p)
{
    box(p, 1, 1, 14, 14, kBlue, kInk);
    fillBox(p, 4, 2, 8, 5, kPaper);
    // The dark slot lies within the paper area filled above and has to come after it.
    fillBox(p, 9, 3, 2, 3, kInk);
    fillBox(p, 4, 10, 8, 4, QColor(220, 226, 236));
}

void printer(P &p)
{
    box(p, 4, 1, 8, 6, kPaper);
    // The body is drawn over the bottom row of the upper sheet, and the lower sheet then over the
    // body, so paper seems to go in behind and come out in front.
    box(p, 1, 6, 14, 6, QColor(180, 186, 196));
    box(p, 4, 10, 8, 5, kPaper);
    hline(p, 5, 10, 12, kGrey);
    p.fillRect(QRect(12, 8, 2, 1), kGreen);
}

void ruler(P &p)
{
    p.save();
    // Moves the origin to the centre of the picture, so the rotation turns around it and the
    // coordinates below run from -8 to 8.
    p.translate(8, 8);
    p.rotate(-45);
    box(p, -8, -3, 16, 6, kYellow, kInk);
    // Ticks at -4, 0 and 4 are three pixels long, the ones between them two. The remainder test
    // also works for negative values, as -6 % 4 is -2.
    for (int i = -6; i <= 6; i += 2)
        vline(p, i, -2, i % 4 == 0 ? 0 : -1, kInk);
    p.restore();
}

// The four-way arrow heads of the pan pictures.
void panArrow(P &p, int dir)
{
    const QPointF c(8, 8);
    // Up, right, down, left; y grows downwards, so up is negative. dir indexes this table directly
    // and must be 0 to 3.
    static const QPointF dirs[4] = {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)};
    const QPointF d = dirs[dir];
    // Uneven offsets allow for the tip's extra half pixel: the right arrow runs from x = 2.5 to
    // 14.5 and its point ends at 15.
    arrow(p, c - d * 5.5, c + d * 6.5, kBlue, 3.0, 4.5);
}

void fourWay(P &p)
{
    for (int d = 0; d < 4; ++d) {
        static const QPointF dirs[4] = {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)};
        arrow(p, QPointF(8, 8), QPointF(8, 8) + dirs[d] * 7, kBlue, 1.6, 2.8);
    }
}

void rings(P &p, int count, const QColor &c = kTier)
{
    for (int i = 0; i < count; ++i) {
        // Each ring is inset 2.5 pixels further than the last: three rings start at 1.5, 4 and 6.5
        // and are 12, 7 and 2 wide. A fourth would have a negative width, so count may be at most
        // 3.
        const qreal m = 1.5 + i * 2.5;
        ring(p, QRectF(m, m, 15 - 2 * m, 15 - 2 * m), c, 1.2, 2.5);
    }
}

void tierNumber(P &p, int n)
{
    ring(p, QRectF(1.5, 1.5, 13, 13), kTier, 1.5, 3);
    text(p, QRectF(0, 0, 16, 16), QString::number(n), 10, kTier.darker(130));
}

void keyCap(P &p, const QString &label)
{
    p.setPen(pen(kInk));
    p.setBrush(QColor(236, 238, 242));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2.5, 2.5);
    hline(p, 2, 13, 12, QColor(190, 194, 202));
    // Labels of three characters, F10 to F12, get a smaller font so that they fit the cap.
    text(p, QRectF(0, 1, 16, 12), label, label.size() > 2 ? 7 : 8, kInk);
}

void precision(P &p, const QString &decimals)
{
    box(p, 0, 2, 16, 12, kPaper, kInk);
    // The four characters of ".000" need the smaller size; ".0" and ".00" use 7.
    text(p, QRectF(0, 2, 16, 12), decimals, decimals.size() > 3 ? 6 : 7, kBlue);
}

void padsRow(P &p, int y, const QColor &fill = kGold)
{
    pad(p, 1, y, 4, 4, fill);
    pad(p, 6, y, 4, 4, fill);
    pad(p, 11, y, 4, 4, fill);
}

void snapTo(P &p, bool all)
{
    hline(p, 1, 14, 2, kTier);
    hline(p, 1, 14, 3, kTier);
    // With all set, three gold pads move to the tier line; otherwise the orange pad in the middle
    // moves and its paler neighbours stay.
    if (all) {
        for (int x : {2, 7, 12}) {
            pad(p, x - 1, 9, 3, 5);
            // The pad covers pixels x - 1 to x + 1, so x + 0.5 is its centre and the arrow rises
            // from the middle.
            arrow(p, QPointF(x + 0.5, 8.5), QPointF(x + 0.5, 4.5), kBlue, 1.2, 2.0);
        }
    } else {
        pad(p, 2, 9, 3, 5, kGold.lighter(120));
        pad(p, 11, 9, 3, 5, kGold.lighter(120));
        pad(p, 6, 8, 4, 6, kOrange);
        arrow(p, QPointF(8, 7.5), QPointF(8, 4.5), kBlue, 1.6, 2.4);
    }
}

void moveToTier(P &p)
{
    ring(p, QRectF(1.5, 1.5, 13, 13), kTier, 1.5, 3);
    pad(p, 5, 5, 4, 4, kOrange);
    arrow(p, QPointF(8, 8), QPointF(13.5, 13.5), kBlue, 1.6, 2.8);
}

void tierAssignment(P &p)
{
    // A pad list handing pads to the tier rings.
    for (int i = 0; i < 3; ++i) {
        pad(p, 0, 2 + i * 4, 3, 3);
        hline(p, 4, 6, 3 + i * 4, kGrey);
    }
    // Two nested rings stand for the tiers; the arrow comes last so that it crosses the outer one
    // visibly.
    ring(p, QRectF(6.5, 2.5, 9, 11), kTier, 1.2, 2);
    ring(p, QRectF(9, 5, 4, 6), kTier, 1.2, 1);
    arrow(p, QPointF(4, 11), QPointF(8.5, 8), kBlue, 1.2, 2.0);
}

void snapGroup(P &p)
{
    // A pad pulled onto the corner of its tier.
    p.setPen(pen(kTier, 2.0));
    p.setBrush(Qt::NoBrush);
    // The rectangle reaches 19 and so runs off the 16-pixel image on purpose of its size: the
    // right and bottom sides are clipped and just the top left corner of the tier shows.
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 3, 3);
    pad(p, 1, 1, 4, 4, kOrange);
    arrow(p, QPointF(3.5, 3.5), QPointF(6.5, 6.5), kBlue, 1.4, 2.2);
    pad(p, 10, 3, 3, 4);
    pad(p, 3, 10, 4, 3);
}

void fanOut(P &p)
{
    die(p, 1, 5, 5, 6, false);
    for (int i = 0; i < 4; ++i) {
        // The wires leave the die one pixel apart and arrive 4.2 apart, which makes the fan: the
        // far ends are at 1.5, 5.7, 9.9 and 14.1.
        const qreal y = 1.5 + i * 4.2;
        line(p, 5.5, 6.5 + i * 1.0, 12, y, kWire, 1.0);
        // Truncating before the subtraction puts the pads on whole pixels, with tops at 0, 4, 8
        // and 13; the last one ends on row 15, the bottom of the picture.
        pad(p, 12, int(y) - 1, 3, 3);
    }
}

void dieAttach(P &p, bool hatched)
{
    box(p, 1, 1, 14, 14, hatched ? kPaper : QColor(214, 190, 120), kDieDark);
    if (hatched) {
        for (int i = 3; i <= 12; i += 3) {
            hline(p, 2, 13, i, QColor(176, 140, 70));
            vline(p, i, 2, 13, QColor(176, 140, 70));
        }
    }
    // The alpha of 200 lets the hatching or the plain attach colour shimmer through the die.
    box(p, 4, 4, 8, 8, QColor(150, 160, 172, 200), kDieDark);
}

void renumber(P &p, bool automatic)
{
    text(p, QRectF(0, 0, 16, 9), QStringLiteral("123"), 7, kInk);
    if (automatic) {
        p.setPen(pen(kBlue, 1.5));
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // hence the factor 16 here and in the other arcs. This one starts at 200 degrees and
        // sweeps 300.
        p.drawArc(QRectF(3, 7, 10, 8), 200 * 16, 300 * 16);
        arrow(p, QPointF(4, 12), QPointF(3.2, 9.6), kBlue, 1.2, 2.4);
    } else {
        // A pointer picking one number.
        QPolygonF cursor{QPointF(7, 8), QPointF(7, 15), QPointF(9, 13), QPointF(10.5, 15.5), QPointF(11.5, 15),
                         QPointF(10.5, 12.5), QPointF(13, 12.5)};
        p.setPen(pen(kInk));
        p.setBrush(Qt::white);
        p.drawPolygon(cursor);
    }
}

void stepRepeat(P &p)
{
    // The three copies get darker towards the last, and each overlaps the one before by a pixel: 1
    // to 5, 5 to 9, 9 to 13.
    pad(p, 1, 1, 5, 5, kGold.lighter(130));
    pad(p, 5, 5, 5, 5, kGold.lighter(115));
    pad(p, 9, 9, 5, 5, kGold);
    arrow(p, QPointF(2, 12), QPointF(7, 12.5), kBlue, 1.2, 2.0);
}

void copyIcon(P &p)
{
    page(p, 1, 1, 9, 11);
    // The second page covers part of the first, and the text lines go on this front page alone.
    page(p, 6, 4, 9, 11);
    textLines(p, 8, 12, 9, 3);
}

// (x, y) is the tip of the cursor; the shape extends 7.5 to the right and 11.5 down from there.
void pointer(P &p, qreal x, qreal y)
{
    QPolygonF cursor{QPointF(x, y),           QPointF(x, y + 10),      QPointF(x + 2.5, y + 7.5),
                     QPointF(x + 4.5, y + 11.5), QPointF(x + 6, y + 10.8), QPointF(x + 4.2, y + 7),
                     QPointF(x + 7.5, y + 7)};
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawPolygon(cursor);
}

void dieOutline(P &p, bool handles)
{
    p.setPen(QPen(kBlue, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (handles) {
        for (int x : {1, 7, 12})
            for (int y : {1, 7, 12})
                if (!(x == 7 && y == 7))
                    box(p, x, y, 3, 3, Qt::white, kBlue);
    }
}

void vantrel(P &p)
{
    // A cube in three shades.
    const QPointF top[4] = {QPointF(8, 1), QPointF(14.5, 4.5), QPointF(8, 8), QPointF(1.5, 4.5)};
    // The three faces share the corner (8, 8) and their edges, so moving one point means changing
    // it in each face that uses it. Shades go from light on top to darkest on the right.
    const QPointF left[4] = {QPointF(1.5, 4.5), QPointF(8, 8), QPointF(8, 15), QPointF(1.5, 11.5)};
    const QPointF right[4] = {QPointF(8, 8), QPointF(14.5, 4.5), QPointF(14.5, 11.5), QPointF(8, 15)};
    p.setPen(pen(kInk));
    p.setBrush(kLightBlue);
    p.drawPolygon(top, 4);
    p.setBrush(kBlue);
    p.drawPolygon(left, 4);
    p.setBrush(kBlue.darker(140));
    p.drawPolygon(right, 4);
}

void gear(P &p, qreal cx, qreal cy, qreal r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 8; ++i) {
        // Saved and restored for each tooth, because otherwise the translations and rotations
        // would add up from one pass to the next.
        p.save();
        p.translate(cx, cy);
        p.rotate(i * 45);
        // A tooth straddles the rim, from r - 1.5 to r + 1.5, and the disc drawn afterwards covers
        // its inner half. The whole gear therefore reaches r + 1.5 from its centre.
        p.drawRect(QRectF(-1.2, -r - 1.5, 2.4, 3));
        p.restore();
    }
    p.drawEllipse(QPointF(cx, cy), r, r);
    // The hole is painted white, not cut out, so the background does not show through it.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, cy), r * 0.4, r * 0.4);
}

void splitRing(P &p)
{
    // A ring with a gap cut into its top side.
    p.setPen(pen(kTier, 2.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Runs from the left lip of the gap down around the ring to the right lip at (10, 2). The path
    // must stay open, since closing it would draw across the gap. The round caps narrow the
    // 4-pixel gap to 2.
    path.moveTo(6, 2);
    path.lineTo(3, 2);
    path.quadTo(2, 2, 2, 3);
    path.lineTo(2, 13);
    path.quadTo(2, 14, 3, 14);
    path.lineTo(13, 14);
    path.quadTo(14, 14, 14, 13);
    path.lineTo(14, 3);
    path.quadTo(14, 2, 13, 2);
    path.lineTo(10, 2);
    p.drawPath(path);
    line(p, 6.5, 0.5, 6.5, 4, kRed, 1.0);
    line(p, 9.5, 0.5, 9.5, 4, kRed, 1.0);
    die(p, 5, 6, 6, 5, false);
}

void bondSite(P &p)
{
    pad(p, 2, 2, 12, 12);
    p.setPen(pen(kRed, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    line(p, 8, 3, 8, 13, kRed, 1.0);
    line(p, 3, 8, 13, 8, kRed, 1.0);
}

void splitJoin(P &p)
{
    pad(p, 1, 4, 6, 8);
    pad(p, 9, 4, 6, 8);
    // Blue arrows at the top point apart and green ones at the bottom point together, one pair for
    // each half of the action.
    arrow(p, QPointF(6, 2), QPointF(2, 2), kBlue, 1.2, 2.0);
    arrow(p, QPointF(10, 2), QPointF(14, 2), kBlue, 1.2, 2.0);
    arrow(p, QPointF(2, 14), QPointF(6.5, 14), kGreen, 1.2, 2.0);
    arrow(p, QPointF(14, 14), QPointF(9.5, 14), kGreen, 1.2, 2.0);
}

void stitch(P &p, bool moveEnd)
{
    pad(p, 1, 9, 5, 5);
    pad(p, 10, 2, 5, 5, kOrange);
    p.setPen(pen(kWire, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath wire;
    wire.moveTo(3.5, 11.5);
    // The wire runs from the centre of one pad to the centre of the other; moving a pad means
    // moving the matching end point.
    wire.cubicTo(3.5, 4, 8, 2, 12.5, 4.5);
    p.drawPath(wire);
    if (moveEnd)
        arrow(p, QPointF(12.5, 9), QPointF(12.5, 14.5), kBlue, 1.4, 2.4);
}

void picture(P &p)
{
    box(p, 1, 2, 14, 12, QColor(220, 236, 250), kInk);
    QPolygonF hill{QPointF(2, 13), QPointF(6, 7), QPointF(9, 11), QPointF(11, 9), QPointF(14, 13)};
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(hill);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(11, 5.5), 1.8, 1.8);
}

void netList(P &p)
{
    page(p, 1, 1, 11, 14);
    for (int i = 0; i < 4; ++i) {
        const int y = 4 + i * 3;
        p.fillRect(QRect(3, y - 1, 2, 2), kBlue);
        hline(p, 5, 9, y, kGrey);
    }
    // These wires come after the page so that they cross its right edge and join two of the rows
    // outside it.
    line(p, 10, 3.5, 15, 3.5, kWire, 1.0);
    line(p, 10, 9.5, 15, 9.5, kWire, 1.0);
    line(p, 14.5, 3.5, 14.5, 12.5, kWire, 1.0);
}

void pinList(P &p)
{
    page(p, 2, 1, 12, 14);
    for (int i = 0; i < 4; ++i) {
        // The extra pixel from the third row on splits the list into two groups: y is 5, 7, 10 and
        // 12.
        const int y = 5 + i * 2 + (i > 1 ? 1 : 0);
        // At 2 by 2 the one-pixel border covers the whole pad, so it appears in the darker edge
        // colour.
        pad(p, 4, y - 1, 2, 2);
        hline(p, 7, 11, y, kGrey);
    }
}

void spreadsheet(P &p, const QColor &accent)
{
    box(p, 1, 1, 14, 14, Qt::white, accent.darker(130));
    // The header takes rows 2 to 4, and the column lines below start right under it at row 5.
    fillBox(p, 2, 2, 12, 3, accent);
    for (int y = 7; y <= 13; y += 3)
        hline(p, 2, 13, y, QColor(180, 190, 200));
    for (int x = 6; x <= 11; x += 5)
        vline(p, x, 5, 13, QColor(180, 190, 200));
}

void pageWithLabel(P &p, const QString &label, const QColor &c)
{
    page(p, 1, 1, 13, 14);
    // Labels longer than two letters, such as CSV, use the smaller size to stay within the page.
    text(p, QRectF(0, 5, 15, 8), label, label.size() > 2 ? 6 : 7, c);
}

void kldFile(P &p)
{
    page(p, 2, 1, 12, 14);
    // Seven pixels is an odd size, so the die's pads come out evenly spaced, two along each side.
    die(p, 4, 6, 7, 7);
}

void dataSheet(P &p)
{
    page(p, 2, 1, 12, 14);
    textLines(p, 4, 11, 4, 2);
    die(p, 4, 8, 5, 5, false);
    textLines(p, 10, 11, 9, 2);
}

void preview(P &p)
{
    page(p, 1, 1, 11, 13);
    textLines(p, 3, 8, 4, 3);
    // Comes last, since the opaque lens has to cover the corner of the page.
    magnifier(p, 9, 9, 3.5);
}

void link(P &p)
{
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(pen(kBlue, 2.0));
    // The two links overlap between -1.5 and 1.5 along the turned axis, with the green one on top.
    p.drawRoundedRect(QRectF(-7.5, -2.5, 9, 5), 2.5, 2.5);
    p.setPen(pen(kGreen, 2.0));
    p.drawRoundedRect(QRectF(-1.5, -2.5, 9, 5), 2.5, 2.5);
    p.restore();
}

void dxf(P &p)
{
    page(p, 1, 1, 13, 14);
    line(p, 3.5, 7.5, 7.5, 3.5, kBlue, 1.2);
    p.setPen(pen(kBlue, 1.2));
    p.setBrush(Qt::NoBrush);
    // Half a turn from three o'clock gives the upper half of the circle.
    p.drawArc(QRectF(5, 3, 6, 6), 0, 180 * 16);
    text(p, QRectF(1, 8, 13, 6), QStringLiteral("DXF"), 6, kRed);
}

void crop(P &p)
{
    line(p, 4.5, 0.5, 4.5, 11.5, kInk, 1.6);
    line(p, 4.5, 11.5, 15.5, 11.5, kInk, 1.6);
    line(p, 0.5, 4.5, 11.5, 4.5, kInk, 1.6);
    line(p, 11.5, 4.5, 11.5, 15.5, kInk, 1.6);
    fillBox(p, 5, 5, 6, 6, kDie);
}

void rotateDie(P &p)
{
    die(p, 4, 4, 8, 8, false);
    p.setPen(pen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    // Sweeps 280 degrees from 30 to 310, which leaves an opening of 80 degrees on the right.
    p.drawArc(QRectF(1.5, 1.5, 13, 13), 30 * 16, 280 * 16);
    arrow(p, QPointF(13.0, 5.5), QPointF(13.5, 2.0), kBlue, 1.4, 2.6);
}

void flipDie(P &p)
{
    QPolygonF left{QPointF(1, 13), QPointF(6.5, 3), QPointF(6.5, 13)};
    QPolygonF right{QPointF(15, 13), QPointF(9.5, 3), QPointF(9.5, 13)};
    p.setPen(pen(kInk));
    p.setBrush(kDie);
    p.drawPolygon(left);
    // The right half mirrors the left about x = 8; half-transparent white and a dotted edge mark
    // it as the flipped copy.
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawPolygon(right);
    vline(p, 8, 1, 15, kBlue);
}

void stacked(P &p)
{
    die(p, 1, 5, 11, 10, true);
    // Painted second, so the upper die hides the top right part of the lower one and its pads.
    box(p, 5, 1, 10, 9, QColor(126, 170, 214), kBlue.darker(130));
}

void quickEdit(P &p)
{
    pad(p, 1, 6, 8, 8);
    QPolygonF bolt{QPointF(11, 1), QPointF(7, 8), QPointF(10, 8), QPointF(8, 15), QPointF(14, 6),
                   QPointF(11, 6), QPointF(13, 1)};
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kYellow);
    p.drawPolygon(bolt);
}

void stopSign(P &p)
{
    QPolygonF oct;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right; starting at
        // 0 would stand the octagon on a corner.
        const double a = (22.5 + 45 * i) * M_PI / 180;
        oct << QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
    }
    p.setPen(pen(kRed.darker(140)));
    p.setBrush(kRed);
    p.drawPolygon(oct);
    hline(p, 4, 11, 7, Qt::white);
    hline(p, 4, 11, 8, Qt::white);
}

void cancelIcon(P &p)
{
    p.setPen(pen(kRed, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    // The ends lie 4.2 from the centre on each axis, about 5.9 in a straight line, so the slash
    // meets the circle of radius 6.
    line(p, 3.8, 12.2, 12.2, 3.8, kRed, 2.0);
}

void recent(P &p)
{
    page(p, 1, 1, 11, 14);
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10.5, 10.5), 4.5, 4.5);
    line(p, 10.5, 10.5, 10.5, 7.5, kInk, 1.2);
    line(p, 10.5, 10.5, 12.5, 11.5, kInk, 1.2);
}

void helpGuide(P &p)
{
    box(p, 2, 1, 12, 14, QColor(196, 48, 48), kInk);
    fillBox(p, 3, 13, 10, 1, kPaper);
    text(p, QRectF(2, 1, 12, 12), QStringLiteral("?"), 11, Qt::white);
}

void toolTip(P &p, bool off)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 2.5, 2.5);
    QPainterPath tail;
    tail.moveTo(4, 11);
    tail.lineTo(3.5, 15);
    tail.lineTo(8, 11);
    p.setPen(pen(kInk));
    p.setBrush(QColor(255, 246, 190));
    // Uniting the shapes first gives one outline; drawn separately, a line would cross the place
    // where the tail joins the bubble.
    p.drawPath(bubble.united(tail));
    textLines(p, 3, 12, 4, 3, kGrey, 2);
    if (off)
        line(p, 1.5, 14.5, 14.5, 1.5, kRed, 2.0);
}

void colorCode(P &p)
{
    pad(p, 1, 1, 6, 6, kRed);
    pad(p, 9, 1, 6, 6, kBlue);
    pad(p, 1, 9, 6, 6, kGreen);
    pad(p, 9, 9, 6, 6, kGold);
}

void origin(P &p)
{
    box(p, 1, 1, 14, 14, QColor(214, 220, 228), kDieDark);
    line(p, 8, 3, 8, 13, kRed, 1.4);
    line(p, 3, 8, 13, 8, kRed, 1.4);
    p.setPen(pen(kRed, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

void clickDrag(P &p)
{
    pad(p, 1, 1, 5, 5, kGold.lighter(130));
    p.setPen(QPen(kGrey, 1, Qt::DotLine));
    p.drawLine(QPointF(4, 4), QPointF(8, 8));
    pointer(p, 7, 5);
}

void dynamicSnap(P &p)
{
    // A magnet pulling a pad to its tier line.
    hline(p, 1, 14, 14, kTier);
    hline(p, 1, 14, 13, kTier);
    pad(p, 6, 8, 4, 4);
    p.setPen(pen(kRed, 3.0));
    p.setBrush(Qt::NoBrush);
    // Half a turn from nine o'clock is the lower half of the circle, a U with its arms upwards.
    // The rectangle may start above the picture because its upper half is not drawn.
    p.drawArc(QRectF(3.5, -1, 9, 9), 180 * 16, 180 * 16);
    // Grey ends for the arms, placed over the red arc and therefore drawn after it.
    fillBox(p, 3, 3, 2, 2, kGrey);
    fillBox(p, 11, 3, 2, 2, kGrey);
}

void clearHistory(P &p)
{
    p.setPen(pen(kBlue, 1.8));
    p.setBrush(Qt::NoBrush);
    // Runs counter-clockwise from twelve o'clock for 290 degrees; the arrow then points from its
    // upper end into the remaining opening.
    p.drawArc(QRectF(2, 2, 12, 12), 90 * 16, 290 * 16);
    arrow(p, QPointF(5, 2.3), QPointF(9.5, 2.3), kBlue, 1.4, 2.6);
    line(p, 8, 8, 8, 5, kInk, 1.2);
    line(p, 8, 8, 10.5, 9.5, kInk, 1.2);
}

void loadLast(P &p)
{
    folder(p, true);
    // Uses the free space to the right of the folder's tab, above the back's edge at y = 5.
    arrow(p, QPointF(13, 3), QPointF(8.5, 3), kGreen, 1.6, 2.6);
}

void properties(P &p)
{
    box(p, 1, 1, 14, 14, Qt::white, kInk);
    fillBox(p, 2, 2, 12, 3, kBlue);
    for (int y = 7; y <= 12; y += 3) {
        hline(p, 3, 6, y, kInk);
        hline(p, 9, 12, y, kGrey);
    }
    vline(p, 8, 5, 13, QColor(190, 196, 204));
}

void undoRedo(P &p, bool redo)
{
    p.save();
    if (redo) {
        // Together with the scale below this maps x to 16 - x, so the arrow tip at 1.5 lands at
        // 14.5. The translation must come first; the other way round the drawing would fall
        // outside the image.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(kBlue, 2.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(4, 6);
    curve.cubicTo(10, 3, 15, 8, 10, 13);
    p.drawPath(curve);
    arrow(p, QPointF(6, 6), QPointF(1.5, 6.5), kBlue, 2.0, 3.5);
    p.restore();
}

void wrench(P &p)
{
    line(p, 3, 13, 10, 6, kGrey, 3.0);
    p.setPen(pen(kGrey, 3.0));
    p.setBrush(Qt::NoBrush);
    // The arc leaves the quarter from 45 to 135 degrees open, which forms the jaw facing upwards.
    p.drawArc(QRectF(8, 1, 7, 7), 135 * 16, 270 * 16);
}

void runScript(P &p)
{
    page(p, 1, 1, 11, 14);
    textLines(p, 3, 8, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{QPointF(8, 7), QPointF(15.5, 11), QPointF(8, 15)});
}

void newProject(P &p)
{
    page(p, 2, 1, 11, 14);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between radius 4.0 and 1.6, giving five spikes. As
        // y grows downwards, -90 is straight up and the first point lies at (11.5, 0.5).
        const double a = (-90 + 36 * i) * M_PI / 180;
        const double r = (i % 2) ? 1.6 : 4.0;
        star << QPointF(11.5 + r * std::cos(a), 4.5 + r * std::sin(a));
    }
    p.setPen(pen(kOrange.darker(130), 0.6));
    p.setBrush(kYellow);
    p.drawPolygon(star);
}

void zoom(P &p, int kind)
{
    // 0 in, 1 out, 2 all, 3 window
    magnifier(p, 6.5, 6.5, 5);
    // The symbol goes on top of the lens that was just drawn; any kind other than 0 to 2 gets the
    // dashed window.
    switch (kind) {
    case 0:
        plus(p, 6.5, 6.5, 2.8, kInk, 1.6);
        break;
    case 1:
        minus(p, 6.5, 6.5, 2.8, kInk, 1.6);
        break;
    case 2:
        box(p, 4, 4, 6, 6, kDie, kDieDark);
        break;
    default:
        p.setPen(QPen(kBlue, 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 3.5, 6, 6));
        break;
    }
}

void panHand(P &p)
{
    fourWay(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The dot covers the spot where the four shafts meet.
    p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
}

void printerSetup(P &p)
{
    printer(p);
    gear(p, 12, 12, 2.6, kGrey.darker(120));
}

void deleteOutline(P &p)
{
    dieOutline(p, false);
    deleteBadge(p);
}

void deletePads(P &p)
{
    pad(p, 1, 1, 5, 5);
    pad(p, 8, 1, 5, 5, kOrange);
    pad(p, 1, 8, 5, 5, kOrange);
    deleteBadge(p);
}

void dieOutlineEdit(P &p)
{
    dieOutline(p, true);
}

void editPad(P &p)
{
    pad(p, 1, 5, 9, 9, kOrange);
    pencil(p, 7.5, 12.5, 14.5, 2.5);
}

void createPad(P &p)
{
    pad(p, 1, 1, 9, 9);
    createBadge(p);
}

void editTool(P &p)
{
    pointer(p, 3, 1);
    pencil(p, 9.5, 14.5, 15, 8);
}

void addOn(P &p)
{
    gear(p, 6, 7, 3.6, kTier);
    gear(p, 12, 12, 2.4, kOrange);
}

// Ties each picture number to its drawing. Callers store bare numbers, so an existing number must
// keep its meaning. Numbers that share a case, such as 7 and 70, give identical pictures, and a
// number without a case leaves the image transparent.
void drawPicture(P &p, int n)
{
    switch (n) {
    case 1: printer(p); break;
    case 2: folder(p, true); break;
    case 3: newProject(p); break;
    case 4: floppy(p); break;
    case 5: properties(p); break;
    case 6: undoRedo(p, false); break;
    case 7: case 70: ruler(p); break;
    case 8: undoRedo(p, true); break;
    case 9: wrench(p); break;
    case 10: editTool(p); break;
    case 11: text(p, QRectF(0, 0, 16, 9), QStringLiteral("123"), 7, kInk);
        // Two arrows in opposite directions over the same stretch make one double-headed arrow.
        arrow(p, QPointF(2, 12), QPointF(14, 12), kBlue, 1.4, 2.4);
        arrow(p, QPointF(14, 12), QPointF(2, 12), kBlue, 1.4, 2.4);
        break;
    case 12: case 64: stepRepeat(p); break;
    case 13: copyIcon(p); break;
    case 14: cross(p, 8, 8, 5.5); break;
    case 15: case 59: dieOutlineEdit(p); break;
    case 16: case 60: editPad(p); break;
    case 17: case 63: renumber(p, true); break;
    case 18: case 62: renumber(p, false); break;
    case 19: case 65: deleteOutline(p); break;
    case 20: case 66: deletePads(p); break;
    case 21: case 68: tierAssignment(p); break;
    case 22: snapGroup(p); break;
    case 23: moveToTier(p); break;
    // Turns 24 to 27 into the tiers 1 to 4; the next line does the same for 73 to 76.
    case 24: case 25: case 26: case 27: tierNumber(p, n - 23); break;
    case 73: case 74: case 75: case 76: tierNumber(p, n - 72); break;
    case 28: origin(p); break;
    case 29: clickDrag(p); break;
    case 30: dynamicSnap(p); break;
    case 31: precision(p, QStringLiteral(".0")); break;
    case 32: precision(p, QStringLiteral(".00")); break;
    case 33: precision(p, QStringLiteral(".000")); break;
    case 34: clearHistory(p); break;
    case 35: loadLast(p); break;
    case 36: case 71: cancelIcon(p); break;
    case 37: case 69: snapTo(p, true); break;
    case 38: snapTo(p, false); break;
    case 39: toolTip(p, false); break;
    case 40: toolTip(p, true); break;
    case 41: colorCode(p); break;
    case 42: case 61: createPad(p); break;
    case 43: case 84: panArrow(p, 0); break;
    case 44: case 83: panArrow(p, 1); break;
    case 45: case 85: panArrow(p, 2); break;
    case 46: case 82: panArrow(p, 3); break;
    case 47: case 79: zoom(p, 0); break;
    case 48: case 80: zoom(p, 1); break;
    case 49: case 78: zoom(p, 2); break;
    case 50: case 81: panHand(p); break;
    case 51: case 77: zoom(p, 3); break;
    case 52: case 67: fanOut(p); break;
    case 53: case 72: dieAttach(p, true); break;
    case 54: dieAttach(p, false); break;
    case 55: rings(p, 3); break;
    case 56: picture(p); die(p, 9, 9, 6, 6, false); break;
    case 57: netList(p); break;
    case 58: printerSetup(p); break;
    case 86: runScript(p); break;
    case 87: pinList(p); break;
    case 88: pageWithLabel(p, QStringLiteral("CSV"), kGreen); break;
    case 89: kldFile(p); break;
    case 90: spreadsheet(p, kGreen); break;
    case 91: dataSheet(p); break;
    case 92: preview(p); break;
    case 93: link(p); break;
    case 94: dxf(p); break;
    case 95: crop(p); break;
    case 96: picture(p); break;
    case 108: keyCap(p, QStringLiteral("F")); break;
    case 109: rotateDie(p); break;
    case 110: flipDie(p); break;
    case 111: vantrel(p); break;
    case 112: addOn(p); break;
    case 113: quickEdit(p); break;
    case 114: stitch(p, true); break;
    case 115: stacked(p); break;
    case 116: stitch(p, false); break;
    // The badge moves to the top left corner, which neither of the two bond pads occupies.
    case 117: stitch(p, false); deleteBadge(p, 4, 4); break;
    case 118: stopSign(p); break;
    case 119: recent(p); break;
    case 120: splitRing(p); break;
    case 121: bondSite(p); break;
    case 122: helpGuide(p); break;
    case 123: splitJoin(p); break;
    default:
        // The function keys run from 97 for F2 to 107 for F12; the bare F has its own case, 108.
        if (n >= 97 && n <= 107)
            keyCap(p, QStringLiteral("F%1").arg(n - 95));
        break;
    }
}

QImage blank()
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted on
    // it.
    img.fill(Qt::transparent);
    return img;
}

} // namespace

QImage toolbarPicture(int number)
{
    // Numbers start at 1. Outside the range the caller gets a null image, not a blank one, and can
    // test for it with isNull.
    if (number < 1 || number > kToolbarPictureCount)
        return QImage();
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPicture(p, number);
    // Finishes painting before the image is handed back.
    p.end();
    return img;
}

// Translates a position in the navigation list, counted from 1, into a toolbar number: 1 gives 43,
// the up arrow, and 9 gives 51, the window zoom. The last two entries are the red cross, 14, and
// the cancel sign, 36.
QImage navPicture(int number)
{
    // Pan up, right, down, left, zoom in, out, all, pan, window: the same as the main list.
    static const int same[kNavPictureCount] = {43, 44, 45, 46, 47, 48, 49, 50, 51, 14, 36};
    if (number < 1 || number > kNavPictureCount)
        return QImage();
    return toolbarPicture(same[number - 1]);
}

// Both arguments must be positive, since perRow is a divisor and scale sizes the image and font.
QImage toolbarPictureSheet(int perRow, int scale)
{
    // The picture plus a margin of 2 on each side, all scaled: 40 pixels at scale 2.
    const int cell = 16 * scale + 4 * scale;
    // Rounds up so that a partly filled last row is kept: 21 pictures at 10 per row need 3 rows.
    const int rows = (kToolbarPictureCount + perRow - 1) / perRow;
    // Each row is 8 * scale taller than a cell to make room for the number under the picture.
    QImage sheet(perRow * cell, rows * (cell + 8 * scale), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(192, 192, 192));
    QPainter p(&sheet);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(6 * scale);
    p.setFont(f);
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        const int col = (n - 1) % perRow, row = (n - 1) / perRow;
        // At scale 2 with 10 per row, picture 12 has column 1 and row 1 and starts at (44, 60).
        const QPoint at(col * cell + 2 * scale, row * (cell + 8 * scale) + 2 * scale);
        p.fillRect(QRect(at, QSize(16 * scale, 16 * scale)), QColor(236, 236, 236));
        // Smooth scaling is not switched on, so each pixel is enlarged to a plain block and can be
        // inspected.
        p.drawImage(QRect(at, QSize(16 * scale, 16 * scale)), toolbarPicture(n));
        p.setPen(Qt::black);
        p.drawText(QRect(at.x(), at.y() + 16 * scale, 16 * scale, 8 * scale), Qt::AlignCenter, QString::number(n));
    }
    return sheet;
}

} // namespace tess
