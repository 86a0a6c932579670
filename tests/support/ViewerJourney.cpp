/*
 * Runs the viewer and the estimator inside the test process, on the program folder that
 * TESSALINE_HOME names. SetUp points the variable at the driver's folder, and TearDown destroys
 * the programs before it puts the old value back. The sample's KLD bytes come from one cached
 * script run, and sampleKld() writes them into the journey's folder. The start methods wait for a
 * window before they attach the driver to it; view() and scene() rely on a viewer started that
 * way.
 */
#include "support/ViewerJourney.h"

#include "e2e/ScriptRun.h"
#include "estimator/ui/QtPrompter.h"
#include "estimator/ui/ZephApp.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/VantrelApp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace tess::test {

namespace {

// The sample's fan-out, run once for all journeys of the program: its KLD file.
const QByteArray &fannedOutKld()
{
    // Filled at the first call and kept for the process. The empty result of a failed run is kept
    // as well, so later journeys fail without another run.
    static const QByteArray kld = [] {
        QTemporaryDir home, work;
        e2e::makeHome(home.path());
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QString &f : sample.entryList(QDir::Files))
            QFile::copy(sample.filePath(f), work.filePath(f));
        const e2e::ScriptRun run = e2e::runScript(home.path(), QStringLiteral("FanOut.vud"), work.path());
        if (run.status != 0)
            return QByteArray();
        // The bytes are read here because both temporary folders are deleted when the lambda
        // returns.
        return e2e::readBytes(work.filePath(QStringLiteral("Chip328.kld")));
    }();
    return kld;
}

// Stands in for the estimator: notes the arguments it was started with, one a line, and ends.
const char StandIn[] = "#!/bin/sh\n"
                       "out=\"${0%/*}/zeph-arguments\"\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out.txt\"\n";

} // namespace

ViewerJourney::ViewerJourney() = default;
ViewerJourney::~ViewerJourney() = default;

void ViewerJourney::SetUp()
{
    // The viewer and the estimator find their program folder by this variable alone.
    hadHome_ = qEnvironmentVariableIsSet("TESSALINE_HOME");
    // qgetenv gives an empty value for an unset variable too, so hadHome_ is what tells the two
    // apart in TearDown.
    oldHome_ = qgetenv("TESSALINE_HOME");
    e2e::makeHome(d.home());
    qputenv("TESSALINE_HOME", d.home().toLocal8Bit());
    QFile standIn(d.home(QStringLiteral("zeph")));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write(StandIn);
    // Closing writes out the buffered script; Linux also refuses to run a file that is still open
    // for writing.
    standIn.close();
    standIn.setPermissions(standIn.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

void ViewerJourney::TearDown()
{
    // The viewer goes before the prompter it was built with, which its windowShown callback also
    // uses.
    viewer_.reset();
    zeph_.reset();
    prompter_.reset();
    JourneyDriver::settle();
    if (hadHome_)
        qputenv("TESSALINE_HOME", oldHome_);
    else
        qunsetenv("TESSALINE_HOME");
}

QString ViewerJourney::sampleKld(const QString &folder, Where at)
{
    const QByteArray &kld = fannedOutKld();
    if (kld.isEmpty())
        JourneyDriver::fail(QStringLiteral("the sample's fan-out script did not write its KLD file"), at);
    const QString dir = folder.isEmpty() ? work() : work(folder);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/Chip328.kld");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(kld) != kld.size())
        JourneyDriver::fail(QStringLiteral("cannot write %1").arg(path), at);
    f.close();
    // QFile::copy does not overwrite: a second call for the same folder renews the KLD file but
    // keeps the Chip328.zeph already there.
    QFile::copy(QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.zeph"), dir + QStringLiteral("/Chip328.zeph"));
    return path;
}

int ViewerJourney::launchViewer(const QStringList &arguments, tess::StartReport *report, Where at)
{
    prompter_ = std::make_unique<zeph::QtPrompter>();
    viewer_ = std::make_unique<vantrel::VantrelApp>(*prompter_);
    viewer_->windowShown = [this](QWidget *window) { prompter_->setOwner(window); };
    const int status = viewer_->start(arguments, report);
    d.expectDialogsAnswered(at);
    if (status != -1)
        return status;
    if (!JourneyDriver::eventually([this] { return JourneyDriver::exposed(viewer_->window.get()); }))
        JourneyDriver::fail(QStringLiteral("the viewer's window did not come up"), at);
    d.attach(viewer_->window.get());
    // The viewer asks for the keyboard as its window opens: the journey types into it next.
    if (!JourneyDriver::eventually([this] { return viewer_->window->isActiveWindow(); }))
        JourneyDriver::fail(QStringLiteral("the viewer's window did not become the active one"), at);
    return status;
}

vantrel::ViewerWindow &ViewerJourney::startViewer(const QStringList &arguments, Where at)
{
    const int status = launchViewer(arguments, nullptr, at);
    if (status != -1)
        JourneyDriver::fail(QStringLiteral("the viewer ended at its start with status %1").arg(status), at);
    return *viewer_->window;
}

vantrel::SceneView &ViewerJourney::view() { return *viewer_->window->sceneView(); }

QImage ViewerJourney::scene()
{
    JourneyDriver::settle();
    return view().grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

zeph::ZephWindow &ViewerJourney::startZeph(const QStringList &arguments, Where at)
{
    zeph_ = std::make_unique<zeph::ZephApp>();
    // The status is not looked at; an estimator that fails to start is noticed by the wait for its
    // window.
    zeph_->start(arguments);
    if (!JourneyDriver::eventually([this] { return JourneyDriver::exposed(zeph_->window.get()); }))
        JourneyDriver::fail(QStringLiteral("the estimator's window did not come up"), at);
    d.attach(zeph_->window.get());
    JourneyDriver::settle();
    return *zeph_->window;
}

QStringList ViewerJourney::estimatorArguments()
{
    const QString path = d.home(QStringLiteral("zeph-arguments.txt"));
    (void)JourneyDriver::eventually([&] { return QFile::exists(path); });
    QStringList lines = QString::fromLocal8Bit(e2e::readBytes(path)).split(QLatin1Char('\n'));
    // Each argument ends with a newline, so the lines a and b split into a, b and an empty string,
    // which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace tess::test
