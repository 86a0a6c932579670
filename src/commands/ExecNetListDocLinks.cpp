#include "commands/ExecNetList.h"
#include "commands/CommandTable.h"

namespace tess {

// Executors of the net list and document link commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerNetListDocLinkExecutors(ExecutorRegistry &reg)
{
    registerNetListExecutors(reg);
}

} // namespace tess
