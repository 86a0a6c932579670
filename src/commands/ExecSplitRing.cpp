#include "commands/CommandTable.h"

namespace tess {

// Executors of the split ring editor commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerSplitRingExecutors(ExecutorRegistry &)
{
}

} // namespace tess
