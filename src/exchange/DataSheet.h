#pragma once

#include "core/DieText.h"
#include "exchange/RtfWriter.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tess {

struct ProgramState;

// The data sheet: a picture page (the die view drawn again with the die data written under
// it), a page break and fixed-width tables of the pads, bond pads, wires and stitch wires.

// Width and height of the picture page in twips (7 by 9 inches).
inline constexpr int kSheetPictureWidth = 10080;
inline constexpr int kSheetPictureHeight = 12960;
// Twips per pixel of the picture (144 pixels per inch).
inline constexpr int kSheetTwipsPerPixel = 10;

// Why no data sheet can be made (no die scale, a pad on a tier that does not exist); empty
// when it can.
QString DataSheetProblem(const ProgramState &state, bool bondPadTab);

// The die data block written under the picture, line by line.
QStringList DataSheetHeaderLines(const ProgramState &state, bool bondPadTab, const QDate &today);

// The tables; the bond pad tab adds the bond pads, the wires and the stitch wires.
QStringList DataSheetTableLines(const ProgramState &state, bool bondPadTab);

// The picture page: the die view as it is shown, drawn again on white, the die photo under
// it on the die tab, and the header block below.
QImage DataSheetPicture(ProgramState &state, bool bondPadTab, const QDate &today);

// The rich text document of the data sheet; it takes the picture at its start.
class DataSheetRtf : public DataSheetDocument {
public:
    void setTableLines(const QStringList &lines) { m_lines = lines; }
    bool insertPicture(const QImage &picture) override;
    QByteArray bytes() const;

private:
    QImage m_picture;
    QStringList m_lines;
};

// Writes the data sheet to `path` through a save file; false with the reason.
bool WriteDataSheet(ProgramState &state, const QString &path, bool bondPadTab, QString *errorText,
                    const QDate &today = QDate::currentDate());

} // namespace tess
