#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tess {

struct ProgramState;

// What a KLD import passed over because the row could not be read (too few words).
struct KldImportReport {
    int skipped = 0;
    int firstSkippedLine = 0; // 1-based line number of the first one
    QString firstSkipped;     // its text
};

// The die scales an import works with: the die outline divided by the die size; false
// when either comes out 0 (no outline or no die size), and the import then cannot place
// anything.
bool KldImportScales(const ProgramState &state, float &scaleX, float &scaleY);

// Reads a KLD file's lines onto the pads of the design: technology, back bias, part name,
// and the box, net, edge and shape of every CBP row and the bond pad of every SBP row whose
// pad name is in Pads (the first pad of that name). Creates and deletes no pads. Each bond
// pad read is handed to `snap` (SnapToTier) with its pad index. Sets ScaleX and ScaleY from
// the outline and die size; the caller checks KldImportScales first. Rows with too few
// words are skipped and reported.
KldImportReport ImportKldLines(ProgramState &state, const QStringList &lines,
                               const std::function<void(int pad)> &snap);

// The pin list made from a KLD file (the header keywords and the CBP rows), as its lines.
// `pinListPath` is named in the first line and gives the part name.
QStringList KldToPinListLines(const QStringList &kldLines, const QString &pinListPath,
                              const QDateTime &now = QDateTime::currentDateTime());

} // namespace tess
