#pragma once

#include <string>
#include <vector>

// The order in which Form1 releases its members at exit: controls first, the connection last.
const std::vector<std::string>& form1DestructionOrder();
