#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tess {

class AssignController;

// The Tier Assignment window: the six lists with the move-button columns between them, the
// key options, the component box, Auto and the split boxes. It shows the controller's values
// and hands every click to its handlers; a control's mouse-up writes its log line after the
// click has run, as the controller's mouse-up handlers say.
class AssignWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    AssignWindow(AssignController &controller, QWidget *parent, int twipsPerPixel);
    ~AssignWindow() override;

    // Shows the controller's values again.
    void refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void toolActivated() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void takeSelection(int list);
    void onMouseUp(QObject *control);

    AssignController &c_;
    std::array<QListWidget *, 6> lists_{};
    std::array<QPushButton *, 25> buttons_{};
    std::array<QRadioButton *, 3> options_{};
    std::array<QCheckBox *, 4> splits_{};
    QCheckBox *auto_ = nullptr;
    QComboBox *parts_ = nullptr;
    std::array<QLabel *, 2> labels_{};
    // The window as wide as its lists, within the screen, and on it.
    void fitToLists();
    bool refreshing_ = false;
    int listFloor_ = 0; // the narrowest a pin or tier list is, in pixels
};

} // namespace tess
