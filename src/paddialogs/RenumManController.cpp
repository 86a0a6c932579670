/*
 * Loads the manual renumbering window's texts at each activation and ends the tool when the window
 * closes.
 */
#include "paddialogs/RenumManController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"
#include "paddialogs/DialogText.h"

namespace tess {

void RenumManController::onActivate()
{
    const ProgramState &s = services_.state;
    static const char *const items[2] = {"TOTALPADS", "PADNUMBER"};
    takeText(s.LabelTable, "RENUMMAN", "FORM", QStringLiteral("CAPTION"), "MANUALRENUMBER", Caption);
    // Cleared first, so no old tips remain when ToolTip is off.
    LTip = {};
    for (int k = 0; k < 2; ++k) {
        takeText(s.LabelTable, "RENUMMAN", "L", QString::number(k), items[k], LCaption[size_t(k)]);
        if (s.ToolTip)
            takeText(s.ToolTipTable, "RENUMMAN", "L", QString::number(k), items[k], LTip[size_t(k)]);
    }
}

void RenumManController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    if (byUser)
        log(QStringLiteral("RMCANCEL>RenumberManualCancel"));
    // Runs on every close, while the cancel line is logged just for one made by the user.
    cancelTool();
}

} // namespace tess
