#include "SilentWindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t frameLeft = 5, frameRight = 7, frameTop = 23, frameBottom = 9;

using EventPointer = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the window asks for its frame's place (the usual north-west gravity) rather than its own
// (static gravity), so that the window goes inside the frame placed there.
bool placesFrame(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr uint32_t gravityGiven = 1u << 9;
    constexpr int gravityField = 17;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_ANY, 0, 18),
                               nullptr),
        &std::free);
    if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 4 * (gravityField + 1))
        return true;
    const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
    return !(fields[0] & gravityGiven) || fields[gravityField] != XCB_GRAVITY_STATIC;
}

} // namespace

SilentWindowManager::SilentWindowManager(xcb_connection_t* connection)
    : m_x(connection)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    , m_request(atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS"))
    , m_extents(atomNamed(connection, "_NET_FRAME_EXTENTS"))
{
}

bool SilentWindowManager::manageScreen()
{
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error
        = xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, m_root, XCB_CW_EVENT_MASK, &redirect))) {
        std::free(error);
        return false;
    }
    const xcb_atom_t supported[] = {m_request, m_extents};
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_root, atomNamed(m_x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2,
                        supported);
    const xcb_window_t check = xcb_generate_id(m_x);
    xcb_create_window(m_x, XCB_COPY_FROM_PARENT, check, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t checkAtom = atomNamed(m_x, "_NET_SUPPORTING_WM_CHECK");
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, check, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, m_root, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
    return xcb_flush(m_x) > 0;
}

void SilentWindowManager::run()
{
    while (EventPointer event{xcb_wait_for_event(m_x), &std::free}) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            frame(reinterpret_cast<xcb_map_request_event_t*>(event.get())->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<xcb_configure_request_event_t*>(event.get()));
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (message->type == m_request) {
                std::printf("unanswered 0x%x\n", message->window);
                std::fflush(stdout);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            m_framed.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window);
            break;
        default:
            break;
        }
        xcb_flush(m_x);
    }
}

// The frame goes where the window was; the window moves inside it.
void SilentWindowManager::frame(xcb_window_t window)
{
    const uint32_t extents[] = {frameLeft, frameRight, frameTop, frameBottom};
    xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, window, m_extents, XCB_ATOM_CARDINAL, 32, 4, extents);
    if (m_framed.insert(window).second && placesFrame(m_x, window)) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, window), nullptr), &std::free);
        if (geometry) {
            const int32_t place[] = {geometry->x + int32_t(frameLeft), geometry->y + int32_t(frameTop)};
            xcb_configure_window(m_x, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        }
    }
    xcb_map_window(m_x, window);
}

// Granted as asked; a framed window's place is its frame's unless its gravity is static.
void SilentWindowManager::configure(const xcb_configure_request_event_t& request)
{
    const bool framed = m_framed.count(request.window) > 0 && placesFrame(m_x, request.window);
    uint16_t mask = 0;
    int32_t values[5];
    int count = 0;
    if (request.value_mask & XCB_CONFIG_WINDOW_X) {
        mask |= XCB_CONFIG_WINDOW_X;
        values[count++] = request.x + (framed ? int32_t(frameLeft) : 0);
    }
    if (request.value_mask & XCB_CONFIG_WINDOW_Y) {
        mask |= XCB_CONFIG_WINDOW_Y;
        values[count++] = request.y + (framed ? int32_t(frameTop) : 0);
    }
    if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH) {
        mask |= XCB_CONFIG_WINDOW_WIDTH;
        values[count++] = request.width;
    }
    if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT) {
        mask |= XCB_CONFIG_WINDOW_HEIGHT;
        values[count++] = request.height;
    }
    if (request.value_mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) {
        mask |= XCB_CONFIG_WINDOW_BORDER_WIDTH;
        values[count++] = request.border_width;
    }
    if (mask)
        xcb_configure_window(m_x, request.window, mask, values);
}
