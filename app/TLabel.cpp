#include "TLabel.h"

TLabel::TLabel(QWidget* owner)
    : QLabel(owner)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}
