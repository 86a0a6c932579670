#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Bond Site Editor" window: its place and its close steps; its content comes with its own work.
class BondSiteController : public ToolWindowController {
public:
    explicit BondSiteController(Services services)
        : ToolWindowController(services, QStringLiteral("BondSite"), QStringLiteral("Bond Site Editor"), false)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
