#include "commands/CommandTable.h"

namespace tess {

// Executors of the Properties window commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerPropertiesExecutors(ExecutorRegistry &)
{
}

} // namespace tess
