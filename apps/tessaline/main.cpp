#include "mainwin/ui/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    tess::MainWindow w;
    w.show();
    return app.exec();
}
