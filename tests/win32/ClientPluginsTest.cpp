#include "Platform.h"
#include "PlantedMarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace {

struct Mysql;
struct ClientPlugin;
constexpr int authenticationPlugin = 2;   // MYSQL_CLIENT_AUTHENTICATION_PLUGIN

// The bundled client library beside this test, loaded as the program loads it; the plugin calls
// are Connector/C's own.
class WindowsClientPlugins : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::restrictLibrarySearch();
        m_library = platform::loadLibrary("libmariadb.dll");
        ASSERT_NE(m_library, nullptr);
        bind("mysql_init", m_init);
        bind("mysql_client_find_plugin", m_findPlugin);
        bind("mysql_error", m_error);
        bind("mysql_close", m_close);
        m_mysql = m_init(nullptr);
        ASSERT_NE(m_mysql, nullptr);
    }
    void TearDown() override
    {
        if (m_mysql)
            m_close(m_mysql);
    }

    template <typename Function>
    void bind(const char* name, Function*& function)
    {
        function = reinterpret_cast<Function*>(platform::findSymbol(m_library, name));
        ASSERT_NE(function, nullptr) << name;
    }

    void* m_library = nullptr;
    Mysql* (CLIENT_CALL* m_init)(Mysql*) = nullptr;
    ClientPlugin* (CLIENT_CALL* m_findPlugin)(Mysql*, const char* name, int type) = nullptr;
    const char* (CLIENT_CALL* m_error)(Mysql*) = nullptr;
    void (CLIENT_CALL* m_close)(Mysql*) = nullptr;
    Mysql* m_mysql = nullptr;
};

TEST_F(WindowsClientPlugins, EveryMethodOfTheShopsServersIsBuiltIn)
{
    for (const char* method : {"mysql_native_password", "mysql_old_password", "client_ed25519", "sha256_password",
                               "caching_sha2_password", "auth_gssapi_client"}) {
        EXPECT_NE(m_findPlugin(m_mysql, method, authenticationPlugin), nullptr) << method << ": " << m_error(m_mysql);
    }
}

std::wstring ownFolder()
{
    wchar_t path[MAX_PATH * 4];
    const std::wstring full(path, GetModuleFileNameW(nullptr, path, MAX_PATH * 4));
    return full.substr(0, full.find_last_of(L'\\'));
}

// A method a server may name that the library lacks is refused, and no file of its name is
// loaded, wherever one lies: beside the program, in the working folder, along PATH.
TEST_F(WindowsClientPlugins, AnyOtherMethodIsRefusedWithoutLoadingAFile)
{
    const std::vector<std::string> methods = {"dialog", "mysql_clear_password", "tarsilo_unknown_method"};
    std::vector<std::wstring> files;
    for (const std::string& method : methods)
        files.push_back(std::wstring(method.begin(), method.end()) + L".dll");
    PlantedMarkers program(ownFolder(), files);
    PlantedMarkers working(unusedTempFolder(L"tarsilo-working"), files);
    PlantedMarkers path(unusedTempFolder(L"tarsilo-path"), files);
    ASSERT_TRUE(program.planted() && working.planted() && path.planted())
        << "a file of a method's name is already beside the test (a run that was killed?)";
    wchar_t previousFolder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    ASSERT_TRUE(SetCurrentDirectoryW(working.folder().c_str()));
    std::vector<wchar_t> previousPath(32768);
    previousPath.resize(GetEnvironmentVariableW(L"PATH", previousPath.data(), static_cast<DWORD>(previousPath.size())));
    const std::wstring previous(previousPath.begin(), previousPath.end());
    SetEnvironmentVariableW(L"PATH", (path.folder() + L";" + previous).c_str());

    for (const std::string& method : methods) {
        EXPECT_EQ(m_findPlugin(m_mysql, method.c_str(), authenticationPlugin), nullptr) << method;
        EXPECT_EQ(std::string(m_error(m_mysql)), "Plugin " + method + " could not be loaded: only the built-in plugins are allowed");
    }
    SetEnvironmentVariableW(L"PATH", previous.c_str());
    SetCurrentDirectoryW(previousFolder);
    for (const PlantedMarkers* planted : {&program, &working, &path}) {
        for (const std::wstring& file : planted->loaded())
            ADD_FAILURE() << "loaded: " << std::string(file.begin(), file.end());
    }
}

} // namespace
