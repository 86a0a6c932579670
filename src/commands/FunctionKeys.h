#pragma once

#include <QString>

namespace tess {

struct ProgramState;
class CommandContext;

// Text of the RunSelect drop-down entry of key F2..F12: "F", the key number, a blank and
// the bound line.
QString runSelectEntryText(const ProgramState &state, int keyNumber);

// F2..F12 pressed: runs a copy of the key's binding (an empty one beeps). Result of the command.
bool RunFunctionKey(CommandContext &ctx, int keyNumber);

} // namespace tess
