#pragma once

#include <string>

class ClientLibrary;
struct MysqlHandle;

// Raises EZSQLException for the client's last error on the handle; returns when it has none to report.
// The context names the failed call for whoever reads the code; the message leaves it out.
void CheckClientError(const ClientLibrary& client, MysqlHandle* handle, const std::string& context);

// Words the server's duplicate-key message the way the shop's staff know it.
std::string RewriteDuplicateEntry(const std::string& text);
