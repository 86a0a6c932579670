#include "commands/CommandTable.h"

namespace tess {

// Executors of the die pad commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerDiePadExecutors(ExecutorRegistry &)
{
}

} // namespace tess
