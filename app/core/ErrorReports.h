#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Text of the box the event loop shows for an error raised while an event is handled.
std::string eventErrorText(const std::string& message);

// Text of the box shown when an error escapes the start-up sequence.
std::string lastResortText(const std::string& kind, const std::string& moduleName,
                           std::uintptr_t offset, const std::string& message);

// "EZSQLException" for database errors, "Exception" for everything else.
std::string errorKindName(const std::exception& error);

// Message text for a widget: CR LF and a lone CR become one '\n'.
std::string withNewlines(const std::string& text);
