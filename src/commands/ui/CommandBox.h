#pragma once

#include <QLineEdit>

namespace tess {

class CommandBoxController;

// The one-line command box. It shows the controller's text and hands it the keys:
// Enter (on release) executes, Up and Down recall history, Ctrl+Backspace empties,
// Ctrl+1..3 switch tabs. Its focus sets the controller's focus flag.
class CommandBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandBox(CommandBoxController &controller, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CommandBoxController &controller_;
    // Enter went down in this box: the release of an Enter that closed a message box the line
    // opened lands here too, and would run the line again.
    bool enterDown_ = false;
};

} // namespace tess
