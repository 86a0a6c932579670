#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tess {

struct ProgramState;

// The die data table: one row of 16 fields per pad (name, package pin, type, position and
// size, edge, net, and on the bond pad tab the tier and the bond pad), separated by "," or,
// where numbers are written with a decimal comma, by TAB. A text holding the separator or a
// TAB, with blanks at its ends or beginning with a double quote (a pad name also one beginning
// with "*", which would make its row a comment) is written in double quotes with its quotes
// doubled, so it reads back whole.

// The separator of the table: "," or TAB.
QChar DieDataSeparator(const ProgramState &state);

// Why the table cannot be written (no die scale); empty when it can.
QString DieDataProblem(const ProgramState &state);

// The table's lines: the header and one row per pad. The bond pad tab adds the tier and
// bond pad fields.
QStringList DieDataLines(const ProgramState &state, bool bondPadTab);

// The fields of one row, split at the separator; quoted fields keep the separator.
QStringList SplitDieDataRow(const QString &line, QChar separator);

// Updates the pads named in the table in place. On the bond pad tab a row whose fields 9
// to 14 are all empty leaves the pad's tier and bond pad as they are. In centre mode the
// bond pads read on the bond pad tab are handed to `snap` (SnapToTier). The caller puts the
// boxes in order afterwards (CkBPData).
// How many rows the table held (comments and empty lines aside) and how many of them named a pad.
struct DieDataImport {
    int rows = 0;
    int used = 0;
};
DieDataImport ImportDieDataLines(ProgramState &state, const QStringList &lines, bool bondPadTab,
                                 const std::function<void(int pad)> &snap);

} // namespace tess
