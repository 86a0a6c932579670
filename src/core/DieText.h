#pragma once

// Bold angled text on the die view or the scratch picture, and the hand-over of the scratch
// picture into the data sheet document.

#include <QString>

class QImage;
class QPainter;

namespace tess {

// Writes text in bold Arial at (x, y) in the painter's coordinates, turned counter-clockwise by
// angleTenths tenths of a degree about that point, in the painter's current pen. (x, y) is the
// top-left of the text before turning. The character height is sizePoints points on a screen of
// twipsPerPixelY twips per pixel, in device pixels whatever the painter's scaling. Sizes below
// 3 points draw nothing. The painter is left as it was.
void PrintAngledText(QPainter &painter, const QString &text, int sizePoints, int angleTenths,
                     float x, float y, int twipsPerPixelY = 15);

// The data sheet document, owned by the exchange files: it takes a picture at its caret.
class DataSheetDocument {
public:
    virtual ~DataSheetDocument() = default;
    // Inserts the picture at the caret; false when the document cannot take it.
    virtual bool insertPicture(const QImage &picture) = 0;
};

// Inserts the scratch picture into the data sheet document. False, with nothing changed,
// when there is no document or no picture.
bool PasteScratchToDataSheet(const QImage &scratch, DataSheetDocument *sheet);

} // namespace tess
