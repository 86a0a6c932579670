#include "viewer/ui/VantrelApp.h"

#include "core/ProcessStarter.h"
#include "core/Prompter.h"
#include "core/SaveImage.h"
#include "viewer/ui/SceneView.h"

#include <QApplication>

#include <cstdio>

namespace vantrel {

void printError(const QString &text) { std::fprintf(stderr, "vantrel: %s\n", qPrintable(text)); }

VantrelApp::VantrelApp(tess::Prompter &prompter) : viewer(prompter), prompter_(prompter)
{
    viewer.setup.startProgram = [](const QString &program, const QStringList &arguments, QString *errorText) {
        tess::QtProcessStarter starter;
        return starter.startDetached(program, arguments, errorText);
    };
}

VantrelApp::~VantrelApp() = default;

// A view that cannot draw is never shown: the viewer ends with its message instead, on
// standard error and, where a screen shows it, in a box. The view proves itself by drawing a
// frame into its own frame buffer, not only by making a context: a platform may give a context
// and still draw nothing.
bool VantrelApp::windowThatDrawsOrFatal(bool box)
{
    window = std::make_unique<ViewerWindow>(viewer, prompter_);
    QString why;
    if (window->sceneView()->canDraw(&why))
        return true;
    window.reset();
    const QString message = QStringLiteral("Could not retrieve pixel format!");
    printError(ViewerController::fatalErrorText(message));
    printError(why);
    const QString platform = QGuiApplication::platformName();
    if (box && (reporting || (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))))
        viewer.FatalError(message);
    return false;
}

int VantrelApp::start(const QStringList &arguments)
{
    viewer.takeCommandLine(arguments);
    // Without a file to show the viewer ends; it has said why.
    if (viewer.Form_Load() != ReadResult::Ok)
        return 1;
    if (!windowThatDrawsOrFatal(true))
        return 1;
    window->show();
    // A display without a window manager gives a new window no keyboard: the viewer asks for it.
    window->activateWindow();
    return -1;
}

int VantrelApp::grab(const QString &png, const QString &kld)
{
    viewer.KLDPath = kld;
    if (viewer.Form_Load() != ReadResult::Ok)
        return 1;
    if (!windowThatDrawsOrFatal(false))
        return 1;
    window->show();
    QApplication::processEvents();
    QString why;
    if (!tess::SaveImageFile(png, window->capture(), "PNG", &why)) {
        printError(QStringLiteral("cannot save the picture to ") + png + QStringLiteral(": ") + why);
        return 1;
    }
    return 0;
}

} // namespace vantrel
