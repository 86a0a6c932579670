#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Step and Repeat" window: its place and its close steps; its content comes with its own work.
class StepRepController : public ToolWindowController {
public:
    explicit StepRepController(Services services)
        : ToolWindowController(services, QStringLiteral("StepRep"), QStringLiteral("Step and Repeat"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
