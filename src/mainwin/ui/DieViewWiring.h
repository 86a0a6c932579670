#pragma once

namespace tess {

class DieViewWidget;
class MainController;

// Fills the main window's die view actions (zoom, pan, navigation keys, overview layout)
// and keeps the window's tab and navigation toggles in step with the view's state.
void wireDieView(MainController &controller, DieViewWidget &view);

} // namespace tess
