#pragma once

#include <xcb/xcb.h>

#include <set>

// A window manager that offers _NET_REQUEST_FRAME_EXTENTS and never answers it, as some do: it
// frames each window only once the window is mapped. It draws no frame; it places the window as a
// reparenting one would (the frame at the window's place, the window inside it) and says the frame
// in _NET_FRAME_EXTENTS. Prints "ready" once it manages the screen and "unanswered WINDOW" for each
// request it lets pass.

class SilentWindowManager {
public:
    explicit SilentWindowManager(xcb_connection_t* connection);
    // False when another window manager has the screen.
    bool manageScreen();
    // Until the connection ends.
    void run();

private:
    void frame(xcb_window_t window);
    void configure(const xcb_configure_request_event_t& request);

    xcb_connection_t* const m_x;
    const xcb_window_t m_root;
    const xcb_atom_t m_request;
    const xcb_atom_t m_extents;
    std::set<xcb_window_t> m_framed;
};
