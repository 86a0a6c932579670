#pragma once

#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;

namespace vantrel {

class WireListController;

// "Wire List": one check-box line per wire and the group buttons.
class WireListWindow : public QDialog {
    Q_OBJECT
public:
    WireListWindow(WireListController &list, QWidget *owner);
    // Shows the controller's lines and button states.
    void fill();
    QListWidget *list() const { return pl_; }
    QPushButton *button(int i) const { return cmd_[size_t(i)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showMarks();

    WireListController &c_;
    QListWidget *pl_;
    std::array<QPushButton *, 9> cmd_{};
    bool filling_ = false;
};

} // namespace vantrel
