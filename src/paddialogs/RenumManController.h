#pragma once

#include "core/ToolWindowController.h"

#include <array>

namespace tess {

// The "Manual Renumbering" window: its place and its close steps; its content comes with its own work.
class RenumManController : public ToolWindowController {
public:
    explicit RenumManController(Services services)
        : ToolWindowController(services, QStringLiteral("RenumMan"), QStringLiteral("Manual Renumbering"), false)
    {
        esc = EscKind::CommonCancel; // which ends the renumbering and closes the window
    }
    QString totalPads; // LL(0), beside "Total Pads"
    QString padNumber; // LL(1), beside "Pad Number"
    // Captions and tool tips of the window and its two labels, from the language file.
    QString Caption = QStringLiteral("Manual Renumbering");
    std::array<QString, 2> LCaption{QStringLiteral("Total Pads"), QStringLiteral("Pad Number")}, LTip;

    // The counters the tool moves on with each pad clicked.
    bool follow() override
    {
        if (totalPads == shownTotal_ && padNumber == shownNumber_)
            return false;
        shownTotal_ = totalPads;
        shownNumber_ = padNumber;
        return true;
    }

protected:
    void onActivate() override;
    void onClose(bool byUser) override;

private:
    QString shownTotal_, shownNumber_;
};

} // namespace tess
