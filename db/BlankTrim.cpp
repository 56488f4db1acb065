/*
 * Moves an index inward from each end past blanks; text made up of blanks alone gives an empty
 * string.
 */
#include "BlankTrim.h"

bool isBlank(char c)
{
    // Without the cast, bytes above 127 would be negative where char is signed, and count as
    // blank.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmedOfBlanks(const std::string& text)
{
    std::string::size_type begin = 0;
    std::string::size_type end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}
