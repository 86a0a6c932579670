#include "core/ui/ToolWindowFrame.h"

#include "core/ui/ScreenPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace tess {

QPointer<ToolWindowFrame> ToolWindowFrame::programActive_;

ToolWindowFrame::ToolWindowFrame(ToolWindowController &tool, QWidget *parent, int twipsPerPixel)
    : QDialog(parent), tool_(tool), tpp_(std::max(1, twipsPerPixel))
{
    setObjectName(tool.form());
    setWindowTitle(tool.title());
    setModal(false);
    placeAtRememberedPlace();
    if (tool.redrawOnDrag) {
        qApp->installEventFilter(this);
        watchesAll_ = true;
    }
}

void ToolWindowFrame::placeAtRememberedPlace()
{
    const ToolWindowController &tool = tool_;
    const QRect place = TwipsPlaceOnScreen(tool.left, tool.top, tool.keepsSize() ? tool.width : 0,
                                           tool.keepsSize() ? tool.height : 0, tpp_,
                                           AvailableScreenArea(QPoint(tool.left / tpp_, tool.top / tpp_)),
                                           size(), QSize(160, 40)); // its contents come later
    if (tool.keepsSize() && tool.width > 0 && tool.height > 0)
        resize(place.size());
    move(place.topLeft());
    // A place moved onto the screen is the one kept; one already on it keeps its exact twips.
    if (place.topLeft() != QPoint(tool.left / tpp_, tool.top / tpp_))
        store();
}

void ToolWindowFrame::reopen()
{
    placeAtRememberedPlace();
    reopened();
}

void ToolWindowFrame::watch(QObject *control)
{
    if (!watchesAll_)
        control->installEventFilter(this);
}

void ToolWindowFrame::bindValueBox(QLineEdit *box, ValueBoxSteps steps)
{
    watch(box);
    boxes_.insert(box, std::move(steps));
}

void ToolWindowFrame::present()
{
    if (isVisible())
        activateByProgram();
    else
        show(); // setVisible activates
    raise();
}

void ToolWindowFrame::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    // Closed, a window that had the keyboard hands it to the window it was opened over, with a
    // window manager or without one.
    const QWidget *active = QApplication::activeWindow();
    const bool handsBack = !visible && isVisible() && (!active || active == this);
    if (!visible) {
        activationOwed_ = false;
        if (programActive_ == this)
            programActive_ = nullptr;
    }
    if (showing)
        fitTitle();
    QDialog::setVisible(visible);
    if (handsBack && parentWidget()) {
        QWidget *owner = parentWidget()->window();
        const QWidget *modal = QApplication::activeModalWidget();
        if (owner->isVisible() && (!modal || modal == owner))
            owner->activateWindow();
    }
    if (showing && isVisible())
        activateByProgram();
}

void ToolWindowFrame::activateByProgram()
{
    // Whether the window is the active one is what the program made it, not what the window
    // system has delivered so far: a window shown and brought forward again before its
    // activation arrived does not activate twice.
    if (programActive_ == this)
        return;
    programActive_ = this;
    // Asked for here, so that the window system's activation comes on every display (one
    // without a window manager too) and is the one owed, not a later one of the user's.
    activationOwed_ = true;
    activateWindow();
    runActivation();
}

void ToolWindowFrame::runActivation()
{
    if (!tool_.loaded)
        return;
    const int left = tool_.left, top = tool_.top;
    tool_.Activate();
    toolActivated();
    // A step that puts the window back at its stored place: the window goes there, kept on
    // the screen, and the place kept is the one it shows at (not one off the screen).
    if (tool_.loaded && (tool_.left != left || tool_.top != top))
        placeAtRememberedPlace();
}

int ToolWindowFrame::titleWidth() const
{
    // A window manager draws the title in a bold face, with the window's icon and its buttons
    // (minimise, maximise, close) beside it on the same bar.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(windowTitle()) + 4 * button + 24;
}

void ToolWindowFrame::fitTitle()
{
    const int need = titleWidth();
    if (width() >= need && minimumWidth() >= need)
        return;
    if (minimumWidth() == maximumWidth()) {
        // A window of a fixed size grows to its title, its controls where they were.
        setFixedWidth(std::max(need, width()));
        return;
    }
    setMinimumWidth(std::max(minimumWidth(), need));
    if (width() < need)
        resize(need, height());
}

bool ToolWindowFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::FontChange:
        // A window being built takes its size after its title: it is fitted when shown.
        if (isVisible())
            fitTitle();
        break;
    case QEvent::WindowActivate:
        if (activationOwed_) {
            activationOwed_ = false;
        } else if (programActive_ != this) {
            programActive_ = this;
            runActivation();
        }
        break;
    case QEvent::WindowDeactivate:
        // The user left the window: coming back to it, or the program bringing it forward,
        // activates it again. A message or dialog over the program is not leaving it: the
        // window comes back when it is answered, as it was.
        if (!activationOwed_ && programActive_ == this && !QApplication::activeModalWidget())
            programActive_ = nullptr;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool ToolWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && tool_.redrawOnDrag && tool_.loaded) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this)
            tool_.MouseMoved(x() * tpp_, y() * tpp_);
        return false;
    }
    auto it = boxes_.find(watched);
    if (it == boxes_.end())
        return QDialog::eventFilter(watched, event);
    auto *box = static_cast<QLineEdit *>(watched);
    const ValueBoxSteps &steps = it.value();
    auto run = [&](const std::function<void()> &step) {
        if (!step)
            return;
        if (steps.setText)
            steps.setText(box->text());
        step();
        if (steps.text && box->text() != steps.text())
            box->setText(steps.text());
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        run(steps.focusIn);
        break;
    case QEvent::FocusOut:
        run(steps.focusOut);
        break;
    case QEvent::KeyRelease: {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            run(steps.enter);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ToolWindowFrame::keyPressEvent(QKeyEvent *event)
{
    // Esc never closes a tool window: the controller says what it does.
    if (event->key() == Qt::Key_Escape) {
        tool_.KeyEsc();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolWindowFrame::store()
{
    tool_.left = PixelsToTwips(x(), tpp_);
    tool_.top = PixelsToTwips(y(), tpp_);
    if (tool_.keepsSize()) {
        tool_.width = PixelsToTwips(width(), tpp_);
        tool_.height = PixelsToTwips(height(), tpp_);
    }
}

void ToolWindowFrame::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (isVisible())
        store();
}

void ToolWindowFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        store();
}

void ToolWindowFrame::reject()
{
    if (tool_.loaded)
        tool_.close(true);
    else
        QDialog::reject();
}

void ToolWindowFrame::closeEvent(QCloseEvent *event)
{
    if (tool_.loaded) {
        event->ignore();
        tool_.close(true);
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tess
