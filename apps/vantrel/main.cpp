#include "core/Prompter.h"
#include "core/StartReport.h"
#include "estimator/ui/QtPrompter.h"
#include "viewer/ui/VantrelApp.h"

#include <QApplication>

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
    QApplication app(argc, argv);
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
    viewer.windowShown = [&prompter](QWidget *window) { prompter.setOwner(window); };
    const int status = viewer.start(args, &report);
    if (status != -1)
        return status;
    return app.exec();
}
