#pragma once

#include <QDialog>
#include <QPoint>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tess {

class InputDatController;

// The window of the die size dialog "Die Data", bound to its controller.
class InputDatWindow : public QDialog {
    Q_OBJECT
public:
    InputDatWindow(InputDatController &controller, QWidget *parent = nullptr);
    ~InputDatWindow() override;

    // Shows the dialog modally over `parent` (the die picture load) and returns when it closed.
    // `placeTwips`, when given, is the remembered place: the window opens there (unless it is
    // 0, 0) and it takes the window's place when the window closes.
    static void ShowModal(InputDatController &controller, QWidget *parent, QPoint *placeTwips = nullptr);
    // Shows it modeless, owned by `parent` (the command ID). Closing hides it: the caller
    // keeps it and shows it again with reopen.
    static InputDatWindow *ShowModeless(InputDatController &controller, QWidget *parent,
                                        QPoint *placeTwips = nullptr);
    // Shows a closed modeless window again, loaded afresh.
    void reopen();

    // Reads the controller's values into the controls.
    void refresh();

    // A show (also the one of exec) runs the activation step before it returns; the
    // activation the window system delivers for it later runs nothing.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void bindController();
    void placeOrigins();

    InputDatController &c_;
    // The controller's window hooks before this window took them (the modeless window's,
    // while the modal one is up); they are given back when this window goes.
    std::function<void()> previousChanged_, previousClose_;
    std::array<QLabel *, 3> labels_{};
    std::array<QLineEdit *, 2> boxes_{};
    std::array<QRadioButton *, 2> origins_{};
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPoint *place_ = nullptr;
    bool syncing_ = false;
    bool closing_ = false;
    bool activationOwed_ = false;
};

} // namespace tess
