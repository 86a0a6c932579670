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

// While the program that started the viewer waits for its report, what the viewer says at its
// start is kept for the report: that program says it, as it says any start that failed.
class ViewerPrompter : public zeph::QtPrompter {
public:
    void message(const QString &text, const QString &title, tess::MsgIcon icon) override
    {
        if (keeping)
            kept << text;
        else
            QtPrompter::message(text, title, icon);
    }
    bool keeping = false;
    QStringList kept;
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

    ViewerPrompter prompter;
    prompter.keeping = report.wanted();
    vantrel::VantrelApp viewer(prompter);
    viewer.reporting = report.wanted();
    const int status = viewer.start(args);
    prompter.keeping = false;
    if (status != -1) {
        report.ended(status, prompter.kept.join(QLatin1Char('\n')));
        return status;
    }
    report.shown();
    prompter.setOwner(viewer.window.get());
    return app.exec();
}
