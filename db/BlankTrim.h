#pragma once

#include <string>

// The client's messages and statement texts count every byte up to and including space as blank.
bool isBlank(char c);
std::string trimmedOfBlanks(const std::string& text);
