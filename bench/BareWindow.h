#pragma once

#include <memory>

class QWidget;

// The same window as the program's (size, font, six labels and a button) built straight with
// Qt Widgets: what the toolkit alone costs.
std::unique_ptr<QWidget> createBareWindow();
