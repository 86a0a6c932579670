#pragma once

// What came back from a table handed to another program, as a logged line carries it, so that
// the line replays it where that program is not there: the word "Rows=" and the lines of the
// table that came back, in order, each either the numbers of lines of the table handed off that
// it repeats ("1-4" for the first four, "7" for the seventh) or a line of its own in double
// quotes, a double quote in it doubled, the items parted by blanks:
//
//     Rows=1-4 "A4,P4,IO,1234.5,800.0,80.0,80.0,T,VDD" 6-329
//
// "Rows=" with nothing after it: nothing came back (no file, or one that could not be read).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tess {

// The word for the lines that came back; empty when they are the lines handed off.
QString ReadBackWord(const QStringList &handedOff, const QStringList &cameBack);

// The lines the items after "Rows=" give against the table handed off; nullopt for a text that
// is no such list, names a line that table does not have, or would make more than
// kMostReadBackLines lines.
std::optional<QStringList> ReadBackLines(QStringView items, const QStringList &handedOff);
inline constexpr qsizetype kMostReadBackLines = qsizetype(1) << 20;

// Reads the words after a file's name in double quotes that a line of the read-back carries:
// nothing (items then nullopt), or "Rows=" (in any case) and its items, whose text goes into
// items. False when `words` holds anything else.
bool ReadReadBackWords(QStringView words, std::optional<QString> *items);

} // namespace tess
