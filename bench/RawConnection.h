#pragma once

#include <string>
#include <vector>

struct st_mysql;

// The program's client calls made straight on libmariadb, with the same arguments the
// connection component uses: the floor the database path is measured against.
class RawConnection {
public:
    RawConnection();
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void open();                                       // throws std::runtime_error
    long long execute(const char* statement);          // affected rows, or the row count of a result
    std::vector<std::vector<std::string>> rows(const char* statement);
    void close();

private:
    [[noreturn]] void fail(const char* call);

    std::string user_;
    std::string password_;
    st_mysql* handle_ = nullptr;
};
