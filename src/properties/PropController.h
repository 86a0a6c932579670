#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Properties" window: its place and its close steps; its content comes with its own work.
class PropController : public ToolWindowController {
public:
    explicit PropController(Services services)
        : ToolWindowController(services, QStringLiteral("Prop"), QStringLiteral("Properties"), true)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
