#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QAbstractItemView;

namespace tess {

// Tells a window when the current item of one of its lists or trees moved otherwise than by the
// mouse press that a click completes: by the arrows, Home, End and the page keys, by a name
// typed, by the view itself (a collapse that hid the current node), or by a press dragged off
// the item it went down on (told at its release). The window then does what a click on that
// item does, so what it shows always belongs to the item the view marks.
//
// A press leaves its item to the click that follows it. Moves are told once the events queued
// with them are through, the last one only: a name typed key after key searches as one and
// tells the item it ends on. Moves made while `quiet` answers true (the window filling or
// marking the view itself) are not told.
class CurrentFollower : public QObject {
public:
    CurrentFollower(QAbstractItemView *view, std::function<bool()> quiet,
                    std::function<void(const QModelIndex &)> moved);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tellLater();

    QAbstractItemView *view_;
    // Kept apart from the view: while the view is torn down its viewport still sends events, and
    // the view is no longer one to ask.
    QObject *viewport_;
    std::function<bool()> quiet_;
    std::function<void(const QModelIndex &)> moved_;
    bool pressing_ = false;
    QPersistentModelIndex pressedTo_; // the item a press made current, until its click
    bool pending_ = false;
};

} // namespace tess
