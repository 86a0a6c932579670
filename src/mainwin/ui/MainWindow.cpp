#include "mainwin/ui/MainWindow.h"

namespace tess {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tessaline - %1").arg(QStringLiteral(TESSALINE_VERSION)));
    resize(1024, 720);
}

} // namespace tess
