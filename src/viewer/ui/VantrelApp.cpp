#include "viewer/ui/VantrelApp.h"

#include "core/ProcessStarter.h"
#include "core/Prompter.h"
#include "core/SaveImage.h"
#include "core/StartReport.h"
#include "core/WindowPlatform.h"
#include "viewer/ui/SceneView.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <utility>

namespace vantrel {

void printError(const QString &text) { std::fprintf(stderr, "vantrel: %s\n", qPrintable(text)); }

VantrelApp::VantrelApp(tess::Prompter &prompter)
    : startPrompter_(prompter), viewer(startPrompter_), prompter_(prompter)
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
    // Offscreen for want of a display: that is what the picture is missing.
    if (const QString display = tess::WindowPlatform::missingDisplay(); !display.isEmpty())
        printError(QStringLiteral("no display to draw on: ") + display);
    const QString platform = QGuiApplication::platformName();
    // A platform without a screen can show no box: making one would end the viewer.
    const bool screen = QGuiApplication::primaryScreen() != nullptr;
    if (box && (startPrompter_.keeping || (screen && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))))
        viewer.FatalError(message);
    return false;
}

int VantrelApp::start(const QStringList &arguments, tess::StartReport *report)
{
    startPrompter_.keeping = report && report->wanted();
    const int status = startWindow(arguments);
    if (status != -1) {
        if (report)
            report->ended(status, startPrompter_.keptText());
        return status;
    }
    if (report)
        report->shown();
    startPrompter_.sayKept();
    // A display without a window manager gives a new window no keyboard, nor back after a box
    // closed: the viewer asks for it.
    window->activateWindow();
    return -1;
}

int VantrelApp::startWindow(const QStringList &arguments)
{
    viewer.takeCommandLine(arguments);
    // Without a file to show the viewer ends; it has said why.
    if (viewer.Form_Load() != ReadResult::Ok)
        return 1;
    if (!windowThatDrawsOrFatal(true))
        return 1;
    window->show();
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

void VantrelApp::StartPrompter::message(const QString &text, const QString &title, tess::MsgIcon icon)
{
    if (keeping)
        kept_.push_back({text, title, icon});
    else
        to_.message(text, title, icon);
}

tess::Answer VantrelApp::StartPrompter::question(const QString &text, const QString &title, tess::Buttons buttons,
                                                 tess::MsgIcon icon)
{
    return to_.question(text, title, buttons, icon);
}

QString VantrelApp::StartPrompter::openFile(const QString &title, const QString &startPath, const QString &filter)
{
    return to_.openFile(title, startPath, filter);
}

QString VantrelApp::StartPrompter::saveFile(const QString &title, const QString &startPath, const QString &filter)
{
    return to_.saveFile(title, startPath, filter);
}

QString VantrelApp::StartPrompter::openProgram(const QString &title, const QString &present)
{
    return to_.openProgram(title, present);
}

std::optional<QString> VantrelApp::StartPrompter::inputText(const QString &prompt, const QString &title,
                                                            const QString &defaultText)
{
    return to_.inputText(prompt, title, defaultText);
}

QString VantrelApp::StartPrompter::keptText() const
{
    QStringList texts;
    for (const Said &s : kept_)
        texts << s.text;
    return texts.join(QLatin1Char('\n'));
}

void VantrelApp::StartPrompter::sayKept()
{
    keeping = false;
    for (const Said &s : std::exchange(kept_, {}))
        to_.message(s.text, s.title, s.icon);
}

} // namespace vantrel
