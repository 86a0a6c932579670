#pragma once

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zeph {

class ZephController;

// The picture box that hosts the wire profile drawing.
class ProfileBox : public QWidget {
public:
    ProfileBox(ZephController &c, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ZephController &c_;
};

// The estimator's main window, bound to its controller.
class ZephWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZephWindow(ZephController &controller, QWidget *parent = nullptr);

    // Shows the controller's values and states.
    void refresh();

    std::array<QRadioButton *, 3> M{};
    std::array<QRadioButton *, 7> WD{};
    std::array<QRadioButton *, 4> FQ{};
    std::array<QRadioButton *, 11> LH{};
    QLineEdit *WDc = nullptr;
    QLineEdit *FQc = nullptr;
    std::array<QLineEdit *, 2> LHc{};
    std::array<QLineEdit *, 3> LEc{};
    QLineEdit *WtoW = nullptr;
    std::array<QGroupBox *, 10> F{};
    QGroupBox *Frame1 = nullptr;
    QLabel *L0 = nullptr;
    // Why Process Data cannot run, under the text view.
    QLabel *Status = nullptr;
    std::array<QPushButton *, 5> CMD{};
    QPlainTextEdit *Vu = nullptr;
    ProfileBox *Pic = nullptr;

private:
    void build();
    void connectAll();
    // Runs a handler, then shows what it changed.
    template <typename Fn>
    void act(Fn fn);

    ZephController &c_;
    bool refreshing_ = false;
};

} // namespace zeph
