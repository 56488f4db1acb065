#include "BareWin32Window.h"

#include "BuildConfig.h"

#include <string>

namespace {

// The client library's functions are __stdcall (WINAPI), which differs from the default on 32-bit x86.
using Init = void*(WINAPI*)(void*);
using Options = int(WINAPI*)(void*, int, const void*);
using RealConnect = void*(WINAPI*)(void*, const char*, const char*, const char*, const char*, unsigned int,
                                   const char*, unsigned long);
using Close = void(WINAPI*)(void*);

template <class Function>
Function symbol(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Icons {
    HICON large = nullptr;
    HICON little = nullptr;   // not "small": the Windows headers make that a macro
};

Icons loadIcons(HINSTANCE instance)
{
    return {LoadIconA(instance, "MAINICON"),
            static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR))};
}

// Zero-sized and shown, so that it holds the task-bar entry while the window it owns has none.
HWND createOwnerWindow(HINSTANCE instance, const Icons& icons)
{
    WNDCLASSEXA ownerClass{};
    ownerClass.cbSize = sizeof ownerClass;
    ownerClass.lpfnWndProc = windowProcedure;   // closed from the task bar: the program ends
    ownerClass.hInstance = instance;
    ownerClass.hIcon = icons.large;
    ownerClass.hIconSm = icons.little;
    ownerClass.lpszClassName = "BareOwner";
    RegisterClassExA(&ownerClass);
    return CreateWindowExA(WS_EX_APPWINDOW, "BareOwner", "Tarsilo",
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                           nullptr, instance, nullptr);
}

} // namespace

int runBareWin32Window(HINSTANCE instance, const BareWin32Extras& extras)
{
    const HMODULE client = LoadLibraryA("libmariadb.dll");
    if (!client)
        return 2;
    const auto close = symbol<Close>(client, "mysql_close");
    void* handle = symbol<Init>(client, "mysql_init")(nullptr);
    const unsigned int timeout = 0;
    symbol<Options>(client, "mysql_options")(handle, 0, &timeout);   // MYSQL_OPT_CONNECT_TIMEOUT
    if (!symbol<RealConnect>(client, "mysql_real_connect")(handle, "localhost", "root", "", "toko_1_3", 3306,
                                                           nullptr, 8)) {   // CLIENT_CONNECT_WITH_DB
        close(handle);
        return 3;
    }

    const Icons icons = extras.iconAndOwner ? loadIcons(instance) : Icons{};
    const HWND owner = extras.iconAndOwner ? createOwnerWindow(instance, icons) : nullptr;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.hIcon = icons.large;
    windowClass.hIconSm = icons.little;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "BareWindow";
    RegisterClassExA(&windowClass);
    const HWND window = CreateWindowExA(0, "BareWindow", "Tarsilo", WS_OVERLAPPEDWINDOW, 196, 132, 681, 371,
                                        owner, nullptr, instance, nullptr);
    const HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   "Times New Roman");
    const struct { int top; std::string text; } lines[] = {
        {32, std::string("Tarsilo Sarvelo pada ") + buildconfig::webReportDomain},
        {64, "1. Pastikan program Sarvelo sudah berjalan"},
        {96, "2. Pastikan ini hanya dibuka pada komputer server (localhost)"},
        {128, "3. Setelah menjalankan ini, restart komputer"},
        {248, "Info Tambahan Utk Pengguna Brantiko"},
        {272, "Untuk anda yang tidak bisa akses dari android, silahkan download update terbaru dari playstore"},
    };
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(screen, font);
    for (const auto& line : lines) {
        SIZE size{};
        GetTextExtentPoint32A(screen, line.text.c_str(), static_cast<int>(line.text.size()), &size);
        const HWND label = CreateWindowExA(0, "STATIC", line.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 32,
                                           line.top, size.cx, size.cy, window, nullptr, instance, nullptr);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    const HWND button = CreateWindowExA(0, "BUTTON", "UPDATE URL ", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                        32, 168, 153, 33, window, reinterpret_cast<HMENU>(100), instance, nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    if (owner)
        SetWindowPos(owner, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(button);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DestroyWindow(window);
    if (owner)
        DestroyWindow(owner);
    if (icons.little)
        DestroyIcon(icons.little);
    DeleteObject(font);
    close(handle);
    return 0;
}
