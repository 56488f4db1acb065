#pragma once

#include <ios>
#include <string>
#include <vector>

struct st_mysql;

// The private test server seen from outside the program: sets up toko_1_3 and reads back what
// the program did. Linked to the client library directly.
class ShopServer {
public:
    ShopServer();
    ~ShopServer();
    ShopServer(const ShopServer&) = delete;
    ShopServer& operator=(const ShopServer&) = delete;

    // A fresh toko_1_3 with setup_perusahaan holding two rows with old URLs.
    void createShopDatabase();
    void dropShopDatabase();
    void execute(const std::string& statement);
    std::vector<std::string> column(const std::string& query);

    // How many times the server received the URL update since this object was made.
    int urlUpdatesReceived() const;
    std::vector<std::string> urls();
    // Sessions connected with toko_1_3 as their database.
    int shopSessions();

private:
    st_mysql* m_mysql;
    std::string m_logPath;
    std::streamoff m_logStart = 0;
};
