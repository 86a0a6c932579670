#pragma once

#include "estimator/ZephController.h"
#include "estimator/ui/QtPrompter.h"
#include "estimator/ui/ZephWindow.h"

#include <QStringList>

#include <memory>

namespace zeph {

// The estimator program as main runs it with a window: the setup file of the command line read,
// the window shown, its messages and file choices in Qt's dialogs.
class ZephApp {
public:
    ZephApp();
    // Reads the setup the arguments name (none: the program folder's AAAc.zeph; a missing file
    // leaves the window in its first state) and shows the window; a KLD file the setup names
    // that cannot be read is reported then.
    void start(const QStringList &arguments);

    QtPrompter prompter;
    ZephController controller;
    std::unique_ptr<ZephWindow> window;
};

} // namespace zeph
