#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Quick Edit" window: its place and its close steps; its content comes with its own work.
class QedController : public ToolWindowController {
public:
    explicit QedController(Services services)
        : ToolWindowController(services, QStringLiteral("Qed"), QStringLiteral("Quick Edit"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
