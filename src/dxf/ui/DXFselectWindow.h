#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tess {

class DXFselectController;

// The "DXF Select" window: output groups, label height, 2D or 3D, and the 3D bond wire setup.
class DXFselectWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    DXFselectWindow(DXFselectController &controller, QWidget *parent, int twipsPerPixel);
    ~DXFselectWindow() override;

    // Shows the window modally over the parent; returns when OK, Cancel or the close box
    // has closed it.
    static void ShowModal(DXFselectController &controller, QWidget *parent, int twipsPerPixel);

    void refresh() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void toolActivated() override;

private:
    void press(int button);
    QLineEdit *box(int index) const { return index == 0 ? th_ : wbsu_[size_t(index - 1)]; }

    DXFselectController &c_;
    std::function<void()> previousRefresh_;
    int tpp_;
    QRadioButton *r12_ = nullptr;
    std::array<QRadioButton *, 2> view_{};
    std::array<QCheckBox *, 8> chk_{};
    std::array<QLabel *, 6> l_{};
    QLineEdit *th_ = nullptr;
    std::array<QLineEdit *, 5> wbsu_{};
    QLineEdit *fileTitle_ = nullptr;
    std::array<QPushButton *, 5> cmd_{};
    std::array<QGroupBox *, 2> f_{};
    bool syncing_ = false;
    bool modalRun_ = false;
};

} // namespace tess
