/*
 * Pairs a runtime_error's message with a number that handlers can test.
 */
#include "EZSQLException.h"

EZSQLException::EZSQLException(const std::string& message, int errorCode)
    : std::runtime_error(message), m_errorCode(errorCode)
{
}

int EZSQLException::errorCode() const
{
    return m_errorCode;
}
