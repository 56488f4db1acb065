#pragma once

#include <QLabel>

// A line of text: plain text, never takes the focus.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* owner);

    // As wide as its text and one line high, by the design's measure of its font.
    void fitToText();
};
