#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace tess {

struct ProgramState;

// Outcome of reading a net list text. A format error names the line (counted from 1).
struct NetListReadResult {
    bool ok = true;
    int errorLine = 0;
    QString errorText; // the offending line
};

// Names as the net list writers put them into a line, so that the reader reads them back:
// a reference in double quotes (QuotedText.h) where its comma would end it early, where its line
// would read as a net header or the end of the nodes, or where it begins with a double quote;
// a net in double quotes where its header line "(" + net would read as a section keyword or a
// path line, or where it begins with a double quote. Other names as they are.
QString NetListReference(const QString &ref);
QString NetListNet(const QString &net);
// How the reader cuts a component or node line: the reference before the first comma (or in
// double quotes, followed by its comma) and the rest after that comma; empty without a comma.
std::optional<std::pair<QString, QString>> NetListLineReference(const QString &line);
// The net of a net header line (a line that begins with "(").
QString NetListHeaderNet(QStringView line);

// Parses net list lines into Components, NetNodes and NetListName (the keys stay empty).
// Reading ends at the file's closing lines; lines after them are not read. On a format error
// (a node line without a comma, a path line without its "(") the tables are emptied, so that
// no half-read net list is left behind. A reference in double quotes followed by its comma,
// and a net header whose net is one quoted text, are read as the text inside the quotes.
NetListReadResult ReadEdWinXP(ProgramState &state, const QStringList &lines);

// Compares two natural-sort keys as the report sorter orders them: as if every digit run were
// filled on the left with "0" to the longest run of all keys and every key filled on the right
// with blanks to the longest key, but without making those texts (one long digit run would make
// every key that long): digit runs compare by value, then everything else character by
// character. Negative, zero or positive as a is before, equal to or after b.
int CompareNaturalKeys(const QString &a, const QString &b);

// Gives every node its RefDesKey, NetKey and PinKey (the texts without regard to case) and sets
// the longest digit run and the three key widths (the filled keys' lengths).
void BuildSortData(ProgramState &state);

// Which key fields a sort uses, in order.
enum class NodeSort { ByNet, ByRef };

// Node indexes sorted as the report sorter orders them: the chosen key fields, each filled
// to its key width, compared without regard to case; equal entries keep file order.
// Only nodes whose RefDes equals `onlyRef` take part when it is given.
std::vector<int> SortedNodes(const ProgramState &state, NodeSort order,
                             const QString *onlyRef = nullptr);

// Report texts (lines, each later written with CR-LF). `now` is the creation time printed in
// the banner; the net list file's own time comes from NetListDateText.
QString NetListDateText(const QDateTime &fileTime);
QStringList ReportBanner(const ProgramState &state, const QString &outputLine,
                         const QString &suffix, const QDateTime &now);
// Sorted by net; rebuilds Nets.
QStringList SortByNetReport(ProgramState &state, const QDateTime &now);
QStringList SortByRefReport(ProgramState &state, const QDateTime &now);
// Statistics; fills ComponentParts and SingleNodeNets and sets the components' counted marks.
QStringList NetListStatsReport(ProgramState &state, const QDateTime &now);

// The part of a reference: Name2 of the last Components entry named so, or empty.
QString PartOfReference(const ProgramState &state, const QString &ref);

// The components box's order: plain text without regard to case.
void SortComponentList(QStringList &list);

} // namespace tess
