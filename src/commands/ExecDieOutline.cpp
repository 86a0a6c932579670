#include "commands/CommandTable.h"

namespace tess {

// Executors of the die outline commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerDieOutlineExecutors(ExecutorRegistry &)
{
}

} // namespace tess
