#include "paddialogs/RenumController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void RenumController::onLoad()
{
    direction = 0;
    pkgPin = true;
    services_.state.RenumberDirection.clear();
}

void RenumController::OptClick(int index)
{
    direction = index == 1 ? 1 : 0;
    if (direction == 1) {
        services_.state.RenumberDirection = QStringLiteral("N");
        log(QStringLiteral("RACW>RenumberAutoCW"));
    } else {
        services_.state.RenumberDirection.clear();
        log(QStringLiteral("RACCW>RenumberAutoCCW"));
    }
}

void RenumController::SetPkgPin(bool checked)
{
    if (checked == pkgPin)
        return;
    pkgPin = checked;
    log(checked ? QStringLiteral("RAPP>RenumberAutoPkgPin=Yes") : QStringLiteral("RAPP>RenumberAutoPkgPin=No"));
}

void RenumController::HandleAutoRenumberButton(int index)
{
    ProgramState &s = services_.state;
    if (index == 0) {
        if (setCommandText)
            setCommandText(QStringLiteral("Select Pin 1"));
        s.EditMode = QStringLiteral("AutoRenumber");
        close(false);
        return;
    }
    s.EditMode.clear();
    log(QStringLiteral("RACANCEL>RenumberAutoCancel"));
    cancelTool();
    close(false);
}

void RenumController::CloseBox()
{
    log(QStringLiteral("RACancel>RenumberAutoCancel"));
    close(true);
}

void RenumController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    // Stores its place only; the check box keeps its value for the pin-1 click.
}

} // namespace tess
