#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tess {

class StackedController;

// The Stacked Device Editor: the file box, the move and turn group with its step box, the two
// pin lists, the insert options, the pick-and-place and stitch modes and the stitch-file and
// properties buttons, with the hidden key box that turns Home and the arrow keys into moves.
class StackedWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    StackedWindow(StackedController &controller, QWidget *parent, int twipsPerPixel);
    ~StackedWindow() override;

    void refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void toolActivated() override;

private:
    void press(int index);

    StackedController &c_;
    int tpp_;
    std::array<QPushButton *, 17> cmd_{};
    QLineEdit *filePath_ = nullptr;
    QLineEdit *step_ = nullptr;
    QLineEdit *keyBox_ = nullptr;
    std::array<QListWidget *, 2> pins_{};
    std::array<QLabel *, 5> labels_{};
    std::array<QRadioButton *, 2> b4_{};
    QCheckBox *pandp_ = nullptr;
    QCheckBox *stch_ = nullptr;
    QLineEdit *pnpTxt_ = nullptr;
    QLineEdit *stchTxt_ = nullptr;
    bool refreshing_ = false;
    // Let go first when the window closes: a list torn down may still move its current line.
    std::array<QObject *, 2> followers_{};
};

} // namespace tess
