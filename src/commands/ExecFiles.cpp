#include "commands/CommandTable.h"

namespace tess {

void registerFileExecutors(ExecutorRegistry &)
{
}

} // namespace tess
