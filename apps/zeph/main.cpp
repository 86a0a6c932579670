#include "estimator/ui/ZephWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zeph"));
    zeph::ZephWindow w;
    w.show();
    return app.exec();
}
