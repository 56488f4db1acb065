#pragma once

#include "Platform.h"

#include <string>
#include <vector>

struct MysqlHandle;
struct MysqlResult;

// The MySQL 4.1 C client interface, bound at run time from the first library of the list that loads.
class ClientLibrary {
public:
    static const ClientLibrary& instance();
    // Replaces the list of file names to try; only before the first instance().
    static void useLibraryNames(std::vector<std::string> names);

    MysqlHandle* (CLIENT_CALL* mysql_init)(MysqlHandle*) = nullptr;
    int (CLIENT_CALL* mysql_options)(MysqlHandle*, int option, const void* arg) = nullptr;
    MysqlHandle* (CLIENT_CALL* mysql_real_connect)(MysqlHandle*, const char* host, const char* user,
                                                   const char* passwd, const char* db, unsigned int port,
                                                   const char* unixSocket, unsigned long clientFlag) = nullptr;
    int (CLIENT_CALL* mysql_query)(MysqlHandle*, const char*) = nullptr;
    MysqlResult* (CLIENT_CALL* mysql_store_result)(MysqlHandle*) = nullptr;
    void (CLIENT_CALL* mysql_free_result)(MysqlResult*) = nullptr;
    unsigned long long (CLIENT_CALL* mysql_num_rows)(MysqlResult*) = nullptr;
    unsigned long long (CLIENT_CALL* mysql_affected_rows)(MysqlHandle*) = nullptr;
    unsigned int (CLIENT_CALL* mysql_errno)(MysqlHandle*) = nullptr;
    const char* (CLIENT_CALL* mysql_error)(MysqlHandle*) = nullptr;
    void (CLIENT_CALL* mysql_close)(MysqlHandle*) = nullptr;

private:
    ClientLibrary() = default;
    bool bind(void* library);
};
