#pragma once

#include <QString>
#include <string>

// Program text (ANSI bytes, CR as line break) as a widget shows it.
QString displayText(const std::string& bytes);
