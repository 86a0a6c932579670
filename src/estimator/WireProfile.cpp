/*
 * Draws the side view of the wires on a white ground: the dies with their captions first, then the
 * bond pads and wires over them. Positions are scaled from twips to pixels, while pen widths stay
 * in pixels.
 */
#include "estimator/WireProfile.h"

#include <QPainter>

namespace zeph {

void paintWireProfile(QPainter &p, const WireProfile &w, double scale)
{
    // Paired with the restore at the end, so the caller's font, pen and hints survive.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, WireProfile::Width * scale, WireProfile::Height * scale), Qt::white);
    const char *captions[2] = {"Base", "Stack"};
    QFont font = p.font();
    // Captions shrink with the picture but not below 8 pixels: a scale of 0.04 would give 6.
    font.setPixelSize(std::max(8, int(150 * scale)));
    p.setFont(font);
    for (int i = 0; i < 2; ++i) {
        const QRectF r(w.Die[size_t(i)].x() * scale, w.Die[size_t(i)].y() * scale,
                       w.Die[size_t(i)].width() * scale, w.Die[size_t(i)].height() * scale);
        p.fillRect(r, w.DieColor[size_t(i)]);
        p.setPen(w.DieEnabled[size_t(i)] ? Qt::black : QColor(160, 160, 160));
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(captions[i]));
    }
    auto line = [&](const QLineF &l, const QColor &c, int width, Qt::PenStyle style) {
        QPen pen(c, width, style);
        p.setPen(pen);
        p.drawLine(QLineF(l.p1() * scale, l.p2() * scale));
    };
    for (size_t i = 0; i < 2; ++i)
        line(w.SBP[i], w.SBPColor[i], 3, Qt::SolidLine);
    for (size_t i = 0; i < 3; ++i)
        line(w.Bbw[i], w.BbwColor[i], 1, Qt::SolidLine);
    for (size_t i = 0; i < 5; ++i)
        line(w.sbw[i], w.sbwColor[i], 1, i >= 3 ? Qt::DotLine : Qt::SolidLine);
    p.restore();
}

} // namespace zeph
