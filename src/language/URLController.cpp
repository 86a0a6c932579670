#include "language/URLController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void URLController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("URLCANCEL>URLDocumentLinksCancel"));
}

} // namespace tess
