#include "commands/CommandTable.h"

namespace tess {

// Executors of the DXF option commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerDxfOptionExecutors(ExecutorRegistry &)
{
}

} // namespace tess
