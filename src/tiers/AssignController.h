#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Tier Assignment" window: its place and its close steps; its content comes with its own work.
class AssignController : public ToolWindowController {
public:
    explicit AssignController(Services services)
        : ToolWindowController(services, QStringLiteral("Assign"), QStringLiteral("Tier Assignment"), true)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
