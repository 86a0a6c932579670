#pragma once

#include "core/ToolWindowController.h"

#include <array>
#include <functional>

namespace tess {

// The "Auto Renumber" dialog: the direction (CCW or CW), "PkgPin = Pin", and the hand-over to
// the die view's pin-1 pick.
class RenumController : public ToolWindowController {
public:
    explicit RenumController(Services services)
        : ToolWindowController(services, QStringLiteral("Renum"), QStringLiteral("Auto Renumber"), false)
    {
        esc = EscKind::CommonCancel; // the dialog stays open
    }

    // The controls' values: Opt(0) "CCW" / Opt(1) "CW" and Chk(0) "PkgPin = Pin". The check
    // box's value outlives the dialog until it loads again: the pin-1 click reads it.
    int direction = 0;
    bool pkgPin = true;

    // Captions and tool tips from the language file, taken at each activation.
    QString Caption = QStringLiteral("Auto Renumber");
    std::array<QString, 2> OptCaption{QStringLiteral("CCW"), QStringLiteral("CW")}, OptTip;
    QString ChkCaption = QStringLiteral("PkgPin = Pin"), ChkTip;
    std::array<QString, 2> CmdCaption{QStringLiteral("Select Pin #1"), QStringLiteral("Cancel")}, CmdTip;

    // Shows "Select Pin 1" in the main window's command box.
    std::function<void(const QString &)> setCommandText;

    // Handlers of the controls.
    void OptClick(int index);
    void SetPkgPin(bool checked);     // the check box's state change (also by program code)
    void HandleAutoRenumberButton(int index);
    void CloseBox();                  // the window's close box

protected:
    void onLoad() override;
    void onActivate() override;
    void onClose(bool byUser) override;
};

} // namespace tess
