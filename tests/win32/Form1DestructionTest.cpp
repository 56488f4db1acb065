// The real TForm1 in this process, so that what reaches its window procedure while it is being
// destroyed can be watched.
#include "FormDefinition.h"
#include "TButton.h"
#include "TZConnection.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <windows.h>

namespace {

struct Watch {
    TForm1* form = nullptr;
    HWND handle = nullptr;
    int messages = 0, focusMessages = 0, withTheButtonHalfGone = 0;
};
Watch watch;

// Sees every message sent to a window of this thread before its window procedure does.
LRESULT CALLBACK watchSent(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && watch.form && sent->hwnd == watch.handle) {
        ++watch.messages;
        watch.focusMessages += sent->message == WM_SETFOCUS;
        // The members go from the first to the last while the form is being destroyed: a button
        // still reachable here is one whose destructor is running.
        watch.withTheButtonHalfGone += watch.form->Button1 != nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Form1Destruction, TheFocusedButtonsWindowGoingReachesNoWrapperBeingDestroyed)
{
    ASSERT_NE(std::getenv("TARSILO_TEST_SERVER_DIR"), nullptr) << "run the tests through scripts/test-windows";
    ConnectionSettings admin = form1Definition().connection;
    admin.database.clear();
    TZConnection connection;
    connection.applySettings(admin);
    connection.executeCommand("create database if not exists toko_1_3");

    auto* form = new TForm1;
    ShowWindow(form->handle(), SW_SHOWNORMAL);
    SetFocus(form->Button1->handle());
    ASSERT_EQ(GetFocus(), form->Button1->handle());

    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watchSent, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    watch = {form, form->handle()};
    delete form;
    watch.form = nullptr;
    UnhookWindowsHookEx(hook);

    // The premise: the button's window going moved the focus to the form while it was destroyed.
    EXPECT_GT(watch.focusMessages, 0) << watch.messages << " messages, none of them WM_SETFOCUS";
    EXPECT_EQ(watch.withTheButtonHalfGone, 0) << "of " << watch.messages << " messages";
}

} // namespace
