#include "mainwin/ui/TessalineApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    tess::TessalineApp program;
    const int ended = program.start(args.join(QLatin1Char(' ')));
    if (ended >= 0)
        return ended;
    return app.exec();
}
