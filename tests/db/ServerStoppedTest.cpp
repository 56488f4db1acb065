// With no server behind the socket, opening fails with the client's own words. The client reads the
// socket path once per process, so this runs in a process of its own.
#include "EZSQLException.h"
#include "ShopConnectionSettings.h"
#include "TZConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string socketPath;

// What a server that died leaves behind: a socket file nobody listens on.
void leaveDeadSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
}

TEST(ServerStopped, OpeningRaisesTheClientsConnectError)
{
    struct Case {
        std::string name;
        bool socketFileLeft;
        int systemError;
    };
    const Case cases[] = {
        {"server died, socket file left", true, 111},
        {"server shut down, socket file gone", false, 2},
    };
    const ConnectionSettings settings = shopConnectionSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(socketPath.c_str());
        if (c.socketFileLeft)
            leaveDeadSocket(socketPath);
        TZConnection connection;
        connection.beginLoading();
        connection.applySettings(settings);
        try {
            connection.Loaded();
            ADD_FAILURE() << "no error raised";
        } catch (const EZSQLException& error) {
            EXPECT_EQ(error.what(), "Transaksi gagal : Can't connect to local server through socket '" + socketPath
                                        + "' (" + std::to_string(c.systemError) + ")");
            EXPECT_EQ(error.errorCode(), 2002);
        }
        EXPECT_FALSE(connection.connected());
    }
    unlink(socketPath.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    char dir[] = "/tmp/tarsilo-stopped.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    socketPath = std::string(dir) + "/mysqld.sock";
    setenv("MYSQL_UNIX_PORT", socketPath.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    rmdir(dir);
    return status;
}
