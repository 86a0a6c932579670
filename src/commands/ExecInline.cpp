#include "commands/CommandTable.h"

namespace tess {

void registerInlineExecutors(ExecutorRegistry &)
{
}

} // namespace tess
