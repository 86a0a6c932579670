#include "commands/CommandTable.h"

namespace tess {

// Executors of the block select, move and delete commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerBlockSelectExecutors(ExecutorRegistry &)
{
}

} // namespace tess
