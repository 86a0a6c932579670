#pragma once

// Journeys of the viewer and the estimator: each program started in-process as its main starts
// it, on the sample design's KLD file (made by the sample's fan-out script through the built
// tessaline), in the driver's work folder, with the driver's program folder as theirs. That
// folder holds a stand-in estimator that only notes the arguments it was started with.
//
//   TEST_F(ViewerJourney, ...)
//   {
//       vantrel::ViewerWindow &w = startViewer({work("Chip328.kld")});
//       d.popupMenu(&view(), view().rect().center(), {"Background", "White"});
//       ...
//   }

#include "support/JourneyDriver.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <memory>

namespace tess {
class StartReport;
}

namespace vantrel {
class SceneView;
class VantrelApp;
class ViewerWindow;
} // namespace vantrel

namespace zeph {
class QtPrompter;
class ZephApp;
class ZephWindow;
} // namespace zeph

namespace tess::test {

class ViewerJourney : public Journey {
protected:
    ViewerJourney();
    ~ViewerJourney() override;
    void SetUp() override;
    void TearDown() override;

    QString work(const QString &name = {}) const { return d.work(name); }
    // Puts the fanned-out sample (Chip328.kld, and Chip328.zeph naming it) into a folder of
    // the work folder (the work folder itself when empty); returns the KLD file's path.
    QString sampleKld(const QString &folder = {}, Where at = Where::current());

    // Starts the viewer with these command-line arguments and waits for its window; a program
    // that ends at its start fails the journey with its status.
    vantrel::ViewerWindow &startViewer(const QStringList &arguments, Where at = Where::current());
    // The same for a start that may end at once: the program's status, -1 while it runs. With a
    // report, the start is reported as Tessaline waits for it.
    int launchViewer(const QStringList &arguments, tess::StartReport *report = nullptr, Where at = Where::current());
    vantrel::VantrelApp &viewer() { return *viewer_; }
    vantrel::SceneView &view();
    // The scene as the view draws it now.
    QImage scene();
    // Starts the estimator with these command-line arguments and waits for its window.
    zeph::ZephWindow &startZeph(const QStringList &arguments, Where at = Where::current());
    zeph::ZephApp &estimator() { return *zeph_; }

    // The arguments the stand-in estimator was started with, one a line, once it has run
    // (empty when it was not started within a few seconds).
    QStringList estimatorArguments();

private:
    QByteArray oldHome_;
    bool hadHome_ = false;
    std::unique_ptr<zeph::QtPrompter> prompter_;
    std::unique_ptr<vantrel::VantrelApp> viewer_;
    std::unique_ptr<zeph::ZephApp> zeph_;
};

} // namespace tess::test
