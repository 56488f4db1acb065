// Libraries planted where the program might look for them, under the names of the client library's
// system dependencies and of authentication methods it lacks: none is ever loaded.
#include "DriverHelpers.h"
#include "ErrorReports.h"
#include "PlantedMarkers.h"
#include "ProcessModules.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A variable of the driver's environment, which the programs it starts inherit; put back after.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        std::vector<wchar_t> previous(32768);
        const DWORD length = GetEnvironmentVariableW(name, previous.data(), static_cast<DWORD>(previous.size()));
        m_had = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        m_previous.assign(previous.data(), length);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(m_name.c_str(), m_had ? m_previous.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    const std::wstring& previous() const { return m_previous; }

private:
    std::wstring m_name, m_previous;
    bool m_had = false;
};

std::wstring variable(const wchar_t* name)
{
    std::vector<wchar_t> value(32768);
    return std::wstring(value.data(), GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
}

std::string shown(const std::vector<std::wstring>& files)
{
    std::string text;
    for (const std::wstring& file : files)
        text += (text.empty() ? "" : ", ") + utf8Of(file);
    return text.empty() ? "none" : text;
}

// The program and its client library copied into a folder of their own, beside markers planted
// under the given names.
class ProgramWithPlantedLibraries {
public:
    explicit ProgramWithPlantedLibraries(const std::vector<std::wstring>& names)
        : m_folder(unusedTempFolder(L"Tarsilo Unduhan \u00f1"), names)
    {
        const std::wstring program = programPathW();
        m_copied = m_folder.planted() && m_folder.add(program, L"tarsilo.exe")
            && m_folder.add(folderOf(program) + L"\\libmariadb.dll", L"libmariadb.dll");
    }

    bool ready() const { return m_copied; }
    std::wstring path() const { return m_folder.folder() + L"\\tarsilo.exe"; }
    const PlantedMarkers& markers() const { return m_folder; }

private:
    PlantedMarkers m_folder;
    bool m_copied = false;
};

// The client library's imports that are no KnownDLLs (objdump -p libmariadb.dll), beside the
// program as a zip unpacked into a downloads folder sits beside whatever else is there. Wine is
// told to prefer a file of those names to its own, as Windows takes any file of a name that is no
// KnownDLL.
class Win32ShellPlantedLibraries : public Win32Shell {
protected:
    const std::vector<std::wstring> m_names{L"crypt32.dll", L"bcrypt.dll", L"secur32.dll"};
    ProgramWithPlantedLibraries m_program{m_names};
};

TEST_F(Win32ShellPlantedLibraries, SystemLibrariesBesideTheProgramAreTakenFromTheSystemFolderAndTheUpdateRuns)
{
    ASSERT_TRUE(m_program.ready());
    const int before = updatesReceived();
    std::vector<std::wstring> modules;
    {
        ScopedVariable overrides(L"WINEDLLOVERRIDES", variable(L"WINEDLLOVERRIDES") + L";crypt32,bcrypt,secur32=n,b");
        Program program(m_program.path(), folderOf(m_program.path()));
        ASSERT_TRUE(program.started()) << GetLastError();
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        std::cout << "markers run: " << shown(m_program.markers().loaded()) << std::endl;
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        modules = modulesOf(program.handle());
        for (const std::wstring& name : m_names) {
            const std::wstring loaded = moduleNamed(modules, name);
            std::cout << "module " << utf8Of(name) << ": " << (loaded.empty() ? "not loaded" : utf8Of(loaded))
                      << std::endl;
            EXPECT_TRUE(inSystemFolder(loaded)) << utf8Of(name) << " from " << utf8Of(loaded);
        }
        const HWND button = button1Of(form);
        post(button, BM_CLICK);
        EXPECT_TRUE(updatesReach(before + 1, button));
        EXPECT_EQ(rowsWithTheUrl(), 2);
        post(form, WM_CLOSE);
        EXPECT_EQ(program.waitForExit(), 0u);
    }
    EXPECT_EQ(m_program.markers().loaded(), std::vector<std::wstring>()) << shown(m_program.markers().loaded());
}

// Against the MySQL 8.0 login stand-in, whose accounts of these names (scripts/test-windows) are
// switched to a method the client library lacks: dialog and mysql_clear_password, which upstream
// builds as plugin DLLs, and a made-up one. A file of the method's name lies beside the program, in
// the working folder and in a folder on PATH. The library's own error is shown, exit status 1.
TEST(Win32ShellUnknownMethod, TheStartupBoxShowsTheLibrarysErrorAndNoFileOfTheMethodsNameIsLoaded)
{
    const struct {
        const wchar_t* user;
        std::string method;
    } cases[] = {
        {L"dialog_user", "dialog"},
        {L"clear_password_user", "mysql_clear_password"},
        {L"made_up_user", "tarsilo_made_up_method"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const std::vector<std::wstring> file{wideOf(c.method) + L".dll"};
        ProgramWithPlantedLibraries program(file);
        PlantedMarkers working(unusedTempFolder(L"tarsilo-working"), file);
        PlantedMarkers onPath(unusedTempFolder(L"tarsilo-path"), file);
        ASSERT_TRUE(program.ready() && working.planted() && onPath.planted());
        {
            ScopedVariable user(L"TARSILO_DB_USER", c.user);
            ScopedVariable path(L"PATH", onPath.folder() + L";" + variable(L"PATH"));
            Program started(program.path(), working.folder());
            ASSERT_TRUE(started.started()) << GetLastError();
            bool windowSeen = false;
            const HWND box = waitForStartupErrorBox(started, windowSeen);
            ASSERT_NE(box, nullptr) << "no Application Error box; exit status " << started.waitForExit();
            const std::string text = boxText(box);
            std::cout << c.method << ": box: " << text << std::endl;
            const std::string start = "Exception EZSQLException in module tarsilo.exe at ";
            ASSERT_EQ(text.rfind(start, 0), 0u) << text;
            const std::uintptr_t offset = std::strtoul(text.substr(start.size(), 8).c_str(), nullptr, 16);
            EXPECT_EQ(text, lastResortText("EZSQLException", "tarsilo.exe", offset,
                                           "Transaksi gagal : Plugin " + c.method
                                               + " could not be loaded: only the built-in plugins are allowed"));
            post(GetDlgItem(box, IDOK), BM_CLICK);
            EXPECT_EQ(started.waitForExit(), 1u);
            EXPECT_FALSE(windowSeen) << "the main window was made";
        }
        const PlantedMarkers* folders[] = {&program.markers(), &working, &onPath};
        for (const PlantedMarkers* planted : folders) {
            std::cout << c.method << ": markers run in " << utf8Of(planted->folder()) << ": "
                      << shown(planted->loaded()) << std::endl;
            EXPECT_EQ(planted->loaded(), std::vector<std::wstring>());
        }
    }
}

} // namespace
