#include "commands/CommandTable.h"

namespace tess {

// Executors of the tier assignment commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerTierAssignExecutors(ExecutorRegistry &)
{
}

} // namespace tess
