// tarsilo.exe logging in to MySQL 8.0 with each login method the client library carries, against
// the stand-in of MySQL 8.0's login (tests/mysql8) that scripts/test-windows starts on
// 127.0.0.1:3306 in the MariaDB server's place. The stand-in records every command it gets
// ($TARSILO_MYSQL8_RECORD); root, a native account without a password, is the driver's own.
#include "DriverHelpers.h"
#include "ErrorReports.h"
#include "StatementText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Mysql8Login {
    const char* name;
    const char* user;
    const char* password;
    bool cacheWarm;       // the server's caching_sha2_password cache holds the account since a login before
    bool rightPassword;
    const char* login;    // how the stand-in records the login
    bool fullPath;        // caching_sha2_password's RSA step, which the library does with BCryptEncrypt's OAEP
};

const Mysql8Login logins[] = {
    {"caching_sha2_password_cache_warm", "sha2_user", "Sha2-Secret", true, true,
     "caching_sha2_password fast path (cached): accepted", false},
    {"caching_sha2_password_cache_empty", "sha2_user", "Sha2-Secret", false, true,
     "caching_sha2_password full path (RSA): accepted", true},
    {"caching_sha2_password_wrong_password_cache_empty", "sha2_user", "Wrong-Secret", false, false,
     "caching_sha2_password full path (RSA): denied", true},
    // A password that fails the fast check goes the full way, as in MySQL.
    {"caching_sha2_password_wrong_password_cache_warm", "sha2_user", "Wrong-Secret", true, false,
     "caching_sha2_password full path (RSA): denied", true},
    {"sha256_password", "sha256_user", "Sha256-Secret", false, true, "sha256_password RSA: accepted", false},
    {"sha256_password_wrong_password", "sha256_user", "Wrong-Secret", false, false, "sha256_password RSA: denied",
     false},
    {"mysql_native_password", "native_user", "Native-Secret", false, true, "mysql_native_password scramble: accepted",
     false},
    {"mysql_native_password_wrong_password", "native_user", "Wrong-Secret", false, false,
     "mysql_native_password scramble: denied", false},
};

// The password the stand-in holds for an account (the right one of its cases).
std::string rightPasswordOf(const std::string& user)
{
    for (const Mysql8Login& login : logins) {
        if (login.user == user && login.rightPassword)
            return login.password;
    }
    return {};
}

struct RecordLine {
    std::string connection, user, command, argument;
};

std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string recordPath()
{
    const char* path = std::getenv("TARSILO_MYSQL8_RECORD");
    return path ? path : "";
}

std::vector<RecordLine> recordLines()
{
    std::vector<RecordLine> lines;
    std::ifstream record(windowsPath(recordPath()), std::ios::binary);
    for (std::string line; std::getline(record, line);) {
        std::istringstream fields(line);
        RecordLine parsed;
        std::getline(fields, parsed.connection, '\t');
        std::getline(fields, parsed.user, '\t');
        std::getline(fields, parsed.command, '\t');
        std::getline(fields, parsed.argument);
        parsed.argument = unescaped(parsed.argument);
        lines.push_back(parsed);
    }
    return lines;
}

// What the record holds of one command for the user, from line `from` on.
std::vector<std::string> recorded(const std::string& user, const std::string& command, std::size_t from)
{
    std::vector<std::string> found;
    const std::vector<RecordLine> lines = recordLines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].user == user && lines[i].command == command)
            found.push_back(lines[i].argument);
    }
    return found;
}

// The status of BCryptEncrypt with BCRYPT_PAD_OAEP here: the probe's exit status, 0 when it works.
DWORD oaepProbeStatus()
{
    static const DWORD status = [] {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION probe{};
        std::string commandLine = "\"" + windowsPath(OAEP_PROBE_PATH) + "\"";
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &startup, &probe))
            return DWORD{0xFFFFFFFF};
        WaitForSingleObject(probe.hProcess, static_cast<DWORD>(std::chrono::milliseconds(patience).count()));
        DWORD exitStatus = STILL_ACTIVE;
        GetExitCodeProcess(probe.hProcess, &exitStatus);
        if (exitStatus == STILL_ACTIVE)
            TerminateProcess(probe.hProcess, 99);
        CloseHandle(probe.hThread);
        CloseHandle(probe.hProcess);
        return exitStatus;
    }();
    return status;
}

std::string hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// A login to the stand-in from the Unix side (Debian's mariadb client), as any earlier login of the
// account since the server's start fills its cache. Wine starts a Unix program by its path but gives
// no handle to wait for: the exit status is complete once its file has its final name.
int loginFromUnix(const std::string& user, const std::string& password)
{
    const std::string answer = recordPath() + ".login-" + std::to_string(GetCurrentProcessId());
    const std::string windowsAnswer = windowsPath(answer);
    DeleteFileA(windowsAnswer.c_str());
    std::string commandLine = "sh -c \"/usr/bin/mariadb --no-defaults --skip-ssl -h127.0.0.1 -P3306 -u" + user
        + " -p" + password + " -e 'select @@version_comment limit 1' >/dev/null 2>&1; echo $? >'" + answer
        + ".part'; mv '" + answer + ".part' '" + answer + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION shell{};
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &shell))
        return -1;
    if (shell.hProcess)
        CloseHandle(shell.hProcess);
    if (shell.hThread)
        CloseHandle(shell.hThread);
    if (!waitUntil([&] { return GetFileAttributesA(windowsAnswer.c_str()) != INVALID_FILE_ATTRIBUTES; }))
        return -1;
    int status = -1;
    {
        std::ifstream file(windowsAnswer);
        file >> status;
    }
    DeleteFileA(windowsAnswer.c_str());
    return status;
}

class Win32ShellMysql8 : public ::testing::TestWithParam<Mysql8Login> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(recordPath().empty()) << "run the tests through scripts/test-windows";
        // Each case starts as after a server restart (MySQL's FLUSH PRIVILEGES empties the cache),
        // with no row holding the URL.
        admin("flush privileges");
        admin("update toko_1_3.setup_perusahaan set urlserver='http://old'");
    }


    // Started with the account in its environment, as the read-me's command lines do; the driver's
    // own connections keep the program's account (root) once it has started.
    static std::unique_ptr<Program> startAs(const Mysql8Login& login)
    {
        SetEnvironmentVariableA("TARSILO_DB_USER", login.user);
        SetEnvironmentVariableA("TARSILO_DB_PASSWORD", login.password);
        auto program = std::make_unique<Program>();
        SetEnvironmentVariableA("TARSILO_DB_USER", nullptr);
        SetEnvironmentVariableA("TARSILO_DB_PASSWORD", nullptr);
        return program;
    }

    static HWND button1Of(HWND form)
    {
        for (HWND child : childrenOf(form)) {
            if (classOf(child) == "Button")
                return child;
        }
        return nullptr;
    }
};

TEST_P(Win32ShellMysql8, LogsInAndOnePressUpdatesEveryRowOrTheStartShowsTheRefusal)
{
    const Mysql8Login& login = GetParam();
    if (login.fullPath) {
        const DWORD status = oaepProbeStatus();
        if (status != 0) {
            GTEST_SKIP() << "not modelled: " << login.name << " takes caching_sha2_password's RSA step, and "
                         << "BCryptEncrypt with BCRYPT_PAD_OAEP returns status " << hex(status) << " here "
                         << "(win32_bcrypt_oaep_probe)";
        }
    }
    if (login.cacheWarm) {
        ASSERT_EQ(loginFromUnix(login.user, rightPasswordOf(login.user)), 0) << "the login that fills the cache failed";
    }
    const std::size_t from = recordLines().size();

    const std::unique_ptr<Program> program = startAs(login);
    ASSERT_TRUE(program->started());
    if (login.rightPassword) {
        const HWND form = program->waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program->waitForExit();
        EXPECT_EQ(recorded(login.user, "Connect", from), std::vector<std::string>{login.login});
        const HWND button = button1Of(form);
        ASSERT_NE(button, nullptr);
        post(button, BM_CLICK);
        ASSERT_TRUE(waitUntil([&] { return !recorded(login.user, "Query", from).empty(); })) << "no statement came";
        ASSERT_TRUE(postedBeforeHandled(button));
        EXPECT_EQ(recorded(login.user, "Query", from),
                  std::vector<std::string>{parseStatementText(UpdateUrlStatement()).statement});
        EXPECT_EQ(rowsWithTheUrl(), 2);
        post(form, WM_CLOSE);
        EXPECT_EQ(program->waitForExit(), 0u);
        return;
    }
    bool windowSeen = false;
    const HWND box = waitForStartupErrorBox(*program, windowSeen);
    ASSERT_NE(box, nullptr) << "no Application Error box, exit status " << program->waitForExit();
    EXPECT_FALSE(windowSeen) << "the main window was made";
    const std::string text = boxText(box);
    const std::string start = "Exception EZSQLException in module tarsilo.exe at ";
    ASSERT_EQ(text.rfind(start, 0), 0u) << text;
    const std::uintptr_t offset = std::strtoul(text.substr(start.size(), 8).c_str(), nullptr, 16);
    EXPECT_EQ(text, lastResortText("EZSQLException", "tarsilo.exe", offset,
                                   std::string("Transaksi gagal : Access denied for user '") + login.user
                                       + "'@'localhost' (using password: YES)"));
    const HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, nullptr);
    pressReturnToClose(ok);
    EXPECT_EQ(program->waitForExit(), 1u);
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(recorded(login.user, "Connect", from), std::vector<std::string>{login.login});
    EXPECT_TRUE(recorded(login.user, "Query", from).empty());
}

INSTANTIATE_TEST_SUITE_P(Mysql8Logins, Win32ShellMysql8, ::testing::ValuesIn(logins),
                         [](const ::testing::TestParamInfo<Mysql8Login>& row) { return std::string(row.param.name); });

} // namespace
