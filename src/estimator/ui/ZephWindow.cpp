#include "estimator/ui/ZephWindow.h"

namespace zeph {

ZephWindow::ZephWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zeph"));
    resize(800, 600);
}

} // namespace zeph
