#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tess {

// Names in the suite's text files. A name that a file's reader would cut, trim or take for
// something else is written in double quotes, a double quote inside it doubled ("VDD CORE",
// "a""b"), as logged lines write such names; every other name is written as it is, so files
// without such names keep their bytes. The readers take a field that is one whole quoted text
// as the text inside it, and anything else as the plain text it always was. Files cut into words
// at blanks write their names by WrittenWord (QuotedWords.h); record files cut at a delimiter
// write their fields by FieldText.

// The text in double quotes, its double quotes doubled.
QString QuotedText(QStringView text);

// A quoted text that starts at `from` (a double quote): the text inside, and in *end the place
// after its closing quote. Empty when no closing quote follows.
std::optional<QString> ReadQuotedText(QStringView line, qsizetype from, qsizetype *end = nullptr);

// The text inside when the whole text is one quoted text; empty otherwise.
std::optional<QString> WholeQuotedText(QStringView text);

// A field of a record line cut at `delimiter` whose fields are trimmed of blanks: quoted when it
// holds the delimiter or a TAB, begins or ends with a blank, or begins with a double quote.
QString FieldText(const QString &text, QChar delimiter);

// Whether a line holds a double quote at all: lines without one are read as they always were.
inline bool HoldsQuote(QStringView line) { return line.contains(QLatin1Char('"')); }

// The fields of a record line as SplitLine (TextHelpers.h) cuts them (trimmed of blanks, TABs read as blanks
// unless the delimiter is TAB, a blank delimiter cutting at runs of blanks), except that a field
// that is one quoted text, with only blanks between its closing quote and the next delimiter
// (or the line's end), is the text inside, delimiters, TABs and blanks kept. A field that
// begins with a double quote but is not such a text is read as a plain field.
QStringList SplitQuotedLine(QStringView line, QChar delimiter);

} // namespace tess
