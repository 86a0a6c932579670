#include "mainwin/ui/RunScriptProgram.h"
#include "mainwin/ui/TessalineApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (args.size() == 2 && args.first() == QLatin1String("--run-script"))
        return tess::RunScriptProgram(args.last());
    tess::TessalineApp program;
    const int ended = program.start(args.join(QLatin1Char(' ')));
    if (ended >= 0)
        return ended;
    const int status = app.exec();
    return tess::WindowRunStatus(program.state, status);
}
