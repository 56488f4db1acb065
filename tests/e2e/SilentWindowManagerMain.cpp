#include "SilentWindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

int main()
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "silent window manager: cannot open the display\n");
        return 1;
    }
    SilentWindowManager manager(connection.get());
    if (!manager.manageScreen()) {
        std::fprintf(stderr, "silent window manager: another window manager has the screen\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    manager.run();
    return 0;
}
