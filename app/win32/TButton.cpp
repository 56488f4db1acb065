/*
 * Wraps one native push button: the constructor creates it under the parent with a command id, the
 * parent calls Click when that id is reported, and Click runs the stored handler.
 */
#include "TButton.h"

TButton::TButton(HWND parent, const ControlDefinition& definition, HFONT font, int id)
    : m_id(id)
{
    // The focused push button is the default one: it has the bold frame and takes Enter.
    DWORD style = WS_CHILD | WS_VISIBLE | (definition.tabOrder == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (definition.tabOrder >= 0)
        style |= WS_TABSTOP;
    // For a child window the menu argument carries the control id, which comes back in the low
    // word of WM_COMMAND's wParam.
    m_handle = CreateWindowExA(0, "BUTTON", definition.text.c_str(), style, definition.left, definition.top,
                               definition.width, definition.height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // The control uses the font without owning it, so the caller must keep the font alive longer
    // than the button.
    SendMessageA(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

TButton::~TButton()
{
    DestroyWindow(m_handle);
}

HWND TButton::handle() const
{
    return m_handle;
}

int TButton::id() const
{
    return m_id;
}

void TButton::setOnClick(std::function<void()> handler)
{
    m_onClick = std::move(handler);
}

void TButton::Click()
{
    // An empty std::function would throw when called; a button without a handler ignores the
    // click.
    if (m_onClick)
        m_onClick();
}
