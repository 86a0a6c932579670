#include "commands/CommandTable.h"

namespace tess {

void registerOptionExecutors(ExecutorRegistry &)
{
}

} // namespace tess
