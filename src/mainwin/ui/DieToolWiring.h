#pragma once

namespace tess {

class DieToolController;
class DieViewWidget;
class TessalineApp;

// Connects the die view's mouse and overlay to the editing tools, the tools to the windows and
// subsystems they call, and the main window's die tool commands to the tools.
void wireDieTools(TessalineApp &app, DieViewWidget &view, DieToolController &tools);

} // namespace tess
