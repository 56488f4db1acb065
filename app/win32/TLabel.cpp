/*
 * Creates a static text control, measuring its text first when the definition asks for automatic
 * size, because the control does not fit itself to its text.
 */
#include "TLabel.h"

namespace {

SIZE textExtent(const std::string& text, HFONT font)
{
    // A memory context like the screen's measures the same; getting the screen's own takes ten times
    // as long under Wine.
    SIZE size{};
    const HDC measuring = CreateCompatibleDC(nullptr);
    // The previous object is put back before the context is deleted, so the font is no longer
    // selected anywhere and its owner can delete it.
    const HGDIOBJ old = SelectObject(measuring, font);
    GetTextExtentPoint32A(measuring, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(measuring, old);
    DeleteDC(measuring);
    return size;
}

} // namespace

TLabel::TLabel(HWND parent, const ControlDefinition& definition, HFONT font)
{
    int width = definition.width;
    int height = definition.height;
    // Automatic size replaces both designed dimensions and leaves the position unchanged.
    if (definition.autoSize) {
        const SIZE size = textExtent(definition.text, font);
        width = size.cx;
        height = size.cy;
    }
    m_handle = CreateWindowExA(0, "STATIC", definition.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                               definition.left, definition.top, width, height, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    // The font is borrowed and must outlive the control.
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
