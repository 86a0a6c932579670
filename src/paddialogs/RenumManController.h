#pragma once

#include "core/ToolWindowController.h"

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

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
