#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tess {

class URLController;

// The "Data Links" dialog, bound to its controller; shown modal by the Documentation window.
// It ends when its controller is unloaded (Save, Cancel, the close box, URLCANCEL).
class URLWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    URLWindow(URLController &controller, QWidget *parent, int twipsPerPixel);
    ~URLWindow() override;

    // Reads the controller's values into the widgets.
    void refresh() override;

    QLineEdit *box(int i) const { return boxes_[size_t(i)]; }
    QPushButton *button(int i) const { return buttons_[size_t(i)]; }
    QLabel *commentLabel() const { return comment_; }

protected:
    void toolActivated() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();

    URLController &c_;
    int tpp_;
    std::array<QLabel *, 3> labels_{};
    std::array<QLineEdit *, 3> boxes_{};
    std::array<QPushButton *, 3> buttons_{};
    QLabel *comment_ = nullptr;
    std::function<void(ToolWindowController &)> previousHook_;
};

} // namespace tess
