/*
 * Gathers the current-item changes of a view into one queued call of `moved_`. The view's
 * currentChanged signal either notes the item in pressedTo_, while a mouse button is down, or goes
 * to tellLater. The event filter on the viewport hands a noted item on after the release, and the
 * view's clicked signal drops what it has already covered.
 */
#include "core/ui/CurrentFollower.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>

namespace tess {

CurrentFollower::CurrentFollower(QAbstractItemView *view, std::function<bool()> quiet,
                                 std::function<void(const QModelIndex &)> moved)
    : QObject(view), view_(view), viewport_(view->viewport()), quiet_(std::move(quiet)), moved_(std::move(moved))
{
    viewport_->installEventFilter(this);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!current.isValid() || (quiet_ && quiet_()))
            return;
        if (pressing_) {
            pressedTo_ = current;
            return;
        }
        tellLater();
    });
    // The click tells the window itself; a move still to be told of the item clicked is told
    // by it.
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        pressedTo_ = QPersistentModelIndex();
        // A click on an item that is no longer the current one leaves the queued move to be told.
        if (index == view_->currentIndex())
            pending_ = false;
    });
}

bool CurrentFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressing_ = true;
            pressedTo_ = QPersistentModelIndex();
            break;
        case QEvent::MouseButtonRelease:
            pressing_ = false;
            // The click, when there is one, comes within this release and takes the note away.
            if (pressedTo_.isValid())
                QTimer::singleShot(0, this, [this] {
                    // Empty by now if the click cleared it, or if the noted item left the model.
                    if (!pressedTo_.isValid())
                        return;
                    pressedTo_ = QPersistentModelIndex();
                    tellLater();
                });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CurrentFollower::tellLater()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!pending_)
            return;
        pending_ = false;
        // Read when the timer fires: moves to rows 1, 2 and 3 before then tell row 3 once.
        // `quiet_` is asked again, since it may have turned true meanwhile.
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && !(quiet_ && quiet_()))
            moved_(current);
    });
}

} // namespace tess
