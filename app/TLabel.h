#pragma once

#include <QLabel>

// A line of text: plain text, never takes the focus.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* owner);
};
