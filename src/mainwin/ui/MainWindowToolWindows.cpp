// The tool windows: made by their factories when first shown, hidden on close, kept till the end.

#include "mainwin/ui/MainWindow.h"

#include "core/ProgramState.h"
#include "core/ToolWindowController.h"
#include "core/ui/ToolWindowFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QWindow>

#include <utility>

namespace tess {

void MainWindow::registerToolWindow(const QString &form, ToolWindowFactory factory)
{
    toolFactories_.insert(form, std::move(factory));
}

bool MainWindow::hasToolWindow(const QString &form) const
{
    return toolFactories_.contains(form);
}

void MainWindow::toolWindowChanged(ToolWindowController &tool)
{
    // A tool window is made once and kept until the main window goes: closing only hides it.
    // Destroyed on close, it could go while Qt still held it as the window last active or
    // focused (an activation under way, with a nested event loop that runs the deletion).
    QDialog *d = toolWindows_.value(tool.form());
    if (!tool.loaded) {
        if (d && !closedToolWindows_.contains(tool.form())) {
            closedToolWindows_.insert(tool.form());
            // The keyboard goes back to the main window, as the person expects of a closed tool
            // window; without a window manager nobody else would give it one.
            const QWidget *active = QApplication::activeWindow();
            const bool hadTheKeyboard = !active || active == d;
            d->hide();
            if (hadTheKeyboard && isVisible() && !QApplication::activeModalWidget())
                activateWindow();
        }
        return;
    }
    if (!tool.visible)
        return;
    QWidget *const owner = tool.owned ? this : nullptr;
    if (!d) {
        const ToolWindowFactory factory = toolFactories_.value(tool.form());
        if (!factory) {
            // The window itself is not built yet: nothing to show.
            beep();
            return;
        }
        d = factory(tool, owner);
        toolWindows_.insert(tool.form(), d);
    } else if (closedToolWindows_.remove(tool.form())) {
        if (d->parentWidget() != owner)
            d->setParent(owner, d->windowFlags());
        if (auto *frame = qobject_cast<ToolWindowFrame *>(d))
            frame->reopen();
    }
    // Owned or free-standing (as the option "Tools Always on Top" has it), a tool window stays
    // above the main window: the window manager keeps a window above the one it is transient
    // for, so a click into the main window, maximised too, never buries an open tool window.
    // An owned window is transient for its owner already.
    if (!d->parentWidget()) {
        d->winId();
        if (QWindow *own = d->windowHandle(); own && own->transientParent() != windowHandle())
            own->setTransientParent(windowHandle());
    }
    // Shown by the program: the window's activation runs before the command goes on.
    if (auto *frame = qobject_cast<ToolWindowFrame *>(d)) {
        frame->present();
        return;
    }
    d->show();
    d->raise();
}

// The asks to follow go after every other posted step of the event that made them (the
// queued mouse-ups of the tab strips, the tools' own steps): they are posted at low priority.
class FollowPoster : public QObject {
public:
    static QEvent::Type type()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    explicit FollowPoster(MainWindow &window) : QObject(&window), window_(window) {}
    bool event(QEvent *e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        window_.runFollow();
        return true;
    }

private:
    MainWindow &window_;
};

void MainWindow::requestFollow()
{
    if (followPosted_)
        return;
    if (!follower_)
        follower_ = new FollowPoster(*this);
    followPosted_ = true;
    QCoreApplication::postEvent(follower_, new QEvent(FollowPoster::type()), Qt::LowEventPriority);
}

void MainWindow::runFollow()
{
    followPosted_ = false;
    // Inside a command (its dialog up, or its own letting events through) the design may be
    // half made: the follow runs once the command has ended. The dialog's close and the end of
    // the command's processEvents ask again.
    if (QApplication::activeModalWidget() || commandEvents_ > 0) {
        followWaiting_ = true;
        return;
    }
    followWaiting_ = false;
    controller_.FollowDesign();
}

void MainWindow::toolWindowFollowed(ToolWindowController &tool)
{
    // While a script runs, the windows show what the lines left when events are let through,
    // as the main window does: the controllers have followed each line already.
    if (controller_.state().ScriptRunning) {
        if (followedForms_.isEmpty())
            QMetaObject::invokeMethod(this, [this] {
                const QSet<QString> forms = std::exchange(followedForms_, {});
                for (const QString &form : forms)
                    if (auto *frame = qobject_cast<ToolWindowFrame *>(toolWindows_.value(form)))
                        frame->refresh();
            }, Qt::QueuedConnection);
        followedForms_.insert(tool.form());
        return;
    }
    if (auto *frame = qobject_cast<ToolWindowFrame *>(toolWindows_.value(tool.form())))
        frame->refresh();
}

void MainWindow::deleteToolWindows()
{
    qDeleteAll(toolWindows_);
    toolWindows_.clear();
    closedToolWindows_.clear();
}

} // namespace tess
