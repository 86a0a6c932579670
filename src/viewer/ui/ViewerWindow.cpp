#include "viewer/ui/ViewerWindow.h"

namespace vantrel {

ViewerWindow::ViewerWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vantrel"));
    resize(800, 600);
}

} // namespace vantrel
