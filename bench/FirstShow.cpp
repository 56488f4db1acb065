/*
 * An application-wide event filter waits for the first paint event of a top-level widget that is
 * no message box, hands the action to the event loop and retires, so the action runs at most once.
 */
#include "FirstShow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintFilter : public QObject {
public:
    explicit FirstPaintFilter(std::function<void(QWidget&)> action) : action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || qobject_cast<QMessageBox*>(widget))
            return false;
        // The queued call runs once the whole paint pass (the children too) has finished.
        QPointer<QWidget> window(widget);
        // The filter sees the event before the widget does, so nothing is painted yet here. If the
        // window dies before the queued call, the QPointer is null and the action is dropped.
        QTimer::singleShot(0, qApp, [action = std::move(action_), window] {
            if (window)
                action(*window);
        });
        qApp->removeEventFilter(this);
        // Deletion has to wait, because the filter is still inside its own member function.
        deleteLater();
        return false;
    }

private:
    std::function<void(QWidget&)> action_;
};

} // namespace

void whenFirstShown(std::function<void(QWidget&)> action)
{
    qApp->installEventFilter(new FirstPaintFilter(std::move(action)));
}
