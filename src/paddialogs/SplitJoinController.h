#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "CBP Split and Join" window: its place and its close steps; its content comes with its own work.
class SplitJoinController : public ToolWindowController {
public:
    explicit SplitJoinController(Services services)
        : ToolWindowController(services, QStringLiteral("SplitJoin"), QStringLiteral("CBP Split and Join"), false)
    {
    }

protected:
    void onLoad() override;
    void onClose(bool byUser) override;
};

} // namespace tess
