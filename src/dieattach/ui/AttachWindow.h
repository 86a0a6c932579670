#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tess {

class AttachController;

// The "Die Attach Pad" window: the controller's options, value boxes, Ortho box, preview
// picture and buttons.
class AttachWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    AttachWindow(AttachController &controller, QWidget *parent, int twipsPerPixel);

    // Reads the controller's values into the controls.
    void refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void toolActivated() override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void storeBoxes();

    AttachController &c_;
    std::array<QRadioButton *, 7> opt_{};
    std::array<QLineEdit *, 6> v_{};
    std::array<QLabel *, 6> l_{};
    std::array<QGroupBox *, 3> f_{};
    std::array<QPushButton *, 3> cmd_{};
    QCheckBox *ortho_ = nullptr;
    QLabel *picture_ = nullptr;
    bool syncing_ = false;
};

} // namespace tess
