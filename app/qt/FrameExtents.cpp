/*
 * Asks the X11 window manager how wide a frame it would draw, using a private connection and an
 * unmapped probe window. The request goes out as a client message to the root window, and the
 * answer arrives as a property on the probe, so the code waits for that property to change and
 * then reads it. Each failure on the way, from no X11 to no answer in time, ends in zero margins.
 */
#include "FrameExtents.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace {

// Long enough for a window manager on a loaded machine; one that ignores the request costs this once.
constexpr auto answerTimeout = std::chrono::milliseconds(2000);

// xcb replies are allocated with malloc, so they are released with free, not delete.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: the server creates a name it does not know yet, so XCB_ATOM_NONE
    // means that the request itself failed.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

ReplyPointer<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                                uint32_t longs)
{
    // The length counts 32-bit units, so 4 asks for at most 16 bytes. The pointer is null when the
    // request failed; both readers below check for that.
    return {xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_ANY, 0, longs), nullptr),
            &std::free};
}

bool listsAtom(xcb_get_property_reply_t* reply, xcb_atom_t atom)
{
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes and an atom takes four: 12 bytes hold 3 atoms.
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == atom)
            return true;
    }
    return false;
}

QMargins extentsOf(xcb_get_property_reply_t* reply)
{
    // Four 32-bit values make exactly 16 bytes; a shorter property would be read past its end.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || xcb_get_property_value_length(reply) != 16)
        return {};
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply));   // left, right, top, bottom
    // QMargins takes left, top, right, bottom, so the middle values swap: a property of 1, 2, 24,
    // 3 becomes QMargins(1, 24, 2, 3).
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// Waits for the window's property to change; false when the time is up or the connection broke.
bool waitForPropertyChange(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        // The queue is emptied before poll: an event xcb has already read no longer makes the
        // socket readable, and poll would sleep despite it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // The mask strips the top bit, which marks events sent by another client.
            const bool answered = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == window
                && change->atom == name;
            std::free(event);
            if (answered)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        // The result of poll is not needed, since the loop checks queue and deadline again. After
        // 500 ms of unrelated events it waits at most the remaining 1500.
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
}

} // namespace

QMargins frameExtentsOfNewWindow()
{
    if (!qApp->nativeInterface<QNativeInterface::QX11Application>())
        return {};
    // A connection and a window of its own: Qt's window is not touched before it is shown, and the
    // answer is read here, not by Qt's event thread.
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // object is disconnected either way.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, &screenNumber),
                                                                                   &xcb_disconnect);
    xcb_connection_t* const x = connection.get();
    if (xcb_connection_has_error(x))
        return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    // Steps to the screen the display name selects; the test on rem keeps the iterator on the last
    // screen at the latest.
    for (; screenNumber > 0 && screens.rem > 1; --screenNumber)
        xcb_screen_next(&screens);
    const xcb_screen_t* const screen = screens.data;
    const xcb_atom_t request = atomNamed(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(x, "_NET_FRAME_EXTENTS");
    if (!listsAtom(property(x, screen->root, atomNamed(x, "_NET_SUPPORTED"), 4096).get(), request))
        return {};

    // An ordinary top-level window, as the main window is; never mapped.
    const xcb_window_t probe = xcb_generate_id(x);
    // Selected as the window is created, before the request is sent, so that the answer cannot
    // come unnoticed.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &propertyChanges);
    const xcb_atom_t normal = atomNamed(x, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, probe, atomNamed(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &normal);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests; without the flush the wait would run out with nothing sent.
    xcb_flush(x);
    QMargins frame;
    if (waitForPropertyChange(x, probe, extents))
        frame = extentsOf(property(x, probe, extents, 4).get());
    xcb_destroy_window(x, probe);
    xcb_flush(x);
    return frame;
}
