#pragma once

#include "core/Records.h"

#include <QString>
#include <QStringList>

namespace tess {

struct ProgramState;
struct DiePad;

// Outcome of reading a pin list; an error names the line (counted from 1).
struct PinListReadResult {
    bool ok = true;
    int errorLine = 0;
    QString errorText;
};

// Reads pin list lines into PinListPins and the pin list header values. The separator is a
// blank until the COMPONENT line chooses TAB, ";" or ",". A pin number outside -32768..32767
// is an error: the rows are emptied and the error returned.
PinListReadResult LoadPinList(ProgramState &state, const QStringList &lines);

// The net list made from the pin rows. Rows without a net get NET1, NET2, ... (and keep it).
QStringList NetListFromPins(ProgramState &state);

// The pin number of a row as a pad name.
inline QString PinName(const PinListPin &row) { return QString::number(row.Pin); }

// The pins of PinListPins that no pad is named after, each once, in the order of the rows: a
// pin the net list's component lacks is not made into a pad.
QStringList PinsWithoutPads(const ProgramState &state);

// Sets ScaleX and ScaleY from the die outline and DieWidth/DieHeight; false when the
// die size reads 0 (no scale can be computed).
bool ComputeDieScale(ProgramState &state);

// One die pad made from a pin row, placed on the die outline with the current scale and origin.
DiePad PadFromPinRow(const ProgramState &state, const PinListPin &row);

// The pin list text of the current pads (without the two leading "File Path: " and
// "Created: " lines, which need the file). Columns widen to fit every value.
// False, with the lines written so far, when the die has no scale and there are pads.
bool PinListBody(const ProgramState &state, QStringList &lines);

// The project path beside a pin list: its extension replaced by "prj".
QString ProjectNameForPinList(const QString &pinListPath);

} // namespace tess
