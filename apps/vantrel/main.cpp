#include "viewer/ui/ViewerWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    vantrel::ViewerWindow w;
    w.show();
    return app.exec();
}
