#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Split Ring Editor" window: its place and its close steps; its content comes with its own work.
class SplitRingController : public ToolWindowController {
public:
    explicit SplitRingController(Services services)
        : ToolWindowController(services, QStringLiteral("SplitRing"), QStringLiteral("Split Ring Editor"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
