#pragma once

#include <string>

// A MariaDB server of the test's own (scripts/test-server in a temporary directory), holding a
// fresh toko_1_3 with its setup_perusahaan table. It may be stopped and started again.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    void start();
    void stop();
    void restart();

    // Drops and re-creates toko_1_3 with two rows holding an old address.
    void resetShopDatabase();
    // The general log from the last mark on; resetShopDatabase() sets one.
    void markGeneralLog();
    std::string generalLogSinceMark() const;
    int generalLogCount(const std::string& text) const;   // lines since the mark that hold the text

    const std::string& socket() const;
    const std::string& directory() const;

private:
    std::string m_directory;
    std::string m_socket;
    std::string::size_type m_logOffset = 0;
    bool m_running = false;
};

inline constexpr char oldServerUrl[] = "http://old.example:8011";
