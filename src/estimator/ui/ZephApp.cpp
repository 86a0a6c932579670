/*
 * Starts the estimator: the controller reads the setup first, because the window's constructor
 * already shows its values.
 */
#include "estimator/ui/ZephApp.h"

namespace zeph {

ZephApp::ZephApp() : controller(prompter) {}

void ZephApp::start(const QStringList &arguments)
{
    controller.startUp(arguments);
    window = std::make_unique<ZephWindow>(controller);
    prompter.setOwner(window.get());
    window->show();
    controller.reportUnreadDesign();
}

} // namespace zeph
