/*
 * Declares a dialog that holds pointers to its controls in arrays indexed by the controller's own
 * option, box and command numbers. Events go from the controls to the controller, and refresh()
 * brings the resulting state back. The controls belong to their Qt parents, so the pointers here
 * are not deleted by hand.
 */
#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace vantrel {

class SetupController;
class ViewerController;

// "Wire Bond Setup": the controls of the setup controller, its loop preview and setup text.
class SetupWindow : public QDialog {
    Q_OBJECT
public:
    SetupWindow(ViewerController &viewer, SetupController &setup, QWidget *parent = nullptr);

    // Shows the controller's values in the controls.
    void refresh();

    // These accessors do not check the index: material() takes 0 to 2, loopOption() 0 to 10, and
    // button() and box() 0 to 6.
    QRadioButton *material(int i) const { return m_[size_t(i)]; }
    QRadioButton *loopOption(int i) const { return lh_[size_t(i)]; }
    QPushButton *button(int i) const { return cmd_[size_t(i)]; }
    QLineEdit *box(int box) const { return boxes_[size_t(box)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Preview;

    // Positions and sizes are in twips, 15 to a pixel.
    QGroupBox *frame(const QString &caption, int x, int y, int w, int h);
    QRadioButton *option(QWidget *frame, const QString &caption, int x, int y, int w);
    QLineEdit *valueBox(QWidget *frame, int x, int y, int w);
    void loadFresh();

    ViewerController &viewer_;
    SetupController &c_;
    std::array<QRadioButton *, 3> m_{};
    std::array<QRadioButton *, 7> wd_{};
    std::array<QRadioButton *, 4> fq_{};
    std::array<QRadioButton *, 11> lh_{};
    std::array<QLineEdit *, 7> boxes_{}; // by SetupController::Box
    std::array<QPushButton *, 7> cmd_{};
    QGroupBox *stackHeight_ = nullptr;
    QGroupBox *stackExtension_ = nullptr;
    Preview *pic_ = nullptr;
    QTextEdit *vu_ = nullptr;
    bool showing_ = false;
};

} // namespace vantrel
