#include "TApplication.h"

#include "DisplayText.h"
#include "ErrorBox.h"
#include "ErrorReports.h"

#include <QIcon>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace {

// Qt keeps the count and the list it was built with for as long as it runs.
int argumentCount = 1;
char noName[] = "";
char* nameOnly[] = {noName, nullptr};

int& argumentsOfName(const char* programName)
{
    if (programName)
        nameOnly[0] = const_cast<char*>(programName);   // Qt reads it, never writes it
    return argumentCount;
}

} // namespace

TApplication::TApplication(const char* programName)
    : QApplication(argumentsOfName(programName), nameOnly)
{
}

TApplication* TApplication::instance()
{
    return static_cast<TApplication*>(QCoreApplication::instance());
}

const std::string& TApplication::title() const
{
    return m_title;
}

void TApplication::setTitle(const std::string& title)
{
    m_title = title;
}

void TApplication::loadIcon()
{
    // The PNG read by name with detection off: QIcon::addFile first loads every image-format
    // plugin (and libjpeg with them) to probe the file, milliseconds at every start.
    QImageReader reader(QStringLiteral(":/icon/tarsilo-100.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

// Our handlers report their own errors through runHandler. An exception that gets here is a bug
// or out of memory, and it has already unwound through Qt frames built without exception support,
// whose clean-up never ran: going on would run on corrupted toolkit state. noexcept ends the
// process through std::terminate, whose handler reports the exception's type and text.
bool TApplication::notify(QObject* receiver, QEvent* event) noexcept
{
    noteMouseHolder(receiver, event);
    return QApplication::notify(receiver, event);
}

void TApplication::runHandler(const std::function<void()>& handler)
{
    // Qt Widgets is built without exception support: an error must not unwind through it.
    try {
        handler();
    } catch (const std::exception& error) {
        instance()->HandleException(error);
    } catch (...) {
        instance()->showException("");
    }
}

void TApplication::HandleException(const std::exception& error)
{
    showException(error.what());
}

void TApplication::noteMouseHolder(QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (receiver->isWidgetType()) {
            m_mouseHolder = static_cast<QWidget*>(receiver);
            m_heldButtons = static_cast<const QMouseEvent*>(event)->buttons();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (receiver->isWidgetType()) {
            m_heldButtons = static_cast<const QMouseEvent*>(event)->buttons();
            if (m_heldButtons == Qt::NoButton)
                m_mouseHolder = nullptr;
        }
        break;
    default:
        break;
    }
}

void TApplication::cancelMouseMode()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Qt knows no cancel-mode message: the widget that has the mouse gets its buttons released
    // away from itself, so a pushed button comes up without clicking and forgets the press.
    const QPointer<QWidget> holder = m_mouseHolder;
    Qt::MouseButtons held = m_heldButtons;
    for (int bit = 0; holder && held != Qt::NoButton; ++bit) {
        const auto button = static_cast<Qt::MouseButton>(1u << bit);
        if (!held.testFlag(button))
            continue;
        held.setFlag(button, false);
        const QPointF away(-1, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, away, holder->mapToGlobal(away), button, held, Qt::NoModifier);
        sendEvent(holder, &release);
    }
    m_mouseHolder = nullptr;
    m_heldButtons = Qt::NoButton;
}

void TApplication::showException(const std::string& message)
{
    cancelMouseMode();
    QPointer<QWidget> focused = focusWidget();
    showErrorBox(activeWindow(), displayText(m_title), displayText(eventErrorText(message)));
    if (focused) {
        focused->activateWindow();
        focused->setFocus();
    }
}
