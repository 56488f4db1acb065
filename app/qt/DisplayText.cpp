/*
 * Normalises line breaks in the bytes before decoding them to a QString.
 */
#include "DisplayText.h"

#include "ErrorReports.h"

QString displayText(const std::string& bytes)
{
    return QString::fromLocal8Bit(withNewlines(bytes));
}
