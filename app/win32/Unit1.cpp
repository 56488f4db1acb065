/*
 * Builds the main window in two phases and then handles its messages. buildForm reports the
 * definition through the create methods, which check and record it; createHandles then makes font,
 * window and controls from the records. A click arrives as WM_COMMAND, and Enter arrives through
 * handleDialogKey before dispatch; both end in Button1->Click and from there in Button1Click.
 * Every handler runs inside runHandler, so its errors are reported instead of leaving the window
 * procedure. Teardown goes through destroyMembers, whether construction fails or the form is
 * deleted.
 */
#include "Unit1.h"

#include "Form1Members.h"
#include "TApplication.h"
#include "TButton.h"
#include "TLabel.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <stdexcept>

TForm1* Form1 = nullptr;

namespace {

const char windowClassName[] = "TForm1";
const int button1Id = 100;

// A negative height selects by character height, a positive one by cell height. The caller owns
// the returned font and has to delete it.
HFONT createFont(const std::string& fontName, int fontHeight)
{
    return CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fontName.c_str());
}

void registerWindowClass()
{
    // Set only after registration succeeds, so a failed attempt can be repeated, while a second
    // form skips registering a name that is already taken.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The class starts with the default procedure because messages arrive during creation, before
    // the window has a pointer to its form; createHandles switches to windowProcedure afterwards.
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = TApplication::instance().icon();
    windowClass.hIconSm = TApplication::instance().smallIcon();
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A class background given as a system colour is its index plus one, so that index 0 differs
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = windowClassName;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error("Cannot register the window class");
    registered = true;
}

} // namespace

TForm1::TForm1()
{
    ZConnection1 = new TZConnection;
    tbarang = new TZQuery;
    try {
        buildForm(form1Definition(), *this, *ZConnection1, *tbarang);
        createHandles();
    } catch (...) {
        // A constructor that throws never gets its destructor run, so whatever was already made is
        // released here before the error goes on.
        destroyMembers();
        throw;
    }
}

TForm1::~TForm1()
{
    destroyMembers();
}

void TForm1::Button1Click(TButton* /*Sender*/)
{
    // Errors are left to propagate: both ways of clicking are wrapped in runHandler, which reports
    // them.
    UpdateServerUrl(*tbarang);
}

HWND TForm1::handle() const
{
    return m_handle;
}

// A native button answers Space but not Enter by itself, so Enter is caught ahead of dispatch.
// Returning true makes the loop drop the key.
bool TForm1::handleDialogKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !Button1 || message.hwnd != Button1->handle())
        return false;
    // A negative value from GetKeyState means the key is held; Enter with Shift or Ctrl takes the
    // normal path.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0)
        return false;
    // This runs from the message loop, outside windowProcedure, and so needs its own runHandler to
    // keep an error from ending the loop.
    TApplication::runHandler([this] { Button1->Click(); });
    return true;
}

int TForm1::screenPixelsPerInch() const
{
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

// 0 when the font cannot be made or measured: the layout then leaves the controls as designed.
int TForm1::measureTextHeight(const std::string& fontName, int fontHeight) const
{
    const HFONT font = createFont(fontName, fontHeight);
    if (!font)
        return 0;
    SIZE size{};
    if (const HDC screen = GetDC(nullptr)) {
        const HGDIOBJ old = SelectObject(screen, font);
        if (!GetTextExtentPoint32A(screen, "0", 1, &size))
            size.cy = 0;
        // The font must be deselected before it is deleted below, since a font still selected into
        // a context cannot be deleted.
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
    }
    DeleteObject(font);
    return size.cy;
}

// While the definition is read the window and controls are only recorded; createHandles makes them.
void TForm1::createWindow(const WindowDefinition& window)
{
    m_window = window;
}

void TForm1::createLabel(const ControlDefinition& label)
{
    form1Label(*this, label.name);   // a label this form does not have fails here, before anything is made
    m_controls.push_back(label);
}

void TForm1::createButton(const ControlDefinition& button)
{
    // Accepts an absent handler or the one this form implements; another name stops construction
    // before a window exists.
    if (button.name != "Button1" || (!button.onClick.empty() && button.onClick != "Button1Click"))
        throw std::logic_error("TForm1 has no button " + button.name + " or handler " + button.onClick);
    m_controls.push_back(button);
}

void TForm1::createHandles()
{
    registerWindowClass();
    // Made before the controls because their constructors receive it, and kept as a member because
    // they go on using it.
    m_font = createFont(m_window.fontName, m_window.fontHeight);
    if (!m_font)
        throw std::runtime_error("Cannot create the font " + m_window.fontName);
    // The stored size is the outer one, frame included, as CreateWindowEx takes it. Owned by the
    // application window, it has no task-bar entry of its own.
    m_handle = CreateWindowExA(0, windowClassName, m_window.caption.c_str(), WS_OVERLAPPEDWINDOW, m_window.left,
                               m_window.top, m_window.outerWidth, m_window.outerHeight,
                               TApplication::instance().handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!m_handle)
        throw std::runtime_error("Cannot create the window " + m_window.name);
    // The form pointer goes in before the procedure is switched: windowProcedure uses it without a
    // null check, and a message may arrive right after the switch.
    SetWindowLongPtrA(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::windowProcedure));

    for (const ControlDefinition& control : m_controls) {
        if (control.kind == ControlKind::Label) {
            // form1Label yields a reference to the member the name belongs to, so this assignment
            // fills in the form's own pointer.
            form1Label(*this, control.name) = new TLabel(m_handle, control, m_font);
            continue;
        }
        Button1 = new TButton(m_handle, control, m_font, button1Id);
        if (!control.onClick.empty())
            Button1->setOnClick([this] { Button1Click(Button1); });
    }
}

// The order matters: controls go while their parent still exists, then the window, and last the
// font they were using. Handles are set to null, so a repeated call skips them.
void TForm1::destroyMembers()
{
    destroyForm1Members(*this);
    if (m_handle) {
        // DestroyWindow sends further messages; with the default procedure back in place they no
        // longer reach a form whose members are already gone.
        SetWindowLongPtrA(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        DestroyWindow(m_handle);
        m_handle = nullptr;
    }
    if (m_font) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
}

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    LRESULT result = 0;
    bool handled = false;
    TApplication::runHandler([&] {
        result = form->handleMessage(message, wParam, lParam);
        handled = true;
    });
    // A message whose handler threw is answered with 0, after runHandler has shown the error.
    return handled ? result : 0;
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Buttons send other notifications under the same id, so the high word is checked as well.
        // The null test covers messages that arrive while the controls are still being created.
        if (Button1 && LOWORD(wParam) == Button1->id() && HIWORD(wParam) == BN_CLICKED) {
            Button1->Click();
            return 0;
        }
        break;
    // Focus given to the window itself moves to the button; otherwise Enter and Space would have
    // no target.
    case WM_SETFOCUS:
        if (Button1) {
            SetFocus(Button1->handle());
            return 0;
        }
        break;
    // Gives labels the colour of the window behind them. The returned brush belongs to the system
    // and must not be deleted.
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_SYSCOMMAND:
        // Minimizing the window minimizes the application: the window goes, the task-bar entry stays.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            TApplication::instance().Minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        // The loop ends; the window and its members go afterwards, in their own order.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(m_handle, message, wParam, lParam);
}
