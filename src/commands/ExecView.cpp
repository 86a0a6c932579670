#include "commands/CommandTable.h"

namespace tess {

// Executors of the view, zoom and pan commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerViewExecutors(ExecutorRegistry &)
{
}

} // namespace tess
