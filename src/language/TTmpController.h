#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Documentation" window: its place and its close steps; its content comes with its own work.
class TTmpController : public ToolWindowController {
public:
    explicit TTmpController(Services services)
        : ToolWindowController(services, QStringLiteral("TTmp"), QStringLiteral("Documentation"), true)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
