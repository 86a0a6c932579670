#pragma once

#include "core/ToolWindowController.h"
#include "paddialogs/InputDatController.h"

namespace tess {

// The die size dialog as one of the main window's tool windows: its place, and its own
// close step (which logs its cancel line) when the main window closes it.
class InputDatTool : public ToolWindowController {
public:
    InputDatTool(Services services, InputDatController &dialog)
        : ToolWindowController(services, QStringLiteral("InputDat"), QStringLiteral("Die Data"), false),
          dialog_(dialog)
    {
    }
    InputDatController &dialog() { return dialog_; }

protected:
    void onLoad() override { dialog_.EnsureLoaded(); }
    void onClose(bool) override
    {
        if (!dialog_.Loaded)
            dialog_.Load();
        dialog_.Close();
    }

private:
    InputDatController &dialog_;
};

} // namespace tess
