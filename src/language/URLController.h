#pragma once

#include "core/ToolWindowController.h"

namespace tess {

// The "Data Links" window: its place and its close steps; its content comes with its own work.
class URLController : public ToolWindowController {
public:
    explicit URLController(Services services)
        : ToolWindowController(services, QStringLiteral("URL"), QStringLiteral("Data Links"), true)
    {
    }

protected:
    void onClose(bool byUser) override;
};

} // namespace tess
