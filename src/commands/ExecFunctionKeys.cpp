#include "commands/CommandTable.h"

namespace tess {

void registerFunctionKeyExecutors(ExecutorRegistry &)
{
}

} // namespace tess
