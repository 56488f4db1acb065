#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The calling convention of the MySQL client library's functions: __stdcall on Windows, which
// matters on 32-bit x86 (elsewhere the compilers ignore it).
#ifdef _WIN32
#define CLIENT_CALL __stdcall
#else
#define CLIENT_CALL
#endif

// Everything that differs between Windows and the other systems lives behind these functions.
namespace platform {

// Loads a shared library by file name, reusing one already loaded under that name; nullptr when it
// cannot. On Windows a bare name is looked for in the program's own folder, then in the system
// folder, never in the working folder or along PATH; a path is that file alone. Its system
// dependencies come from the system folder (see restrictLibrarySearch).
// Each library it gives holds a reference, which unloadLibrary gives back.
void* loadLibrary(const std::string& fileName);
void* findSymbol(void* library, const char* name);
void unloadLibrary(void* library);

std::string executablePath();
std::string oemToAnsi(const std::string& text);
std::string lowerCaseByLocale(const std::string& text);
std::string fileNameOf(const std::string& path);

// The show state the process was started with (SW_* values); 10, the normal default, when none.
int startupShowState();

std::uintptr_t moduleOffset(const void* codeAddress);
std::string moduleFileName(const void* codeAddress);

// A setting as the server is to get it: on Windows read as wide characters and given in the ANSI
// code page (the connection's character set), or in UTF-8 where that page lacks one of its letters;
// elsewhere the bytes as given.
std::string environmentValue(const char* name, bool* present = nullptr);

// A secret in the bytes the server hashed when its account was made, which depend on the character
// set of the tool that made it: `bytes` as environmentValue gives them, `otherForm` as a client of
// the other character set sends them, where the two differ (only with letters outside ASCII). On
// Windows the other of the ANSI code page and UTF-8; elsewhere, given UTF-8, the Western code page
// 1252 (the server's latin1).
struct SecretForms {
    std::string bytes;
    std::optional<std::string> otherForm;
};
// Reads a secret and removes it from the process's environment, its bytes wiped, so that no child
// process and no dump of the environment block carries it. Removing a variable races with any other
// thread reading the environment: called before any thread starts.
SecretForms takeEnvironmentSecret(const char* name, bool* present = nullptr);

#ifdef _WIN32
// How the process looks for libraries once restrictLibrarySearch has run.
enum class LibrarySearch {
    DefaultDirectories,   // SetDefaultDllDirectories: a bare name is looked for in the system folder alone
    FullPathsOnly,        // without it (Windows 7 SP1 lacking its loader update): SetDllDirectoryW(L"")
};

// Called first at start-up. Where the system has SetDefaultDllDirectories, every later load by bare
// name looks in the system folder alone, and the libraries loadLibrary takes by full path get their
// dependencies from there too. Without it, SetDllDirectoryW(L"") takes out the working folder only:
// a bare name is still looked for in the program's folder, the system folders and along PATH. There
// loadLibrary loads a library's system dependencies by their full system-folder paths before it.
// allowDefaultDirectories false takes the older way even where the system has the newer one.
LibrarySearch restrictLibrarySearch(bool allowDefaultDirectories = true);
#endif

} // namespace platform
