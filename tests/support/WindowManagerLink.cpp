/*
 * Turns X's asynchronous messages into blocking calls over an xcb connection of its own. The
 * constructor connects, finds the root window of the default screen and creates an unmapped window
 * that receives the answers. serverTime() and handledSoFar() each cause a property change on that
 * window and wait for it in Impl::propertyNotify(), and activate() begins with serverTime() to
 * stamp its message. Failures return 0 or false and leave their text in Impl::error.
 */
#include "support/WindowManagerLink.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tess::test {

struct WindowManagerLink::Impl {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_window_t own = XCB_NONE; // an unmapped window of this connection, for the notifications it gets
    xcb_atom_t activeWindow = XCB_NONE, stamp = XCB_NONE, requestExtents = XCB_NONE, extents = XCB_NONE;
    QString error;

    xcb_atom_t atom(const char *name)
    {
        // The 0 lets the server create an atom that does not exist yet; a failed request gives
        // XCB_NONE.
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }

    bool broken()
    {
        // The constructor has already recorded why there is no connection, so that text stays.
        if (!c)
            return true;
        if (const int e = xcb_connection_has_error(c)) {
            error = QStringLiteral("the connection to the display %1 broke (xcb error %2)")
                        .arg(qEnvironmentVariable("DISPLAY"))
                        .arg(e);
            return true;
        }
        return false;
    }

    // The next PropertyNotify of `property` on the own window: its time, or 0 when the connection
    // broke or none came in `boundMs` (only a fault: the server and the window manager answer in
    // turn). Only the own window's property changes are selected, so nothing else comes.
    std::uint32_t propertyNotify(xcb_atom_t property, const char *what, int boundMs = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        for (;;) {
            // The queue is drained before poll() sleeps: xcb may already have read the event from
            // the socket, and poll() would then not see it.
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                std::uint32_t time = 0;
                // The top bit marks an event made by a client's SendEvent and is masked off.
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                    if (p->window == own && p->atom == property)
                        time = p->time;
                }
                std::free(e);
                if (time)
                    return time;
            }
            // A null event means either an empty queue or a broken connection; this tells which.
            if (broken())
                return 0;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                error = QStringLiteral("%1 did not come in %2 s").arg(QLatin1String(what)).arg(boundMs / 1000);
                return 0;
            }
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            (void)::poll(&fd, 1, int(left.count()));
        }
    }
};

WindowManagerLink::WindowManagerLink() : d_(std::make_unique<Impl>())
{
    int screenNumber = 0;
    d_->c = xcb_connect(nullptr, &screenNumber);
    if (const int e = xcb_connection_has_error(d_->c)) {
        d_->error = QStringLiteral("no connection to the display \"%1\" (xcb error %2)")
                        .arg(qEnvironmentVariable("DISPLAY"))
                        .arg(e);
        // xcb_connect returns an object even on failure, and it must be released; the null pointer
        // then marks the link as unconnected for the other methods.
        xcb_disconnect(d_->c);
        d_->c = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d_->c));
    // For a display such as :0.1 screenNumber is 1, and one step reaches the second screen.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    d_->root = it.data->root;
    d_->own = xcb_generate_id(d_->c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(d_->c, XCB_COPY_FROM_PARENT, d_->own, d_->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    d_->activeWindow = d_->atom("_NET_ACTIVE_WINDOW");
    d_->stamp = d_->atom("_TESSALINE_JOURNEY_TIME");
    d_->requestExtents = d_->atom("_NET_REQUEST_FRAME_EXTENTS");
    d_->extents = d_->atom("_NET_FRAME_EXTENTS");
    xcb_flush(d_->c);
    // Called for its side effect: a connection lost during the setup leaves its text in error.
    d_->broken();
}

WindowManagerLink::~WindowManagerLink()
{
    if (d_->c)
        xcb_disconnect(d_->c);
}

bool WindowManagerLink::connected() const
{
    return d_->c && !xcb_connection_has_error(d_->c);
}

QString WindowManagerLink::error() const
{
    return d_->error;
}

std::uint32_t WindowManagerLink::serverTime()
{
    if (d_->broken())
        return 0;
    // Appending zero bytes leaves the property empty, yet the server still sends a PropertyNotify
    // with its time.
    xcb_change_property(d_->c, XCB_PROP_MODE_APPEND, d_->own, d_->stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    // Without the flush the request could stay in xcb's buffer while propertyNotify() waits for
    // its answer.
    xcb_flush(d_->c);
    return d_->propertyNotify(d_->stamp, "the X server's answer to a property change of the journey's own window");
}

bool WindowManagerLink::activate(std::uint32_t window, std::uint32_t current)
{
    const std::uint32_t now = serverTime();
    if (!now)
        return false;
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = d_->activeWindow;
    m.data.data32[0] = 2; // the source: a pager, which asks for what the person chose
    m.data.data32[1] = now;
    m.data.data32[2] = current;
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        d_->c, 0, d_->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&m));
    // Waits for the server's verdict. Null also comes back when the connection broke, hence the
    // check at the end; true means the message was accepted, not that the window is active yet.
    if (xcb_generic_error_t *e = xcb_request_check(d_->c, sent)) {
        d_->error = QStringLiteral("the X server refused the request to activate the window 0x%1 (X error %2)")
                        .arg(window, 0, 16)
                        .arg(int(e->error_code));
        std::free(e);
        return false;
    }
    return !d_->broken();
}

bool WindowManagerLink::handledSoFar()
{
    if (d_->broken())
        return false;
    xcb_client_message_event_t m;
    std::memset(&m, 0, sizeof m);
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = d_->own;
    m.type = d_->requestExtents;
    xcb_send_event(d_->c, 0, d_->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&m));
    xcb_flush(d_->c);
    // A window manager that leaves the message unanswered also ends in false, after the default
    // bound of 30 s.
    return d_->propertyNotify(d_->extents, "the window manager's answer to _NET_REQUEST_FRAME_EXTENTS (it handles its requests in turn)") != 0;
}

} // namespace tess::test
