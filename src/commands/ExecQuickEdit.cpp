#include "commands/CommandTable.h"

namespace tess {

// Executors of the quick edit commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerQuickEditExecutors(ExecutorRegistry &)
{
}

} // namespace tess
