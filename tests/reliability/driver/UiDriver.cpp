/*
 * Drives the application from inside its own event loop, turning command lines from one descriptor
 * into clicks and a window close, and writing what happened to another. A press is posted as mouse
 * events followed by a marker event, whose arrival produces "done". Message boxes are found by
 * polling as well as on that marker, and both ways go through answerBoxes, which marks each box so
 * that it is reported once.
 */
#include "UiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace {

const QEvent::Type pressHandled = QEvent::Type(QEvent::User + 61);

QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "Form1")
            return widget;
    }
    return nullptr;
}

} // namespace

UiDriver::UiDriver(int inputFd, int outputFd)
    : m_outputFd(outputFd)
    , m_input(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
{
    connect(m_input, &QSocketNotifier::activated, this, &UiDriver::readCommands);
    qApp->installEventFilter(this);
    // Boxes nobody pressed for (the start-up failure box) are answered too.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &UiDriver::answerBoxes);
    poll->start(20);
}

bool UiDriver::eventFilter(QObject* watched, QEvent* event)
{
    // Message boxes are left out here because answerBoxes reports them with their text.
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
        && !qobject_cast<QMessageBox*>(watched))
        report("shown " + watched->objectName().toUtf8());
    return false;
}

void UiDriver::customEvent(QEvent* event)
{
    // Posted behind the mouse events, so it arrives once the click ran, inside any box it opened.
    if (event->type() == pressHandled) {
        // Reporting an open box before "done" lets the reader take every line up to "done" as the
        // result of the press.
        answerBoxes();
        report("done");
    }
}

void UiDriver::readCommands()
{
    char buffer[256];
    const ssize_t count = ::read(m_input->socket(), buffer, sizeof buffer);
    if (count <= 0) {
        // At end of input the descriptor stays readable, so an enabled notifier would fire without
        // pause.
        m_input->setEnabled(false);
        return;
    }
    m_pending.append(buffer, count);
    // A read may end in the middle of a command: "pre" waits in m_pending until "ss\n" completes
    // it, and one read may also bring several commands.
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
        const QByteArray command = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (command == "press")
            press();
        else if (command == "close")
            closeMainWindow();
    }
}

void UiDriver::press()
{
    QWidget* window = mainWindow();
    QPushButton* button = window ? window->findChild<QPushButton*>("Button1") : nullptr;
    if (!button) {
        report("error no button");
        return;
    }
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    // Posted rather than sent, so readCommands returns before the click can open a box that
    // blocks. The release carries Qt::NoButton as its held buttons, since none is down afterwards.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(this, new QEvent(pressHandled));
}

void UiDriver::closeMainWindow()
{
    if (QWidget* window = mainWindow())
        window->close();
}

void UiDriver::answerBoxes()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("tarsiloDriverAnswered").toBool())
        return;
    // The click below is only queued, so without this mark the next tick could report the same box
    // again.
    box->setProperty("tarsiloDriverAnswered", true);
    // Hex keeps spaces and line breaks in the text from splitting the report: "A\nB" is sent as
    // 410a42.
    report("box " + box->windowTitle().toUtf8().toHex() + ' ' + QByteArray::number(int(box->textFormat())) + ' '
           + box->text().toUtf8().toHex());
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
}

void UiDriver::report(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    // write may take only part of the line, so the rest is sent in further rounds; on an error the
    // remainder is dropped.
    for (qsizetype written = 0; written < text.size();) {
        const ssize_t count = ::write(m_outputFd, text.constData() + written, size_t(text.size() - written));
        if (count <= 0)
            return;
        written += count;
    }
}
