#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Die Attach Pad" window: its place and its close steps; its content comes with its own work.
class AttachController : public ToolWindowController {
public:
    explicit AttachController(Services services)
        : ToolWindowController(services, QStringLiteral("Attach"), QStringLiteral("Die Attach Pad"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
