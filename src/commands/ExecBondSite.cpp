#include "commands/CommandTable.h"

namespace tess {

// Executors of the bond site editor commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerBondSiteExecutors(ExecutorRegistry &)
{
}

} // namespace tess
