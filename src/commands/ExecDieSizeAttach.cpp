#include "commands/ExecNetList.h"
#include "commands/CommandTable.h"

namespace tess {

// Executors of the die size, die info and die attach pad commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerDieSizeAttachExecutors(ExecutorRegistry &reg)
{
    registerDieSizeDialogExecutors(reg);
}

} // namespace tess
