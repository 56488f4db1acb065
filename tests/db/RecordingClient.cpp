#include "RecordingClient.h"

#include "Platform.h"

#include <cstring>
#include <string>

namespace recording {

namespace {

// Only the addresses of these two objects count; handleName() compares against them to print H or
// R.
struct Handle { int unused; } theHandle;
struct Result { int unused; } theResult;

std::string text(const char* value)
{
    // Keeps a null pointer (NULL) apart from an empty string (""). Quotes inside the value are not
    // escaped.
    return value ? "\"" + std::string(value) + "\"" : "NULL";
}

std::string handleName(const void* handle)
{
    // A pointer this library never gave out shows as ?, which makes a comparison with an expected
    // log fail.
    return handle == &theHandle ? "H" : handle == &theResult ? "R" : handle ? "?" : "NULL";
}

void record(const std::string& call)
{
    calls().push_back(call);
}

} // namespace

Script& script()
{
    // Created on first use, so it is ready however early the first call comes.
    static Script instance;
    return instance;
}

std::vector<std::string>& calls()
{
    static std::vector<std::string> instance;
    return instance;
}

std::vector<std::string>& queries()
{
    static std::vector<std::string> instance;
    return instance;
}

void reset()
{
    script() = Script();
    calls().clear();
    queries().clear();
}

} // namespace recording

using namespace recording;

extern "C" {

void* CLIENT_CALL mysql_init(void* handle)
{
    record("mysql_init(" + handleName(handle) + ")");
    return script().initSucceeds ? &theHandle : nullptr;
}

int CLIENT_CALL mysql_options(void* handle, int option, const void* arg)
{
    // The argument is read as an unsigned int, so the option passed must point to one.
    const std::string value = arg ? std::to_string(*static_cast<const unsigned int*>(arg)) : "NULL";
    record("mysql_options(" + handleName(handle) + ", " + std::to_string(option) + ", &" + value + ")");
    return 0;
}

void* CLIENT_CALL mysql_real_connect(void* handle, const char* host, const char* user,
    const char* passwd, const char* db, unsigned int port, const char* unixSocket, unsigned long clientFlag)
{
    record("mysql_real_connect(" + handleName(handle) + ", " + text(host) + ", " + text(user) + ", " + text(passwd)
           + ", " + text(db) + ", " + std::to_string(port) + ", " + text(unixSocket) + ", "
           + std::to_string(clientFlag) + ")");
    const char* accepted = script().acceptedPassword;
    const bool passwordAccepted = !accepted || (passwd && std::strcmp(passwd, accepted) == 0);
    return script().connectSucceeds && passwordAccepted ? handle : nullptr;
}

int CLIENT_CALL mysql_query(void* handle, const char* statement)
{
    record("mysql_query(" + handleName(handle) + ", " + text(statement) + ")");
    queries().push_back(statement ? statement : "");
    return script().queryResult;
}

void* CLIENT_CALL mysql_store_result(void* handle)
{
    record("mysql_store_result(" + handleName(handle) + ")");
    return script().queryGivesResultSet ? &theResult : nullptr;
}

void CLIENT_CALL mysql_free_result(void* result)
{
    record("mysql_free_result(" + handleName(result) + ")");
}

unsigned long long CLIENT_CALL mysql_num_rows(void* result)
{
    record("mysql_num_rows(" + handleName(result) + ")");
    return script().rowCount;
}

unsigned long long CLIENT_CALL mysql_affected_rows(void* handle)
{
    record("mysql_affected_rows(" + handleName(handle) + ")");
    return script().affectedRows;
}

unsigned int CLIENT_CALL mysql_errno(void* handle)
{
    record("mysql_errno(" + handleName(handle) + ")");
    return script().errorNumber;
}

const char* CLIENT_CALL mysql_error(void* handle)
{
    record("mysql_error(" + handleName(handle) + ")");
    // Passed on as it is, null included; the scripted text must outlive its use.
    return script().errorMessage;
}

void CLIENT_CALL mysql_close(void* handle)
{
    record("mysql_close(" + handleName(handle) + ")");
}

} // extern "C"
