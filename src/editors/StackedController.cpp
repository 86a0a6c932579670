#include "editors/StackedController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void StackedController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    ProgramState &s = services_.state;
    s.PickPlaceMode = 0;
    s.PickPlaceStep = 0;
    s.StitchMode = 0;
    s.StitchStep = 0;
    log(QStringLiteral("SDCANCEL>StackdeviceCancel"));
}

} // namespace tess
