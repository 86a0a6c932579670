#pragma once

#include "core/ToolWindowController.h"

#include <QDialog>

namespace tess {

// The frame every tool window of the main window shares: it opens at its controller's
// remembered place (and size, for the windows that keep it), writes its place back as it
// moves, and its close box runs the controller's close steps.
class ToolWindowFrame : public QDialog {
    Q_OBJECT
public:
    ToolWindowFrame(ToolWindowController &tool, QWidget *parent, int twipsPerPixel);

    ToolWindowController &tool() { return tool_; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void store();

    ToolWindowController &tool_;
    int tpp_;
};

} // namespace tess
