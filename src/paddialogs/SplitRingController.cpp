#include "paddialogs/SplitRingController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void SplitRingController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    for (auto &r : services_.state.SplitRings)
        r.Sel = false;
    services_.view.drawBackgroundLayer();
    log(QStringLiteral("SRECANCEL>SplitRingEditorCancel"));
}

} // namespace tess
