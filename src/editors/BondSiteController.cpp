#include "editors/BondSiteController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void BondSiteController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    clearPadSelection();
    {
        auto &noClear = services_.state.NoClear[0];
        const bool old = noClear;
        noClear = true;
        services_.view.drawDieData();
        noClear = old;
    }
    log(QStringLiteral("BSECANCEL>BondSiteEditorCancel"));
}

} // namespace tess
