#pragma once

#include <string>
#include <vector>

// A stand-in for the MySQL client library: exports the mysql_* functions the program binds, records
// each call with its arguments and answers as scripted. Only for what a real server cannot show.
namespace recording {

struct Script {
    bool initSucceeds = true;
    bool connectSucceeds = true;
    const char* acceptedPassword = nullptr;   // non-null: a connect succeeds with this password only
    int queryResult = 0;              // non-zero: mysql_query fails
    bool queryGivesResultSet = false;
    unsigned long long rowCount = 0;
    unsigned long long affectedRows = 0;
    unsigned int errorNumber = 0;
    const char* errorMessage = "";   // may be nullptr
};

Script& script();
// One line per call, e.g. mysql_real_connect(H, "localhost", "root", "", "toko_1_3", 3306, NULL, 8);
// H is the handle mysql_init gave, R the result mysql_store_result gave.
std::vector<std::string>& calls();
// The exact bytes of every text handed to mysql_query.
std::vector<std::string>& queries();
void reset();

} // namespace recording
