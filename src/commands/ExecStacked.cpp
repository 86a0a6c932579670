#include "commands/CommandTable.h"

namespace tess {

// Executors of the stacked device editor commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerStackedExecutors(ExecutorRegistry &)
{
}

} // namespace tess
