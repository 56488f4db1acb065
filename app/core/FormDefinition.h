#pragma once

#include "ConnectionSettings.h"

#include <string>
#include <vector>

// The stored definition of a window: everything the builder needs, nothing computed.
enum class ControlKind { Label, Button };

struct ControlDefinition {
    ControlKind kind;
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    std::string text;          // ANSI bytes
    bool autoSize = false;     // labels fit themselves to their text
    int tabOrder = -1;         // -1: takes no keyboard focus
    std::string onClick;       // name of the form's click handler, empty for none
};

struct WindowDefinition {
    std::string name, caption;
    int left = 0, top = 0;
    int outerWidth = 0, outerHeight = 0;   // frame included
    std::string fontName;
    int fontHeight = 0;                    // negative: character height in pixels
    int designPixelsPerInch = 96;
    int designTextHeight = 19;             // height of "0" in the font on the design screen
};

struct FormDefinition {
    WindowDefinition window;
    std::vector<ControlDefinition> controls;   // in creation order
    std::string connectionName, queryName;
    ConnectionSettings connection;
};

const FormDefinition& form1Definition();
