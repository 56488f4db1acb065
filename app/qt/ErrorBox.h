#pragma once

#include <QString>

class QWidget;

// A modal box with the stop icon and a single OK button; returns when it is closed.
void showErrorBox(QWidget* owner, const QString& caption, const QString& text);
