#pragma once

#include "core/Prompter.h"
#include "viewer/Navigation.h"
#include "viewer/Scene.h"
#include "viewer/SetupController.h"
#include "viewer/ViewerModel.h"
#include "viewer/WireListController.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

// The viewer's main window without its widgets: the file it shows, the model read from it,
// the camera and scene rotation, the background, and the pop-up menu's handlers.
class ViewerController {
public:
    explicit ViewerController(tess::Prompter &prompter);

    QString KLDPath;
    ViewModel model;
    Navigation nav;
    bool DarkBackground = true;
    QString Caption = QStringLiteral("Vantrel");
    bool DoNavHelpEnabled = false, DoViewHelpEnabled = false;
    SetupController setup;
    WireListController wireList;

    // Asked for whenever what the scene shows changed: the window rebuilds it and repaints.
    std::function<void()> sceneChanged;

    // The KLD path from the arguments: the first argument (quotes taken off), else the program
    // folder's AAAc.kld.
    void takeCommandLine(const QStringList &arguments);

    // The window's initialisation: reads KLDPath anew and returns camera, scene rotation and
    // bond-wire set-up to their start values. When the file cannot be read the person is told
    // (once for the same failure) and the model shown stays.
    ReadResult Form_Load();

    // Load KLD File ...: another file replaces the model; a file that cannot be read is
    // reported and the model and path shown stay.
    void DoLoadKLD();
    ReadResult loadFile(const QString &path);

    void DoBlack();
    void DoWhite();

    // The box shown before the viewer ends for a failure it cannot go on from; the caller ends it.
    void FatalError(const QString &message);
    static QString fatalErrorText(const QString &message);

    // The scene as it is shown now.
    void buildScene(SceneSink &sink);

    static QString navHelpPath();
    static QString viewHelpPath();

private:
    tess::Prompter &prompter_;
    bool setupLoaded_ = false;
    QString lastFailure_;
};

// Where a captured picture of w x h goes on a page of pw x ph that starts at (left, top):
// natural size centred, or scaled to fit the page keeping its proportions.
QRectF printPlacement(double w, double h, double left, double top, double pw, double ph, bool fit);

} // namespace vantrel
