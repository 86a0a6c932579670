#include "language/TTmpController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void TTmpController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    // Stores its place and size only.
}

} // namespace tess
