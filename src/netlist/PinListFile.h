#pragma once

#include "core/QuotedWords.h"
#include "core/Records.h"

#include <QString>
#include <QStringList>

namespace tess {

struct ProgramState;
struct DiePad;
class Prompter;

// Outcome of reading a pin list; an error names the line (counted from 1). Rows that name no
// pin (their pin field holds a word, not a number) are skipped and told in `skipped`; a file of
// such rows and no other is an error (`noPin`).
struct PinListReadResult {
    bool ok = true;
    int errorLine = 0;
    QString errorText;
    bool noPin = false;
    SkippedRows skipped;
};

// Reads pin list lines into PinListPins and the pin list header values. The separator is a
// blank until the COMPONENT line chooses TAB, ";" or ",", by what it holds outside names in
// double quotes. A field in double quotes is the text inside (a doubled quote one quote), so a
// name with a blank or the separator in it reads whole; any other field reads as before. A pin
// number outside -32768..32767 is an error: the rows are emptied and the error returned.
PinListReadResult LoadPinList(ProgramState &state, const QStringList &lines);
// The message of a read that failed.
QString PinListReadFailure(const PinListReadResult &result, const QString &path);
// Tells the person of the rows a read that went on skipped, if any.
void TellSkippedPinRows(Prompter &prompter, const PinListReadResult &result, const QString &path);

// The fields of a pin list line cut at the separator, names in double quotes read whole.
QStringList PinListFields(const QString &line, QChar separator);

// Where a text stands in a pin list written with blanks between its fields.
enum class PinListPlace {
    Field,     // a row's field after its first, or the value of a key line
    RowStart,  // a row's first field (its pin), which a key word would turn into a key line
    Component, // the COMPONENT line's value, whose ";" or "," would choose the separator
};
// A text as the pin list writers write it: in double quotes (a quote in it doubled) where the
// reader would misread it (QuotedWords.h, and by its place), else as it is.
QString PinListWord(const QString &text, PinListPlace place = PinListPlace::Field);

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
