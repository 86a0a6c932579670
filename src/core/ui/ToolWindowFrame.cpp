#include "core/ui/ToolWindowFrame.h"

#include <QCloseEvent>

namespace tess {

ToolWindowFrame::ToolWindowFrame(ToolWindowController &tool, QWidget *parent, int twipsPerPixel)
    : QDialog(parent), tool_(tool), tpp_(std::max(1, twipsPerPixel))
{
    setObjectName(tool.form());
    setWindowTitle(tool.title());
    setModal(false);
    if (tool.keepsSize() && tool.width > 0 && tool.height > 0)
        resize(tool.width / tpp_, tool.height / tpp_);
    move(tool.left / tpp_, tool.top / tpp_);
}

void ToolWindowFrame::store()
{
    tool_.left = x() * tpp_;
    tool_.top = y() * tpp_;
    if (tool_.keepsSize()) {
        tool_.width = width() * tpp_;
        tool_.height = height() * tpp_;
    }
}

void ToolWindowFrame::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (isVisible())
        store();
}

void ToolWindowFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        store();
}

void ToolWindowFrame::reject()
{
    if (tool_.loaded)
        tool_.close(true);
    else
        QDialog::reject();
}

void ToolWindowFrame::closeEvent(QCloseEvent *event)
{
    if (tool_.loaded) {
        event->ignore();
        tool_.close(true);
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tess
