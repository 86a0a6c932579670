#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Stacked Device Editor" window: its place and its close steps; its content comes with its own work.
class StackedController : public ToolWindowController {
public:
    explicit StackedController(Services services)
        : ToolWindowController(services, QStringLiteral("Stacked"), QStringLiteral("Stacked Device Editor"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
