#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tess {

class QedController;
class SplitJoinController;
class SplitRingController;
class StepRepController;

// The "Quick Edit" window: the list of selected pads and the thirteen buttons.
class QedWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    QedWindow(QedController &controller, QWidget *parent, int twipsPerPixel);
    ~QedWindow() override;
    void refresh() override;

protected:
    void toolActivated() override { refresh(); }

private:
    QedController &c_;
    int tpp_ = 1;
    QListWidget *list_ = nullptr;
    std::array<QPushButton *, 13> buttons_{};
    std::array<QLabel *, 4> labels_{};
    bool syncing_ = false;
};

// The "Split Ring Editor" window: tier and edge options, the move cross, the list of splits
// with a tick on every line, the gap and step boxes.
class SplitRingWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    SplitRingWindow(SplitRingController &controller, QWidget *parent, int twipsPerPixel);
    ~SplitRingWindow() override;
    void refresh() override;

protected:
    void toolActivated() override { refresh(); }
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplitRingController &c_;
    int tpp_ = 1;
    std::array<QRadioButton *, 4> tiers_{};
    std::array<QLineEdit *, 4> types_{};
    std::array<QRadioButton *, 4> edges_{};
    std::array<QPushButton *, 7> buttons_{};
    std::array<QLabel *, 5> labels_{};
    QLineEdit *gap_ = nullptr;
    QLineEdit *step_ = nullptr;
    QListWidget *list_ = nullptr;
    bool syncing_ = false;
    bool mouseUpComing_ = false;  // a release over the list, whose own step follows
    bool keyTickPending_ = false; // a tick by the keys, whose step follows
};

// The "CBP Split and Join" window: the pad list, the segment count, the merge check box and
// the Split and Join buttons.
class SplitJoinWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    SplitJoinWindow(SplitJoinController &controller, QWidget *parent, int twipsPerPixel);
    ~SplitJoinWindow() override;
    void refresh() override;

protected:
    void toolActivated() override { refresh(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplitJoinController &c_;
    QComboBox *pins_ = nullptr;
    QLineEdit *count_ = nullptr;
    QCheckBox *merge_ = nullptr;
    std::array<QPushButton *, 2> buttons_{};
    bool syncing_ = false;
};

// The "Step and Repeat" window: the pad number, the offsets and the steps, Apply, Cancel, OK.
class StepRepWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    StepRepWindow(StepRepController &controller, QWidget *parent, int twipsPerPixel);
    ~StepRepWindow() override;
    void refresh() override;

protected:
    void toolActivated() override { refresh(); }

private:
    StepRepController &c_;
    std::array<QLabel *, 4> labels_{};
    std::array<QLineEdit *, 4> boxes_{};
    std::array<QPushButton *, 3> buttons_{};
    bool syncing_ = false;
};

} // namespace tess
