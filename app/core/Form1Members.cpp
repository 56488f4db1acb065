/*
 * Compares whole names, so "Label01" is refused.
 */
#include "Form1Members.h"

#include <stdexcept>

int form1LabelIndex(const std::string& name)
{
    for (int i = 0; i < 6; ++i) {
        if (name == "Label" + std::to_string(i + 1))
            return i;
    }
    throw std::logic_error("TForm1 has no label " + name);
}
