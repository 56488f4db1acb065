// The error boxes: a failing update's server message, and a start without a server.
#include "DriverHelpers.h"
#include "ErrorReports.h"
#include "EZSQLException.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

// Each case breaks the table so that the update fails on the server, then compares the box with
// the error the driver gets for the same statement.
TEST_F(Win32Shell, FailingUpdateShowsTheServerMessageAndTheWindowStays)
{
    const struct {
        const char* breakIt;
        const char* textStart;
    } cases[] = {
        {"alter table toko_1_3.setup_perusahaan drop column urlserver", "Transaksi gagal : Unknown column 'urlserver'"},
        // Both rows would get the same value: the duplicate-entry wording, lines broken by CR alone.
        {"alter table toko_1_3.setup_perusahaan add unique (urlserver)", "Transaksi gagal : kode  '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakIt);
        // The previous case's alteration would otherwise still be in the table, so each case
        // starts from a new one.
        createShopDatabase();
        admin(c.breakIt);
        std::string expected;
        try {   // the server's wording for this statement, on a connection of the driver's own
            TZConnection connection;
            connection.applySettings(form1Definition().connection);
            // Should the update succeed, expected stays empty and the prefix check below stops the
            // test before the program is started.
            connection.executeCommand(UpdateUrlStatement());
        } catch (const EZSQLException& error) {
            expected = eventErrorText(error.what());
        }
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with textStart.
        ASSERT_EQ(expected.rfind(c.textStart, 0), 0u) << expected;

        // Made inside the loop, so each case gets a new process, and an assertion that leaves the
        // test early still ends it through the destructor.
        Program program;
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        const HWND button = button1Of(form);

        for (int press = 0; press < 2; ++press) {   // the same action can be tried again
            SCOPED_TRACE(press);
            // The click opens a modal box, so it is posted; the driver has to stay free to find
            // that box and press its button.
            post(button, BM_CLICK);
            const HWND box = program.waitForWindow("#32770", "tarsilo");
            ASSERT_NE(box, nullptr) << "no error box";
            EXPECT_EQ(boxText(box), expected);
            // The form must own the box: a modal message box disables its owner, which is what the
            // next check relies on.
            EXPECT_EQ(GetWindow(box, GW_OWNER), form);
            EXPECT_FALSE(IsWindowEnabled(form)) << "the window takes input while the box is open";

            const HWND ok = GetDlgItem(box, IDOK);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(textOf(ok), "OK");
            post(ok, BM_CLICK);
            ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); })) << "the box stays open";
            // Focus is polled because the program may still be restoring it when the box's handle
            // is already gone. The second press needs an enabled form.
            EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(form) && program.focusedControl() == button; }))
                << "the focus did not return to the button";
            EXPECT_TRUE(IsWindowVisible(form));
        }

        post(form, WM_CLOSE);
        EXPECT_EQ(program.waitForExit(), 0u);
    }
}

// The server's text with letters outside ASCII reads the same in the box: the connection speaks the
// ANSI code page that MessageBoxA shows.
TEST_F(Win32Shell, ServerMessageOutsideAsciiShowsTheSameLetters)
{
    ASSERT_EQ(GetACP(), 1252u) << "the text assumes the Western ANSI code page";
    const std::wstring message = L"Kolom caf\u00e9 ditolak: a\u00f1o, \u00c5ngstr\u00f6m, 5 \u20ac";
    // The first call, without a buffer, only measures. With an explicit length no terminator is
    // counted, so the string holds just the message bytes.
    const int size = WideCharToMultiByte(CP_ACP, 0, message.data(), static_cast<int>(message.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, message.data(), static_cast<int>(message.size()), ansi.data(), size, nullptr, nullptr);
    // The trigger fires for each row before it is updated, and SQLSTATE 45000 makes the update
    // fail with this text as the server's message.
    admin("create trigger toko_1_3.tolak before update on toko_1_3.setup_perusahaan for each row"
          " signal sqlstate '45000' set message_text = '" + ansi + "'");

    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    post(button1Of(form), BM_CLICK);
    const HWND box = program.waitForWindow("#32770", "tarsilo");
    ASSERT_NE(box, nullptr) << "no error box";
    std::wstring shown;
    // Read through the wide calls rather than boxText, so that the comparison is made on the
    // characters themselves and not on ANSI bytes.
    for (HWND child : childrenOf(box)) {
        const int length = GetWindowTextLengthW(child);
        if (classOf(child) == "Static" && length > 0) {
            shown.resize(static_cast<size_t>(length) + 1);
            // The buffer had one place more for the terminator; this cuts the text to the length
            // actually copied.
            shown.resize(static_cast<size_t>(GetWindowTextW(child, shown.data(), length + 1)));
        }
    }
    EXPECT_TRUE(shown == L"Transaksi gagal : " + message + L".") << boxText(box);   // the box's full stop added
    post(GetDlgItem(box, IDOK), BM_CLICK);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32Shell, ErrorBoxCaptionIsTheTitleFromTheFileName)
{
    admin("alter table toko_1_3.setup_perusahaan drop column urlserver");
    // Declared before the Program so that it is destroyed after it: Windows does not delete an
    // executable that is still running.
    RenamedProgram renamed("SHOP.TOOL.EXE");
    ASSERT_TRUE(renamed.copied()) << renamed.path();
    // A show state of -1 leaves the start-up information at its default; it is passed here only to
    // reach the path argument.
    Program program(-1, renamed.path());
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    post(button1Of(form), BM_CLICK);
    // SHOP.TOOL.EXE is expected to give "Shop": the part before the first dot, with the capitals
    // after the first letter lowered. The form's own caption stays "Tarsilo".
    const HWND box = program.waitForWindow("#32770", "Shop");
    ASSERT_NE(box, nullptr) << "no error box captioned Shop";
    post(GetDlgItem(box, IDOK), BM_CLICK);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

// Any exception counts as no answer, a refused login included. The database name is cleared so
// that a missing toko_1_3 is not taken for a stopped server.
bool serverAnswers()
{
    ConnectionSettings settings = form1Definition().connection;
    settings.database.clear();
    TZConnection connection;
    try {
        connection.applySettings(settings);   // connected: opens at once
        connection.Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Run with the test server stopped: scripts/test-windows runs these last, after stopping it.
TEST(Win32ShellServerStopped, StartShowsApplicationErrorAndNoWindowEver)
{
    // A plain TEST, not the Win32Shell fixture, whose SetUp creates the shop database and so needs
    // a running server.
    ASSERT_FALSE(serverAnswers()) << "a server answers on localhost; these tests need it stopped";
    RenamedProgram renamed("SHOP.TOOL.EXE");
    ASSERT_TRUE(renamed.copied()) << renamed.path();
    const struct {
        std::string path, moduleName;
    } cases[] = {
        {programPath(), "tarsilo.exe"},
        {renamed.path(), "SHOP.TOOL.EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moduleName);
        Program program(-1, c.path);
        ASSERT_TRUE(program.started());
        bool windowSeen = false;
        const HWND box = waitForStartupErrorBox(program, windowSeen);
        ASSERT_NE(box, nullptr) << "no Application Error box";
        EXPECT_FALSE(windowSeen) << "the main window was made";
        // No window of the program exists yet at this point, so the box can have no owner.
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);

        const std::string text = boxText(box);
        const std::string start = "Exception EZSQLException in module " + c.moduleName + " at ";
        ASSERT_EQ(text.rfind(start, 0), 0u) << text;
        // The eight hexadecimal digits after " at " cannot be known beforehand. They are read from
        // the box and put into the expected text, so that everything around them is still compared
        // exactly.
        const std::uintptr_t offset = std::strtoul(text.substr(start.size(), 8).c_str(), nullptr, 16);
        EXPECT_EQ(text, lastResortText("EZSQLException", c.moduleName, offset,
                                       "Transaksi gagal : Can't connect to server on 'localhost' (10061)"));

        // Return on the box's button, as the user closes it.
        const HWND ok = GetDlgItem(box, IDOK);
        ASSERT_NE(ok, nullptr);
        pressReturnToClose(ok);
        // A failed start ends with status 1, whereas closing the form normally gives 0.
        EXPECT_EQ(program.waitForExit(), 1u);
        EXPECT_FALSE(windowSeen);
    }
}

} // namespace
