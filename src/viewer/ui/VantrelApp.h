#pragma once

#include "viewer/ViewerController.h"
#include "viewer/ui/ViewerWindow.h"

#include <QStringList>

#include <memory>

namespace tess {
class Prompter;
}

namespace vantrel {

// The viewer program as main runs it: the controller on the command line's KLD file, the
// estimator started with an argument list, the window shown. Messages go through the prompter.
class VantrelApp {
public:
    explicit VantrelApp(tess::Prompter &prompter);
    ~VantrelApp();
    VantrelApp(const VantrelApp &) = delete;
    VantrelApp &operator=(const VantrelApp &) = delete;

    // Reads the file the arguments name and shows the window: -1 while the program runs, else
    // its exit status (the file cannot be shown, or the view cannot draw; the person was told).
    int start(const QStringList &arguments);
    // --grab PNG KLD: the same on the file, drawn once and its picture saved; the exit status.
    int grab(const QString &png, const QString &kld);

    ViewerController viewer;
    std::unique_ptr<ViewerWindow> window;
    // Started by a program that waits for the start's report: what the viewer ends with at its
    // start goes to the prompter, which puts it into the report rather than into a box.
    bool reporting = false;

private:
    bool windowThatDrawsOrFatal(bool box);

    tess::Prompter &prompter_;
};

// A line on standard error, as the viewer says what ends it.
void printError(const QString &text);

} // namespace vantrel
