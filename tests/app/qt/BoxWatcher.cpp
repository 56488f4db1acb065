#include "BoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

BoxWatcher::BoxWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons().size(), ok != nullptr,
                         box->windowModality() == Qt::ApplicationModal, box->parentWidget()});
        if (ok)
            ok->click();
        else
            box->reject();
    });
    m_timer.start(10);
}
