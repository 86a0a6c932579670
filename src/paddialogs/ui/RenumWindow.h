#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tess {

class RenumController;
class RenumManController;

// "Auto Renumber": the direction, "PkgPin = Pin" and the hand-over to the pin-1 click.
class RenumWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    RenumWindow(RenumController &controller, QWidget *parent, int twipsPerPixel);
    // Shows the dialog modally and returns when it closed.
    static void ShowModal(RenumController &controller, QWidget *parent, int twipsPerPixel);
    void refresh() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void toolActivated() override { refresh(); }

private:
    void closeIfUnloaded();
    RenumController &c_;
    std::array<QRadioButton *, 2> opt_{};
    QCheckBox *chk_ = nullptr;
    std::array<QPushButton *, 2> cmd_{};
};

// "Manual Renumbering": the total and the next number while pads are clicked in order.
class RenumManWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    RenumManWindow(RenumManController &controller, QWidget *parent, int twipsPerPixel);
    void refresh() override;

protected:
    void showEvent(QShowEvent *event) override;
    void toolActivated() override { refresh(); }

private:
    RenumManController &c_;
    std::array<QLabel *, 2> labels_{};
    std::array<QLabel *, 2> values_{};
};

} // namespace tess
