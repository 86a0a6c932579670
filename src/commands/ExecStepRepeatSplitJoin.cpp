#include "commands/CommandTable.h"

namespace tess {

// Executors of the step-and-repeat and split/join commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerStepRepeatSplitJoinExecutors(ExecutorRegistry &)
{
}

} // namespace tess
