#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tess {

class FanOutController;

// The "Fan Out" window: the controller's options, effort, tier over-run, buttons and log box.
class FanOutWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    FanOutWindow(FanOutController &controller, QWidget *parent, int twipsPerPixel);
    ~FanOutWindow() override;

    // Reads the controller's values into the controls.
    void refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void toolActivated() override;

private:
    void press(int button);
    void applyTexts();

    FanOutController &c_;
    std::array<QCheckBox *, 8> options_{};
    std::array<QRadioButton *, 2> scope_{};
    QCheckBox *order_ = nullptr;
    QCheckBox *edges_ = nullptr;
    QSlider *effort_ = nullptr;
    QLineEdit *tor_ = nullptr;
    std::array<QPushButton *, 3> buttons_{};
    std::array<QLabel *, 3> labels_{};
    QPlainTextEdit *log_ = nullptr;
    bool syncing_ = false;
};

} // namespace tess
