#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Fan Out" window: its place and its close steps; its content comes with its own work.
class FanOutController : public ToolWindowController {
public:
    explicit FanOutController(Services services)
        : ToolWindowController(services, QStringLiteral("FanOut"), QStringLiteral("Fan Out"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
