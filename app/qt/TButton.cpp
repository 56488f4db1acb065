/*
 * Makes Enter and Return click the button on key press. With Shift, Ctrl or Alt held the event is
 * ignored, so Qt offers it to the parent; other keys keep QPushButton's handling.
 */
#include "TButton.h"

#include <QKeyEvent>

TButton::TButton(QWidget* owner)
    : QPushButton(owner)
{
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    click();
}
