#pragma once

#include "core/ToolWindowController.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

class QLineEdit;

namespace tess {

// The frame every tool window of the main window shares: it opens at its controller's
// remembered place (and size, for the windows that keep it), writes its place back as it
// moves, and its close box runs the controller's close steps. A window lives as long as the
// main window: closing hides it and opening it again shows it afresh (reopen), so that no
// window is destroyed while Qt may still hold it as the active or focus window. Esc goes to the controller
// (KeyEsc) and never closes the window; activation runs the controller's Activate and then
// toolActivated. A window the program shows or brings forward runs that step at once, inside
// the call, so a command that follows sees what it left; the activation the window system
// delivers later for that same show runs nothing. Only an activation after the window had lost
// it (the user coming back to it; a message or dialog over the program is not losing it) runs
// the step again. Mouse movement over a window whose controller asks for it redraws the die
// view once after a drag. Value boxes commit through bindValueBox.
class ToolWindowFrame : public QDialog {
    Q_OBJECT
public:
    ToolWindowFrame(ToolWindowController &tool, QWidget *parent, int twipsPerPixel);

    ToolWindowController &tool() { return tool_; }

    // Shows the controller's values again.
    virtual void refresh() {}
    // The controller was unloaded and loaded again: the window goes back to its remembered
    // place and shows the fresh values, as a new window would.
    void reopen();

    // Shows the window, or brings it forward when it is shown, as the program does: its
    // activation step runs inside this call whenever the window is not the active one.
    void present();
    // A show (also the one of exec) runs the activation step before it returns.
    void setVisible(bool visible) override;

    // Ties a line edit to the controller's value-box steps: getting the focus runs focusIn,
    // losing it runs focusOut, the release of Enter runs enter. Each step reads and writes the
    // box's text through the controller; the frame shows the text again afterwards.
    struct ValueBoxSteps {
        std::function<void()> focusIn;
        std::function<void()> focusOut;
        std::function<void()> enter;
        std::function<QString()> text;
        std::function<void(const QString &)> setText;
    };
    void bindValueBox(QLineEdit *box, ValueBoxSteps steps);

protected:
    // Shows the frame (its eventFilter) the events of one of its controls. A frame that redraws
    // the die view after a drag watches every event of the program already, and a control's
    // own filter on top of that would hand it each of that control's events twice (a key
    // acting twice, a release logging twice).
    void watch(QObject *control);
    // After the controller's activation step: the window's own (its controller's activation,
    // its values shown again). Runs only while the controller is loaded.
    virtual void toolActivated() {}
    // What reopen does after the window is placed: by default the values shown again.
    virtual void reopened() { refresh(); }
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The width the title needs on a window manager's title bar, and the window made so wide.
    int titleWidth() const;
    void fitTitle();
    void placeAtRememberedPlace();
    void store();
    void activateByProgram();
    void runActivation();

    ToolWindowController &tool_;
    int tpp_;
    QHash<QObject *, ValueBoxSteps> boxes_;
    bool watchesAll_ = false;
    // The program ran the activation for a show whose activation the window system has yet to
    // deliver: that one runs nothing.
    bool activationOwed_ = false;
    // The tool window the program (or the user, by the window system) made active last.
    static QPointer<ToolWindowFrame> programActive_;
};

} // namespace tess
