/*
 * Keeps a line edit and its controller in step and turns certain keys into controller calls. Typed
 * text goes out through textEdited, and controller changes come back through textChanged. Enter
 * spans two events: the press arms enterDown_, and the release runs the line only if it is still
 * armed.
 */
#include "commands/ui/CommandBox.h"

#include "commands/CommandBoxController.h"

#include <QKeyEvent>

#include <utility>

namespace tess {

CommandBox::CommandBox(CommandBoxController &controller, QWidget *parent)
    : QLineEdit(parent), controller_(controller)
{
    setObjectName(QStringLiteral("Tcmd"));
    setText(controller_.text());
    // textEdited fires for the user's edits only, so the setText below does not echo back to the
    // controller.
    connect(this, &QLineEdit::textEdited, &controller_, &CommandBoxController::setText);
    connect(&controller_, &CommandBoxController::textChanged, this, [this](const QString &t) {
        // Setting an equal text would still move the cursor to the end, disturbing typing in
        // mid-line.
        if (text() != t)
            setText(t);
    });
    connect(&controller_, &CommandBoxController::focusRequested, this, [this] {
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void CommandBox::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        controller_.recallOlder();
        return;
    case Qt::Key_Down:
        controller_.recallNewer();
        return;
    case Qt::Key_Backspace:
        if (ctrl) {
            controller_.clearBox();
            return;
        }
        break;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        if (ctrl) {
            controller_.showTab(event->key() - Qt::Key_0);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Executed on release, as the key goes up.
        if (!event->isAutoRepeat())
            enterDown_ = true;
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CommandBox::keyReleaseEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // The flag is cleared before enter() runs, so a release arriving during that call finds it
        // unarmed.
        if (std::exchange(enterDown_, false)) {
            controller_.setText(text());
            controller_.enter();
        }
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CommandBox::focusInEvent(QFocusEvent *event)
{
    // Forgets a press whose release went to another widget.
    enterDown_ = false;
    controller_.setFocusFlag(true);
    QLineEdit::focusInEvent(event);
}

void CommandBox::focusOutEvent(QFocusEvent *event)
{
    controller_.setFocusFlag(false);
    QLineEdit::focusOutEvent(event);
}

} // namespace tess
