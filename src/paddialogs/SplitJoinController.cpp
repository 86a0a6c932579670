#include "paddialogs/SplitJoinController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

// Its first opening fills the pad list and is logged.
void SplitJoinController::onLoad()
{
    log(QStringLiteral("SJ>SplitJoin"));
}

void SplitJoinController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    // Stores its place only.
}

} // namespace tess
