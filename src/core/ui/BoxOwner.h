#pragma once

// The window a message box or a file dialog of a program of the suite opens over. Header only:
// the three programs' prompters share it.

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tess {

// The window the person works in: the modal dialog in front, else the active window of the
// program (a tool window, the viewer's setup), else `mainWindow` while it is shown. Null where
// no window of the program is shown: the box then opens in the middle of the screen, not over
// a window that is not there.
// A window shown a moment ago is placed by the window manager as it maps it; a box centred over
// it before then would land over the place it was asked for (the top-left corner), away from
// it. The owner is given once it is on the screen, or after a short bound.
inline QWidget *BoxOwner(QWidget *mainWindow)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner || !owner->isVisible())
        owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible())
        owner = mainWindow ? mainWindow->window() : nullptr;
    if (!owner || !owner->isVisible())
        return nullptr;
    // A minimised window is not on the screen and will not be: the box opens at once.
    QPointer<QWindow> handle = owner->windowHandle();
    if (handle && !handle->isExposed() && !(handle->windowStates() & Qt::WindowMinimized)) {
        QPointer<QWidget> kept(owner);
        const QDeadlineTimer bound(2000);
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!kept || !handle || handle->isExposed() || bound.hasExpired())
                loop.quit();
        });
        tick.start(10);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!kept || !kept->isVisible())
            return nullptr;
    }
    return owner;
}

} // namespace tess
