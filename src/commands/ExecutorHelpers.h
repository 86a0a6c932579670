#pragma once

// What every executor checks the same way: token counts, numbers, yes/no values, pads named
// in a command, and relative distances.

#include "commands/CommandLine.h"
#include "core/NameIndex.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tess {

struct ProgramState;

// Exactly `plain` plain tokens and `paren` parenthesised tokens.
inline bool hasCounts(const CommandSplit &cmd, int plain, int paren)
{
    return cmd.tokens.size() == plain && cmd.parenTokens.size() == paren;
}

// A numeric token: it must pass the number check, then its value is read. Empty when not a
// number (an empty token reads 0, as the number check lets it through).
struct ProgramState;

// The pads' selection marks, taken before a line that may fail, and put back after it: a failed
// line logs nothing, so it must not leave another selection. True when a mark changed back.
std::vector<QString> selectionMarks(const ProgramState &s);
bool restoreSelectionMarks(ProgramState &s, const std::vector<QString> &marks);

std::optional<float> numberToken(const QString &token, bool integerOnly = false);

// A yes/no argument: one plain token judged by its first letter ("Y" yes, "N" no), or, when
// missingMeansYes, no token at all. Empty for anything else.
std::optional<bool> yesNoArgument(const CommandSplit &cmd, bool missingMeansYes);

// The index of the name a command means among count names: the first equal to it, case
// included; failing that, the first equal to it ignoring case (command tokens are upper-cased,
// while pad, net and component names may hold lower-case letters); -1 when none.
template <typename NameAt>
int findNameIndex(int count, NameAt nameAt, const QString &name)
{
    return int(FindNameMeant(count, nameAt, name));
}
inline int findNameIndex(const QStringList &names, const QString &name)
{
    return findNameIndex(int(names.size()), [&](int i) -> const QString & { return names[i]; }, name);
}

// The index in Pads of the pad a name token means (findNameIndex); -1 when none.
int findPadByName(const ProgramState &state, const QString &name);
// The rest of a command's text after its first n blank- or colon-separated words, as typed:
// names keep their case and their blanks. A word in double quotes counts as one word, and a
// rest that is one such word is given without its quotes.
QString argsAfterWords(const QString &args, int n);
// The first blank- or colon-separated word of a command's text, as typed (without its quotes
// when it is quoted).
QString firstWordAsTyped(const QString &args);
// The index of the first pad carrying the same pad number (SamePadNumber); -1 when none.
int findPadByNumber(const ProgramState &state, const QString &token);

// Selects exactly the named pads (mark "Y") and clears every other mark. When a name matches
// no pad nothing changes and the result is false.
bool selectNamedPads(ProgramState &state, const QStringList &names);

// Marks exactly the pads the name tokens mean (each as findNameIndex finds it, every pad of
// that name) and clears every other mark; names no pad has are passed over.
void markNamedPads(ProgramState &state, const QStringList &names);

// Whether markNamedPads would mark any pad for these names.
bool anyPadNamed(const ProgramState &state, const QStringList &names);

// A relative distance in user units as picture units: x right, y up in user units but down
// in the picture.
float userDxToPicture(const ProgramState &state, float dx);
float userDyToPicture(const ProgramState &state, float dy);

} // namespace tess
