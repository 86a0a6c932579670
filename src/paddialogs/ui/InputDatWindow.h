#pragma once

#include <QDialog>

#include <array>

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
    static void ShowModal(InputDatController &controller, QWidget *parent);
    // Shows it modeless, owned by `parent` (the command ID); it deletes itself when closed.
    static InputDatWindow *ShowModeless(InputDatController &controller, QWidget *parent);

    // Reads the controller's values into the controls.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    InputDatController &c_;
    std::array<QLabel *, 3> labels_{};
    std::array<QLineEdit *, 2> boxes_{};
    std::array<QRadioButton *, 2> origins_{};
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool syncing_ = false;
    bool closing_ = false;
};

} // namespace tess
