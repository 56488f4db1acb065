#include "Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <windows.h>

namespace {

TEST(PlatformWindows, LoadLibraryReusesALoadedModuleAndFailsForAMissingOne)
{
    void* kernel = platform::loadLibrary("kernel32.dll");
    ASSERT_EQ(kernel, GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(platform::findSymbol(kernel, "GetTickCount"),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(platform::findSymbol(kernel, "tarsilo_no_such_function"), nullptr);
    EXPECT_EQ(platform::loadLibrary("tarsilo-absent-client.dll"), nullptr);
}

TEST(PlatformWindows, ExecutablePathIsTheFullWindowsPath)
{
    const std::string path = platform::executablePath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), ":\\") << path;
    EXPECT_EQ(platform::fileNameOf(path), "win32_platform_test.exe");
}

TEST(PlatformWindows, FileNameIsThePartAfterTheLastSeparator)
{
    const struct { const char* path; const char* name; } cases[] = {
        {"C:\\Program Files\\Sarvelo\\UPDATER.V2.EXE", "UPDATER.V2.EXE"},
        {"C:/tools/shop.tool.exe", "shop.tool.exe"},
        {"C:\\a/b\\updater.exe", "updater.exe"},
        {"C:\\a\\b/updater.exe", "updater.exe"},
        {"updater.exe", "updater.exe"},
        {"C:\\folder\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::fileNameOf(c.path), c.name) << c.path;
}

TEST(PlatformWindows, TextConversionsFollowTheSystemCodePages)
{
    if (GetOEMCP() != 437 || GetACP() != 1252)
        GTEST_SKIP() << "expectations are for OEM 437 and ANSI 1252";
    // OEM 0x8E and 0x84 are A and a with diaeresis; ANSI has them at 0xC4 and 0xE4.
    EXPECT_EQ(platform::oemToAnsi("C:\\TOKO\\\x8E\x84.EXE"), "C:\\TOKO\\\xC4\xE4.EXE");
    EXPECT_EQ(platform::oemToAnsi(""), "");
    EXPECT_EQ(platform::lowerCaseByLocale("UPDATER.V2.EXE"), "updater.v2.exe");
    EXPECT_EQ(platform::lowerCaseByLocale("\xC4\xD6\xDC-01"), "\xE4\xF6\xFC-01");
    EXPECT_EQ(platform::lowerCaseByLocale(std::string("A\0B", 3)), std::string("a\0b", 3));
}

// Starts the probe beside this test with the given start-up information; returns its exit code.
DWORD showStateOfChild(DWORD flags, WORD showWindow)
{
    std::string probe = platform::executablePath();
    probe.replace(probe.size() - platform::fileNameOf(probe).size(), std::string::npos, "win32_show_state_probe.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = flags;
    startup.wShowWindow = showWindow;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + probe + "\"";
    if (!CreateProcessA(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

TEST(PlatformWindows, StartupShowStateIsThePassedOneOrTheNormalDefault)
{
    EXPECT_EQ(showStateOfChild(0, SW_SHOWMAXIMIZED), 10u) << "ignored without STARTF_USESHOWWINDOW";
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED), 3u);
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE), 7u);
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_HIDE), 0u);
}

TEST(PlatformWindows, ModuleOffsetAndNameLocateCode)
{
    const void* own = reinterpret_cast<const void*>(&showStateOfChild);
    EXPECT_EQ(platform::moduleFileName(own), "win32_platform_test.exe");
    EXPECT_EQ(platform::moduleOffset(own),
              reinterpret_cast<std::uintptr_t>(own) - reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)));

    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const void* tick = reinterpret_cast<const void*>(GetProcAddress(kernel, "GetTickCount"));
    EXPECT_EQ(platform::lowerCaseByLocale(platform::moduleFileName(tick)), "kernel32.dll");
    EXPECT_EQ(platform::moduleOffset(tick),
              reinterpret_cast<std::uintptr_t>(tick) - reinterpret_cast<std::uintptr_t>(kernel));

    EXPECT_EQ(platform::moduleOffset(nullptr), 0u);
    EXPECT_EQ(platform::moduleFileName(nullptr), "win32_platform_test.exe") << "unknown code: the executable";
}

TEST(PlatformWindows, EnvironmentValueTellsAbsentFromSet)
{
    ASSERT_EQ(_putenv_s("TARSILO_PLATFORM_PROBE", "root"), 0);
    bool present = false;
    EXPECT_EQ(platform::environmentValue("TARSILO_PLATFORM_PROBE", &present), "root");
    EXPECT_TRUE(present);
    ASSERT_EQ(_putenv_s("TARSILO_PLATFORM_PROBE", ""), 0);   // removes it on Windows
    EXPECT_EQ(platform::environmentValue("TARSILO_PLATFORM_PROBE", &present), "");
    EXPECT_FALSE(present);
}

} // namespace
