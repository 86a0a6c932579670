#include "commands/CommandTable.h"

namespace tess {

// Executors of the fan-out value and option commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerFanOutExecutors(ExecutorRegistry &)
{
}

} // namespace tess
