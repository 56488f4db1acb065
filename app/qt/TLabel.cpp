/*
 * Sets a plain-text label to its hinted width and a caller-supplied height.
 */
#include "TLabel.h"

TLabel::TLabel(QWidget* owner)
    : QLabel(owner)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::fitToText(int lineHeight)
{
    resize(sizeHint().width(), lineHeight);
}
