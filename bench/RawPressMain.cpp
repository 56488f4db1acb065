// Floor for a press: the update sent straight on the client library over an open connection.
#include "PressInstrumentation.h"
#include "RawConnection.h"
#include "UrlUpdate.h"

#include <cstdio>
#include <stdexcept>

int main()
{
    const std::string sent = UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1);
    RawConnection connection;
    try {
        connection.open();
        pressTwiceUnderCallgrind([&] { connection.execute(sent.c_str()); });
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::puts("shown");
    return 0;
}
