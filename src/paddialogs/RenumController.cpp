#include "paddialogs/RenumController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "paddialogs/DialogText.h"

namespace tess {

void RenumController::onLoad()
{
    // The choices start as CCW with "PkgPin = Pin" ticked and are kept while the dialog is
    // closed and opened again ("Select Pin #1" closes it unlogged): set back on a reopen, they
    // would differ from those a replay of the logged lines makes.
    if (direction == 1)
        services_.state.RenumberDirection = QStringLiteral("N");
    else
        services_.state.RenumberDirection.clear();
}

void RenumController::onActivate()
{
    const ProgramState &s = services_.state;
    static const char *const optItems[2] = {"CCW", "CW"};
    static const char *const cmdItems[2] = {"SELECTPIN1", "CANCEL"};
    for (int k = 0; k < 2; ++k) {
        takeText(s.LabelTable, "RENUM", "OPT", QString::number(k), optItems[k], OptCaption[size_t(k)]);
        takeText(s.LabelTable, "RENUM", "CMD", QString::number(k), cmdItems[k], CmdCaption[size_t(k)]);
    }
    takeText(s.LabelTable, "RENUM", "CHK", QStringLiteral("0"), "PKGPIN", ChkCaption);
    takeText(s.LabelTable, "RENUM", "FORM", QStringLiteral("CAPTION"), "AUTORENUMBER", Caption);
    OptTip = {};
    CmdTip = {};
    ChkTip.clear();
    if (!s.ToolTip)
        return;
    for (int k = 0; k < 2; ++k) {
        takeText(s.ToolTipTable, "RENUM", "OPT", QString::number(k), optItems[k], OptTip[size_t(k)]);
        takeText(s.ToolTipTable, "RENUM", "CMD", QString::number(k), cmdItems[k], CmdTip[size_t(k)]);
    }
    takeText(s.ToolTipTable, "RENUM", "CHK", QStringLiteral("0"), "PKGPIN", ChkTip);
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
