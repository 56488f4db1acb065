#include "TApplication.h"

#include "DisplayText.h"
#include "ErrorBox.h"
#include "ErrorReports.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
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

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Nothing may leave the event loop; handlers report their own errors through runHandler,
    // this catches whatever else reaches the dispatch.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        showException("");
    }
    return false;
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

void TApplication::showException(const std::string& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QPointer<QWidget> focused = focusWidget();
    showErrorBox(activeWindow(), displayText(m_title), displayText(eventErrorText(message)));
    if (focused) {
        focused->activateWindow();
        focused->setFocus();
    }
}
