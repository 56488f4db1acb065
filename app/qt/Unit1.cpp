/*
 * Builds the main window from its stored definition and keeps its outer size, frame included, as
 * stored. buildForm calls back into the create methods here, which fill the members that
 * destroyMembers later frees. The size is fitted once: setVisible subtracts a frame known
 * beforehand, and fitOuterSize corrects it from the real frame once the window is visible.
 */
#include "Unit1.h"

#include "DisplayText.h"
#include "FrameExtents.h"
#include "Form1Members.h"
#include "TApplication.h"
#include "TButton.h"
#include "TLabel.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "TextHeight.h"
#include "UrlUpdate.h"

#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

TForm1* Form1 = nullptr;

namespace {

QFont fontOf(const std::string& fontName, int fontHeight)
{
    QFont font(QString::fromLocal8Bit(fontName));
    // Stored heights are negative for character height, while Qt wants a positive pixel size: -16
    // gives 16.
    font.setPixelSize(std::abs(fontHeight));
    return font;
}

} // namespace

TForm1::TForm1(QWidget* owner)
    : QWidget(owner)
{
    ZConnection1 = new TZConnection;
    tbarang = new TZQuery;
    try {
        buildForm(form1Definition(), *this, *ZConnection1, *tbarang);
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the members created so far
        // are freed here.
        destroyMembers();
        throw;
    }
}

TForm1::~TForm1()
{
    // Runs before QWidget's destructor deletes the remaining children. A control deleted here
    // leaves its parent's list, so it is not deleted twice.
    destroyMembers();
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    UpdateServerUrl(*tbarang);
}

void TForm1::destroyMembers()
{
    destroyForm1Members(*this);
}

int TForm1::screenPixelsPerInch() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int TForm1::measureTextHeight(const std::string& fontName, int fontHeight) const
{
    return textHeight(fontOf(fontName, fontHeight));
}

void TForm1::createWindow(const WindowDefinition& window)
{
    setObjectName(QString::fromLocal8Bit(window.name));
    setWindowTitle(displayText(window.caption));
    setFont(fontOf(window.fontName, window.fontHeight));
    // Measured before any label exists, because createLabel passes it to fitToText.
    m_lineHeight = textHeight(font());
    m_outerSize = QSize(window.outerWidth, window.outerHeight);
    move(window.left, window.top);
    // The client area gets the full outer size for now; the frame is taken off when the window is
    // shown.
    resize(m_outerSize);
}

void TForm1::createLabel(const ControlDefinition& definition)
{
    TLabel* label = new TLabel(this);
    label->setObjectName(QString::fromLocal8Bit(definition.name));
    label->setText(displayText(definition.text));
    label->setGeometry(definition.left, definition.top, definition.width, definition.height);
    // Replaces the stored width and height just set; the position stays.
    if (definition.autoSize)
        label->fitToText(m_lineHeight);
    // An unknown name throws here; the label is already a child of the window and is freed with
    // it.
    form1Label(*this, definition.name) = label;
}

void TForm1::createButton(const ControlDefinition& definition)
{
    // Checked before the button is created, so a definition that does not match this class aborts
    // the build.
    if (definition.name != "Button1" || (!definition.onClick.empty() && definition.onClick != "Button1Click"))
        throw std::logic_error("TForm1 has no button " + definition.name + " or handler " + definition.onClick);
    Button1 = new TButton(this);
    Button1->setObjectName(QString::fromLocal8Bit(definition.name));
    Button1->setText(displayText(definition.text));
    Button1->setGeometry(definition.left, definition.top, definition.width, definition.height);
    Button1->setFocusPolicy(definition.tabOrder >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (definition.tabOrder == 0)
        Button1->setFocus();
    // runHandler keeps an exception from Button1Click from unwinding through Qt's signal code.
    if (!definition.onClick.empty())
        connect(Button1, &QPushButton::clicked, this, [this] { TApplication::runHandler([this] { Button1Click(Button1); }); });
}

void TForm1::setVisible(bool visible)
{
    // Mapped at its final outer size where the window manager tells its frame beforehand.
    if (visible && !isVisible() && !m_outerSizeFitted && windowState() == Qt::WindowNoState)
        resize(m_outerSize.shrunkBy(frameExtentsOfNewWindow()));
    QWidget::setVisible(visible);
}

bool TForm1::event(QEvent* event)
{
    // The base class goes first, so the fitting below sees the window after the event has been
    // processed.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        fitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

void TForm1::fitOuterSize()
{
    // The stored size includes the frame; a window manager that did not tell it before mapping has
    // framed the window by now.
    if (m_outerSizeFitted || !isVisible() || windowState() != Qt::WindowNoState)
        return;
    // With an outer size of 400x300 and a frame adding 2x26, the client area becomes 398x274. A
    // zero difference means no frame is known yet, so a later event tries again.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull())
        return;
    // Set before resize, whose own Resize event leads back into this method.
    m_outerSizeFitted = true;
    resize(m_outerSize - frame);
}
