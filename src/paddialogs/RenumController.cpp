#include "paddialogs/RenumController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void RenumController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    // Stores its place only.
}

} // namespace tess
