// The keys the main window sees before its controls: Esc, function keys, undo and redo.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"
#include "core/ScopedValue.h"

namespace tess {

void MainController::KeyDown(int keyCode, int shift)
{
    if (keyCode == 16 && !state_.NavMode.isEmpty())
        navigationReset();
    if (keyCode >= 113 && keyCode <= 123 && shift == 0) {
        const QString binding = state_.FKeys[size_t(keyCode - 113)];
        if (actions.executeCommand)
            actions.executeCommand(binding);
        else
            beep();
        return;
    }
    if (sst1_ != 1)
        return;
    // A key ends a drag in the overview picture.
    state_.DieView.OverviewDrag[0] = 0;
    if (keyCode == 27 && shift == 0)
        CommonCancel();
    else if (actions.dieViewKeyDown)
        actions.dieViewKeyDown(keyCode, shift);
    changed();
}

void MainController::KeyPress(int charCode)
{
    if (charCode != 21 && charCode != 18)
        return;
    const QString line = charCode == 21 ? QStringLiteral("UD") : QStringLiteral("RD");
    if (actions.executeCommand)
        actions.executeCommand(line);
    else
        beep();
}

void MainController::KeyUp(int keyCode, int shift)
{
    // Releasing Shift over the view draws it once more, over what it shows.
    if (keyCode == 16) {
        if (state_.Zoom != 0) {
            ScopedValue<bool> nc(state_.NoClear[0], true);
            drawDieData();
        }
        return;
    }
    if (keyCode != 27)
        return;
    if (actions.dieViewKeyUp) {
        actions.dieViewKeyUp(keyCode, shift);
        return;
    }
    if (state_.Zoom == 0)
        return;
    log(QStringLiteral("CANCEL>Cancel"));
    view_->focusCommandBox();
}

} // namespace tess
