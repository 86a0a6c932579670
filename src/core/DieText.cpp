/*
 * Draws turned text at a fixed device size through a caller's painter, and passes a picture on to
 * a document; the two functions share no state.
 */
#include "core/DieText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tess {

void PrintAngledText(QPainter &painter, const QString &text, int sizePoints, int angleTenths,
                     float x, float y, int twipsPerPixelY)
{
    if (sizePoints < 3 || text.isEmpty())
        return;
    const int tpp = twipsPerPixelY > 0 ? twipsPerPixelY : 15;
    // A point is 20 twips: 12 points at 15 twips per pixel give 240 / 15 = 16 pixels.
    const int pixels = int(std::lround(double(sizePoints) * 20 / tpp));
    if (pixels <= 0)
        return;

    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);

    // Place the text in device pixels so its size does not follow the painter's scaling.
    const QPointF at = painter.transform().map(QPointF(x, y));
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.translate(at);
    // QPainter turns clockwise for positive angles, hence the minus: 900 makes the text read
    // upwards.
    painter.rotate(-double(angleTenths) / 10);
    const QFontMetricsF fm(font);
    // drawText places the baseline, so moving down by the ascent puts the text's top at the point.
    painter.drawText(QPointF(0, fm.ascent()), text);
    painter.restore();
}

bool PasteScratchToDataSheet(const QImage &scratch, DataSheetDocument *sheet)
{
    if (!sheet || scratch.isNull())
        return false;
    return sheet->insertPicture(scratch);
}

} // namespace tess
