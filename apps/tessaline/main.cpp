/*
 * Starts Tessaline in one of two ways. With --run-script and exactly one argument after it, that
 * argument goes to RunScriptProgram, whose result is the exit code. Any other command line is
 * joined by spaces and given to TessalineApp, whose state then helps turn the event loop's status
 * into the exit code.
 */
#include "mainwin/ui/RunScriptProgram.h"
#include "mainwin/ui/TessalineApp.h"
#include "core/WindowPlatform.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // A platform that cannot start ends the program here with what is missing, not in Qt.
    tess::WindowPlatform platform(argc, argv, tess::WindowPlatform::runOf(argc, argv, "--run-script"));
    if (!platform.ok()) {
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(platform.why()));
        return 1;
    }
    QApplication app(platform.argc(), platform.argv());
    if (const QString missing = platform.screenMissing(); !missing.isEmpty()) {
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(missing));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (args.size() == 2 && args.first() == QLatin1String("--run-script"))
        return tess::RunScriptProgram(args.last());
    tess::TessalineApp program;
    const int ended = program.start(args.join(QLatin1Char(' ')));
    // Zero or more is already the exit code; only a negative result goes on to the event loop.
    if (ended >= 0)
        return ended;
    const int status = app.exec();
    return tess::WindowRunStatus(program.state, status);
}
