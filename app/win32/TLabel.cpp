#include "TLabel.h"

namespace {

SIZE textExtent(const std::string& text, HFONT font)
{
    SIZE size{};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

} // namespace

TLabel::TLabel(HWND parent, const ControlDefinition& definition, HFONT font)
{
    int width = definition.width;
    int height = definition.height;
    if (definition.autoSize) {
        const SIZE size = textExtent(definition.text, font);
        width = size.cx;
        height = size.cy;
    }
    m_handle = CreateWindowExA(0, "STATIC", definition.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                               definition.left, definition.top, width, height, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SendMessageA(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

TLabel::~TLabel()
{
    DestroyWindow(m_handle);
}

HWND TLabel::handle() const
{
    return m_handle;
}
