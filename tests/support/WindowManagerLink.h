#pragma once

// The journeys' own connection to the X display of $DISPLAY, beside the program's: through it
// the driver asks the window manager for what a person's click makes it do.
//
// A click gives its window the keyboard because the window manager, seeing the press, gives it.
// The journeys deliver their clicks to the widgets themselves, so the window manager sees none:
// the driver asks it instead, as a pager or a task bar does for a person's click on a window's
// entry: a _NET_ACTIVE_WINDOW message with the source indication 2 (a pager's) and a server time
// of now. The program's own request (QWindow::requestActivate) is no such thing: for a window
// that a transient of its own has the keyboard of (a tool window over the main window), Qt sets
// the input focus itself with the time of the last X event it read, which the X server ignores
// when the window manager gave the keyboard to that transient later (the journeys send the
// program no X input, so that time falls behind), however often it is asked.

#include <QString>

#include <cstdint>
#include <memory>

namespace tess::test {

class WindowManagerLink {
public:
    // Connects to $DISPLAY; error() says why when it could not.
    WindowManagerLink();
    ~WindowManagerLink();
    WindowManagerLink(const WindowManagerLink &) = delete;
    WindowManagerLink &operator=(const WindowManagerLink &) = delete;

    bool connected() const;
    QString error() const;
    // The X server's time now: a property changed on a window of this connection, and the time
    // its notification carries. 0 when the connection is broken.
    std::uint32_t serverTime();
    // Asks the window manager to make `window` (a top-level window's X id) the active one, as a
    // pager asks it: _NET_ACTIVE_WINDOW, source 2, the server's time now, `current` the window
    // active so far (0: none). False, with error(), when the request could not be sent.
    bool activate(std::uint32_t window, std::uint32_t current);
    // Returns once the window manager has handled every request the X server had taken before
    // this call (it answers _NET_REQUEST_FRAME_EXTENTS for a window of this connection, in turn
    // with everything else it was sent). False, with error(), when the connection broke.
    bool handledSoFar();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace tess::test
