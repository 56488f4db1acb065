/*
 * Fits a plain-text label to its size hint's width and textHeight.
 */
#include "TLabel.h"

#include "TextHeight.h"

TLabel::TLabel(QWidget* owner)
    : QLabel(owner)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::fitToText()
{
    resize(sizeHint().width(), textHeight(font()));
}
