#pragma once

#include "StatementText.h"

#include <memory>
#include <string>
#include <vector>

// A statement text as the query component holds it: as given, split into lines, and what parsing
// those lines found. Immutable, so a text that never changes is prepared once and shared.
struct PreparedSQLText {
    std::string text;
    std::vector<std::string> lines;
    ParsedStatement parsed;
};

std::shared_ptr<const PreparedSQLText> prepareSQLText(const std::string& text);

// The lines read back, each followed by CR LF.
std::string joinedLines(const std::vector<std::string>& lines);
