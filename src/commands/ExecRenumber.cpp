#include "commands/CommandTable.h"

namespace tess {

// Executors of the automatic renumbering commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerRenumberExecutors(ExecutorRegistry &)
{
}

} // namespace tess
