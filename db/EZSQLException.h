#pragma once

#include <stdexcept>
#include <string>

// A database error: the message as worded for the user and the client's error number.
class EZSQLException : public std::runtime_error {
public:
    EZSQLException(const std::string& message, int errorCode);
    int errorCode() const;

private:
    int m_errorCode;
};
