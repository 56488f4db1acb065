#pragma once

#include <QLabel>

// A line of text: plain text, never takes the focus.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* owner);

    // As wide as its text and one line of the given height.
    void fitToText(int lineHeight);
};
