#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tess {

struct ProgramState;
struct DiePad;

// Value forms of the project file.
// A float with at most seven significant digits, no trailing zeros, "." as decimal point,
// exponent form ("1.5E-07") for very large or small values.
QString GeneralNumber(float value);
QString FlagText(bool value);          // "True" / "False"
QString DateText(const QDateTime &value);
// Readers: false when the text cannot be converted (the caller keeps its old value).
bool ReadFlag(QStringView text, bool &value);
inline bool ReadFlag(const QString &text, bool &value) { return ReadFlag(QStringView(text), value); }
bool ReadFlag(QLatin1StringView text, bool &value); // the text of Latin-1 bytes
bool ReadLocaleNumber(QStringView text, float &value);
inline bool ReadLocaleNumber(const QString &text, float &value)
{
    return ReadLocaleNumber(QStringView(text), value);
}
bool ReadLocaleNumber(QLatin1StringView text, float &value);
bool ReadInteger(const QString &text, int &value); // TextToNumber, halves to even, 16-bit
bool ReadDate(const QString &text, QDateTime &value);

// Joins the fields of a record row. A field that holds the separator would shift every later
// field when read back, so such a row is written with TAB (the reader splits a row at TAB
// whenever it holds one); a field that holds a TAB, has blanks at its ends or begins with a
// double quote is written in double quotes (QuotedText.h), which the reader takes off again.
QString JoinRecordFields(const QStringList &fields, const QString &separator);

// The 60 fields of a "Pad=" row and the 20 of an "SD_Pad=" row.
QStringList PadRowFields(const DiePad &pad);
QStringList StackedPadRowFields(const DiePad &pad);
// Reading them back: a "Pad=" row gives a new pad (missing fields keep the empty values,
// Shape "Rectangle" when its field is missing, the box put in order); an "SD_Pad=" row updates
// a pad, and gives a stacked-die pad its box in the order of its "Pad=" row again: `order`
// says whether reading that row swapped Y1 and Y2; not known, the loader's order is taken
// (Y1 the larger y).
enum class StackedBoxOrder { Unknown, RowKept, RowSwapped };
DiePad PadFromRowFields(const QStringList &fields);
void ApplyStackedPadRowFields(DiePad &pad, QStringList fields, StackedBoxOrder order = StackedBoxOrder::Unknown);
// The record separator of a row read from a file: TAB when it holds one, else ",".
// A row that holds a double quote is cut by SplitQuotedLine; any other as SplitLine cuts it.
QChar RowSeparator(QStringView rowText);
QChar RowSeparator(QLatin1StringView rowText);

// The texts of the rows of one file that repeat from row to row (nets, types, sides, tiers,
// shapes): equal texts read close together share one copy instead of one each.
class TextShare {
public:
    const QString &text(QStringView t);
    const QString &text(QLatin1StringView t);

private:
    QString slots_[256];
};
// The same readers over the fields as views (SplitLineViews) of a text or of Latin-1 bytes,
// sharing texts through `share`; ReadPadRowFields reads into a default pad where it stands and
// says whether it swapped Y1 and Y2 to put the box in order.
DiePad PadFromRowFields(const std::vector<QStringView> &fields, TextShare *share = nullptr);
bool ReadPadRowFields(DiePad &pad, const std::vector<QStringView> &fields, TextShare *share = nullptr);
bool ReadPadRowFields(DiePad &pad, const std::vector<QLatin1StringView> &fields, TextShare *share = nullptr);
void ApplyStackedPadRowFields(DiePad &pad, const std::vector<QStringView> &fields, TextShare *share = nullptr,
                              StackedBoxOrder order = StackedBoxOrder::Unknown);
void ApplyStackedPadRowFields(DiePad &pad, const std::vector<QLatin1StringView> &fields,
                              TextShare *share = nullptr, StackedBoxOrder order = StackedBoxOrder::Unknown);

// Writers. They also store the defaults they write (an empty DieFontSize becomes "8", an
// empty Net of an active tier "Signal", an empty die attach style or ring "None").
void SaveHeadLines(ProgramState &state, QStringList &out);
void SaveDieData(ProgramState &state, QStringList &out);
void SaveSDData(const ProgramState &state, QStringList &out);
void SaveSRing(const ProgramState &state, QStringList &out);
// The whole project file: head lines, die data, stacked die (when present), split rings.
// A line break inside a text is written as a blank, so every item stays on its own line.
QStringList ProjectFileLines(ProgramState &state);
// The same as bytes: Latin-1, every line ended by CR-LF.
QByteArray ProjectFileBytes(ProgramState &state);

} // namespace tess
