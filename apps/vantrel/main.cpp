#include "core/Prompter.h"
#include "estimator/ui/QtPrompter.h"
#include "viewer/ViewerController.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/ViewerWindow.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

namespace {

void printError(const QString &text) { std::fprintf(stderr, "vantrel: %s\n", qPrintable(text)); }

// Showing the OpenGL view without a context would bring the program down: without one the
// viewer ends with its message instead, on standard error and, where a screen shows it, in a box.
bool openGlOrFatal(vantrel::ViewerController &viewer, bool box)
{
    if (vantrel::SceneView::openGlUsable())
        return true;
    const QString message = QStringLiteral("Could not retrieve pixel format!");
    printError(vantrel::ViewerController::fatalErrorText(message));
    const QString platform = QGuiApplication::platformName();
    if (box && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        viewer.FatalError(message);
    return false;
}

// vantrel --grab PNG KLD: draws the file once and saves the window's picture.
int grab(const QString &png, const QString &kld)
{
    tess::ScriptedPrompter prompter;
    vantrel::ViewerController viewer(prompter);
    viewer.KLDPath = kld;
    if (viewer.Form_Load() != vantrel::ReadResult::Ok) {
        for (const QString &m : prompter.messages())
            printError(m);
        return 1;
    }
    if (!openGlOrFatal(viewer, false))
        return 1;
    vantrel::ViewerWindow w(viewer, prompter);
    w.show();
    QApplication::processEvents();
    if (!w.capture().save(png, "PNG")) {
        printError(QStringLiteral("cannot save the picture to ") + png);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--grab")) {
        if (args.size() != 3) {
            printError(QStringLiteral("usage: vantrel --grab PNG KLD"));
            return 1;
        }
        return grab(args[1], args[2]);
    }

    zeph::QtPrompter prompter;
    vantrel::ViewerController viewer(prompter);
    viewer.setup.startProgram = [](const QString &program, const QStringList &arguments, QString *errorText) {
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        if (p.startDetached())
            return true;
        if (errorText)
            *errorText = p.errorString();
        return false;
    };
    viewer.takeCommandLine(args);
    // Without a file to show the viewer ends; it says why.
    if (viewer.Form_Load() != vantrel::ReadResult::Ok)
        return 1;
    if (!openGlOrFatal(viewer, true))
        return 1;
    vantrel::ViewerWindow w(viewer, prompter);
    prompter.setOwner(&w);
    w.show();
    return app.exec();
}
