#pragma once

#include "core/QuotedWords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tess {

struct ProgramState;

// What a KLD import passed over because the row could not be read (KldColumns::usable).
using KldImportReport = SkippedRows;

// The lines of a KLD file that its readers take. The words are the row's words (KldRowWords); a
// row's words stand as they are, its count unchecked but for the header keys.
enum class KldLineKind {
    Technology, // TECHNOLOGY Flip_Chip | Wire_Bond
    BackBias,   // * Back Bias <value>
    Comment,    // any other line beginning with "*"
    PartName,   // KLD_PART_NAME <name>
    CompL,      // CompL <length>
    CompW,      // CompW <width>
    CompZ,      // CompZ <thickness>
    CBP,        // CBP <pad> <x> <y> <layer> <length> <width> <net> <edge> <shape>; no <edge> without a side
    SBP,        // SBP <pad> <x> <y> ...
    Other,      // everything else, the SD_ rows of a file that carries a stacked die among them
};
KldLineKind ClassifyKldLine(const QStringList &words);

// User microns of a KLD file to picture units of the design: the origin at the lower-left
// corner of the die outline, or at its centre.
struct KldPlacement {
    double sx = 0, sy = 0, scaleX = 0, scaleY = 0, dieH = 0, halfOutlineW = 0, halfOutlineH = 0;
    bool center = false;
    float x(double u) const { return float(sx + u * scaleX + (center ? halfOutlineW : 0)); }
    float y(double v) const { return float(sy + (dieH - v) * scaleY - (center ? halfOutlineH : 0)); }
};
KldPlacement KldPlacementOf(const ProgramState &state, float scaleX, float scaleY);

// The die scales an import works with: the die outline divided by the die size; false
// when either comes out 0 (no outline or no die size), and the import then cannot place
// anything.
bool KldImportScales(const ProgramState &state, float &scaleX, float &scaleY);

// Reads a KLD file's lines onto the pads of the design: technology, back bias, part name,
// and the box, net, edge and shape of every CBP row and the bond pad of every SBP row whose
// pad name is in Pads (the first pad of that name). Creates and deletes no pads. Each bond
// pad read is handed to `snap` (SnapToTier) with its pad index. Sets ScaleX and ScaleY from
// the outline and die size; the caller checks KldImportScales first. A CBP row without an
// edge word gives its pad no side, one without its shape a rectangle. Pad and bond pad rows
// without the name, centre and sizes of their pad, or whose words a name with a blank moved,
// are skipped and reported.
KldImportReport ImportKldLines(ProgramState &state, const QStringList &lines,
                               const std::function<void(int pad)> &snap);
// Whether the import would read a pad or bond pad row of the lines, found without reading them
// onto the design: true at the first it can read. False when there is none, with the rows the
// import would skip in `skipped` (a file of nothing but such rows cannot be used at all).
bool KldLinesHoldAUsableRow(const QStringList &lines, KldImportReport *skipped);

// The pin list made from a KLD file (the header keywords and the CBP rows): its lines, the CBP
// rows that could not be read and so made no pin, and the pins made. `pinListPath` is named in the
// first line and gives the part name.
struct KldPinList {
    QStringList lines;
    SkippedRows skipped;
    int pins = 0;
};
KldPinList ConvertKldToPinList(const QStringList &kldLines, const QString &pinListPath,
                               const QDateTime &now = QDateTime::currentDateTime());
// Its lines alone.
QStringList KldToPinListLines(const QStringList &kldLines, const QString &pinListPath,
                              const QDateTime &now = QDateTime::currentDateTime());

} // namespace tess
