#pragma once

#include <functional>

class QWidget;

// Runs action once, right after the first top-level window (not a message box) has been
// painted for the first time. Call with a QApplication in place.
void whenFirstShown(std::function<void(QWidget& window)> action);
