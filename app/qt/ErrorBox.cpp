/*
 * Shows a blocking critical message box; forcing plain text keeps markup in an error message from
 * being rendered.
 */
#include "ErrorBox.h"

#include <QMessageBox>

void showErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
