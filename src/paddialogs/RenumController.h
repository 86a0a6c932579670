#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Auto Renumber" window: its place and its close steps; its content comes with its own work.
class RenumController : public ToolWindowController {
public:
    explicit RenumController(Services services)
        : ToolWindowController(services, QStringLiteral("Renum"), QStringLiteral("Auto Renumber"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
