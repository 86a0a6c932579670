#include "commands/CommandTable.h"

namespace tess {

// Executors of the bond pad move, snap and move-to-tier commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerBondPadMoveExecutors(ExecutorRegistry &)
{
}

} // namespace tess
