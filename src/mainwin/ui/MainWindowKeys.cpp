// Keys and clicks: the window sees them before its controls and passes them to the controller.

#include "mainwin/ui/MainWindow.h"

#include "core/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>

namespace tess {

namespace {

// Qt key -> the design's key code (F1 = 112 .. F12 = 123, Esc 27, Shift 16, letters upper case).
int keyCode(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Space: return 32;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // "=" alone, the key that carries "+" on a main keyboard: zooms in as "+" does.
    case Qt::Key_Equal: return 187;
    default: break;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    return 0;
}

int shiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= MainController::ShiftMod;
    if (m & Qt::ControlModifier)
        s |= MainController::CtrlMod;
    if (m & Qt::AltModifier)
        s |= MainController::AltMod;
    return s;
}

} // namespace

bool MainWindow::handleKey(QKeyEvent *e, bool press)
{
    const int code = keyCode(e);
    const int shift = shiftState(e->modifiers());
    if (!press) {
        // Esc is seen everywhere; Shift only over the die view, its own key.
        const bool dieViewKey = dieView_ && QApplication::focusWidget() == dieView_;
        if (!e->isAutoRepeat() && (code == 27 || (code == 16 && dieViewKey)))
            controller_.KeyUp(code, shift);
        return false;
    }
    // Ctrl+U and the redo character run their command lines.
    if ((shift & MainController::CtrlMod) && e->key() == Qt::Key_U) {
        controller_.KeyPress(21);
        return true;
    }
    if (code >= 113 && code <= 123 && shift == 0) {
        controller_.KeyDown(code, shift);
        return true;
    }
    if (code)
        controller_.KeyDown(code, shift);
    return false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Whatever the person does, in any window of the program, may change the design: the open
    // tool windows follow once it has run. A dialog's close lets a follow that waited for it run.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::Drop:
        requestFollow();
        break;
    case QEvent::Hide:
        if (w && w->isWindow() && (w->isModal() || followWaiting_))
            requestFollow();
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The menus' shortcuts come before the command box's own editing keys.
        if (w && w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const QKeySequence seq(ke->modifiers() | ke->key());
            for (QAction *a : std::as_const(actions_))
                if (!a->shortcut().isEmpty() && a->shortcut() == seq) {
                    event->ignore();
                    return true;
                }
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Seen once, at the widget that has the focus (or the window itself).
        if (w && w->window() == this && !controller_.unloaded()
            && (w == QApplication::focusWidget() || (w == this && !QApplication::focusWidget())))
            return handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress);
        break;
    case QEvent::MouseMove:
        // Over the window's own surface or the tab strip the wheel no longer zooms the view.
        if (watched == this || watched == sst1_ || watched == sst1_->tabBar() || watched == sst0_->tabBar())
            controller_.state().MouseOverDie = false;
        break;
    case QEvent::Resize:
        if (watched == dieHost_)
            placeRotationControls();
        if (watched == dieHost_ || watched == diePage_)
            fitDiePage();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == sst1_->tabBar()) {
            QMetaObject::invokeMethod(this, [this] { controller_.SST1MouseUp(); }, Qt::QueuedConnection);
        } else if (watched == sst0_->tabBar()) {
            QMetaObject::invokeMethod(this, [this] { controller_.SST0MouseUp(); }, Qt::QueuedConnection);
        } else if (nl_ && watched == nl_->viewport() && controller_.actions.netListClick) {
            // The net list view's click: the clicked line is selected and its net or pad marked.
            const auto sel = controller_.actions.netListClick(nl_->textCursor().position());
            QTextCursor c = nl_->textCursor();
            c.setPosition(sel.first);
            c.setPosition(sel.first + sel.second, QTextCursor::KeepAnchor);
            nl_->setTextCursor(c);
        } else {
            for (int i = 0; i < 4; ++i)
                if (watched == quickPick_[size_t(i)])
                    controller_.OpenQuickPick(i);
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tess
