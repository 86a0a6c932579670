#include "estimator/ZephController.h"
#include "estimator/ui/ZephApp.h"
#include "core/WindowPlatform.h"

#include <QApplication>

#include <cstdio>

namespace {

// Messages of a run without a window go to standard error.
class ErrorPrompter : public tess::ScriptedPrompter {
public:
    void message(const QString &text, const QString &, tess::MsgIcon) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};

int processWithoutWindow(const QString &setupPath)
{
    ErrorPrompter prompter;
    zeph::ZephController c(prompter);
    if (!c.startUp({setupPath})) {
        std::fprintf(stderr, "The setup file %s was not found.\n", setupPath.toLocal8Bit().constData());
        return 1;
    }
    // Its KLD file was not read, and the person was told what to do: it is not waited for again.
    if (c.kldRefused)
        return 1;
    // A value that is no number is not read as 0: there is no box here to mend it in.
    if (!c.SetupFaults.isEmpty()) {
        std::fprintf(stderr, "%s\n", c.SetupFaults.join(QLatin1Char('\n')).toLocal8Bit().constData());
        return 1;
    }
    QString fault;
    if (!c.processData(&fault)) {
        std::fprintf(stderr, "%s\n", fault.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList raw = [&] {
        QStringList l;
        for (int i = 1; i < argc; ++i)
            l << QString::fromLocal8Bit(argv[i]);
        return l;
    }();
    if (!raw.isEmpty() && raw.first() == QLatin1String("--process")) {
        QCoreApplication app(argc, argv);
        if (raw.size() < 2) {
            std::fprintf(stderr, "Usage: zeph --process SETUP\n");
            return 1;
        }
        return processWithoutWindow(raw.at(1));
    }

    // A platform that cannot start ends the estimator here with what is missing, not in Qt.
    tess::WindowPlatform platform(argc, argv, tess::WindowPlatform::Run::Window);
    if (!platform.ok()) {
        std::fprintf(stderr, "Zeph: %s\n", platform.why().toLocal8Bit().constData());
        return 1;
    }
    QApplication app(platform.argc(), platform.argv());
    if (const QString missing = platform.screenMissing(); !missing.isEmpty()) {
        std::fprintf(stderr, "Zeph: %s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Zeph"));
    zeph::ZephApp zeph;
    zeph.start(raw);
    return app.exec();
}
