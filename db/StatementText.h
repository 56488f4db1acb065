#pragma once

#include <string>
#include <vector>

// A statement text as the query component sends it, with the parameter markers it found.
struct ParsedStatement {
    std::string statement;
    std::vector<std::string> parameterNames;   // in order of appearance, repeats kept
};

// Splits a text holding a colon into tokens: quoted tokens ("...", '...', `...`) are kept whole;
// comments (-- , #, /* */) are dropped; each run of white space becomes one space; a colon outside
// quotes followed by a name marks a parameter. The result is trimmed at both ends. A text without
// any colon has no parameters and is only trimmed.
ParsedStatement parseStatementText(const std::string& text);
