#include "core/Prompter.h"
#include "core/StartReport.h"
#include "core/WindowPlatform.h"
#include "estimator/ui/QtPrompter.h"
#include "viewer/ui/VantrelApp.h"

#include <QApplication>

#include <optional>

namespace {

// Messages of a run without a window go to standard error.
class ErrorPrompter : public tess::ScriptedPrompter {
public:
    void message(const QString &text, const QString &, tess::MsgIcon) override { vantrel::printError(text); }
};

} // namespace

int main(int argc, char **argv)
{
    tess::StartReport report = tess::StartReport::take();
    // A platform that cannot start ends the viewer here with what is missing, not in Qt; the
    // program that started it is told.
    tess::WindowPlatform platform(argc, argv, tess::WindowPlatform::runOf(argc, argv, "--grab"));
    QString missing = platform.why();
    std::optional<QApplication> app;
    if (missing.isEmpty()) {
        app.emplace(platform.argc(), platform.argv());
        missing = platform.screenMissing();
    }
    if (!missing.isEmpty()) {
        vantrel::printError(missing);
        report.ended(1, missing);
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--grab")) {
        if (args.size() != 3) {
            vantrel::printError(QStringLiteral("usage: vantrel --grab PNG KLD"));
            return 1;
        }
        ErrorPrompter prompter;
        vantrel::VantrelApp grab(prompter);
        return grab.grab(args[1], args[2]);
    }

    zeph::QtPrompter prompter;
    vantrel::VantrelApp viewer(prompter);
    const int status = viewer.start(args, &report);
    if (status != -1)
        return status;
    prompter.setOwner(viewer.window.get());
    return QApplication::exec();
}
