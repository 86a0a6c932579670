#pragma once

// What every executor checks the same way: token counts, numbers, yes/no values, pads named
// in a command, and relative distances.

#include "commands/CommandLine.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tess {

struct ProgramState;

// Exactly `plain` plain tokens and `paren` parenthesised tokens.
inline bool hasCounts(const CommandSplit &cmd, int plain, int paren)
{
    return cmd.tokens.size() == plain && cmd.parenTokens.size() == paren;
}

// A numeric token: it must pass the number check, then its value is read. Empty when not a
// number (an empty token reads 0, as the number check lets it through).
std::optional<float> numberToken(const QString &token, bool integerOnly = false);

// A yes/no argument: one plain token judged by its first letter ("Y" yes, "N" no), or, when
// missingMeansYes, no token at all. Empty for anything else.
std::optional<bool> yesNoArgument(const CommandSplit &cmd, bool missingMeansYes);

// The index in Pads of the first pad whose name equals the (upper-case) token, case included;
// -1 when none.
int findPadByName(const ProgramState &state, const QString &name);
// The index of the first pad carrying the same pad number (SamePadNumber); -1 when none.
int findPadByNumber(const ProgramState &state, const QString &token);

// Selects exactly the named pads (mark "Y") and clears every other mark. When a name matches
// no pad nothing changes and the result is false.
bool selectNamedPads(ProgramState &state, const QStringList &names);

// A relative distance in user units as picture units: x right, y up in user units but down
// in the picture.
float userDxToPicture(const ProgramState &state, float dx);
float userDyToPicture(const ProgramState &state, float dy);

} // namespace tess
