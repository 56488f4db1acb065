// The window on screens of more than 96 dpi.
#include "DriverHelpers.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

// Run on screens other than 96 dpi: scripts/test-windows runs these in Wine prefixes of 120, 144
// and 192 dpi.
using Win32ShellHighDpi = Win32Shell;

// What the window looks like on each screen: the font grows by dpi / 96 and Wine measures the
// height of "0" in it (Liberation Serif for Times New Roman); every designed edge moves by that
// height / 19, and labels are that high. Designed edges: left 32, button right 185, tops 32, 64,
// 96, 128, 248, 272, button top 168 and bottom 201.
struct HighDpiScreen {
    int dpi, outerWidth, outerHeight, fontHeight, textHeight, left;
    int labelTops[6];
    RECT button;
};

const HighDpiScreen highDpiScreens[] = {
    {120, 851, 464, -20, 22, 37, {37, 74, 111, 148, 287, 315}, {37, 195, 214, 233}},
    {144, 1022, 557, -24, 26, 44, {44, 88, 131, 175, 339, 372}, {44, 230, 253, 275}},
    {192, 1362, 742, -32, 36, 61, {61, 121, 182, 243, 470, 515}, {61, 318, 351, 381}},
};

TEST_F(Win32ShellHighDpi, GrowsWithTheScreenKeepsItsPlaceAndShowsAllOfItsContent)
{
    const HDC screenContext = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screenContext, LOGPIXELSY);
    ReleaseDC(nullptr, screenContext);
    const HighDpiScreen* screen = nullptr;
    for (const HighDpiScreen& s : highDpiScreens)
        screen = s.dpi == pixelsPerInch ? &s : screen;
    ASSERT_NE(screen, nullptr) << "no expectations for " << pixelsPerInch << " dpi";

    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    // Aware of the screen's resolution, so not stretched by the system (Windows 10 1607 and later can tell).
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    using WindowContext = HANDLE(WINAPI*)(HWND);
    using Awareness = int(WINAPI*)(HANDLE);
    const auto windowContext = reinterpret_cast<WindowContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (windowContext && awareness) {
        EXPECT_NE(awareness(windowContext(form)), 0 /* DPI_AWARENESS_UNAWARE */);
    }
    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 196);
    EXPECT_EQ(outer.top, 132);
    EXPECT_EQ(outer.right - outer.left, screen->outerWidth);
    EXPECT_EQ(outer.bottom - outer.top, screen->outerHeight);

    const std::vector<ControlDefinition>& controls = form1Definition().controls;
    const std::vector<HWND> children = childrenOf(form);
    ASSERT_EQ(children.size(), controls.size());
    RECT client;
    GetClientRect(form, &client);
    LONG lowest = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        const RECT rect = clientRectOf(children[i]);
        if (controls[i].kind == ControlKind::Label) {
            EXPECT_EQ(rect.left, screen->left);
            EXPECT_EQ(rect.top, screen->labelTops[i]);
            EXPECT_EQ(rect.right - rect.left, extentInWindowFont(controls[i].text, screen->fontHeight).cx);
            EXPECT_EQ(rect.bottom - rect.top, screen->textHeight);
        } else {
            EXPECT_TRUE(EqualRect(&rect, &screen->button)) << rect.left << "," << rect.top << " " << rect.right
                                                            << "," << rect.bottom;
        }
        // Nothing runs out of the window: every control lies wholly inside the client area.
        RECT inside;
        IntersectRect(&inside, &rect, &client);
        EXPECT_TRUE(EqualRect(&inside, &rect)) << "client area " << client.right << "x" << client.bottom;
        lowest = std::max(lowest, rect.bottom);
    }
    std::printf("%d dpi: outer %ldx%ld, client %ldx%ld, lowest control's bottom edge %ld\n", pixelsPerInch,
                outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom, lowest);
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

} // namespace
