#include "Platform.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <windows.h>

namespace {

using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);

// Windows 8 on, and Windows 7 with its loader update; looked up so that Windows 7 SP1 without it starts.
SetDefaultDllDirectoriesCall setDefaultDllDirectories()
{
    return reinterpret_cast<SetDefaultDllDirectoriesCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
}

// The LOAD_LIBRARY_SEARCH_* flags came with that call: without it LoadLibraryExW refuses them. A
// library named by its full path is that file; the flags say where its own dependencies come from.
DWORD& loadFlags()
{
    static DWORD flags = setDefaultDllDirectories() ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_WITH_ALTERED_SEARCH_PATH;
    return flags;
}

// Without the call, LOAD_WITH_ALTERED_SEARCH_PATH looks for a library's dependencies in its own
// folder (the program's) before the system folder: the system ones are loaded from the system
// folder by full path beforehand, and the loader takes a module already loaded under a name for
// that name.
bool systemImportsFirst()
{
    return loadFlags() == LOAD_WITH_ALTERED_SEARCH_PATH;
}

std::wstring wide(const std::string& text)
{
    std::wstring converted(text.size(), L'\0');
    converted.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         converted.data(), static_cast<int>(converted.size())));
    return converted;
}

std::wstring folderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring executableFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return folderOf(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring systemFolder()
{
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// Both ways' flags want a fully qualified path: given a relative one, their search is undefined.
std::wstring fullPathOf(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
}

// The names of the libraries a library file imports, read from its import table (mapped as an
// image, nothing of it run); none for a file that is no library of this processor.
std::vector<std::wstring> importedLibraries(const std::wstring& path)
{
    std::vector<std::wstring> names;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return names;
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, nullptr);
    CloseHandle(file);
    if (!mapping)
        return names;
    const auto* base = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    CloseHandle(mapping);
    if (!base)
        return names;
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_OPTIONAL_HEADER& optional = headers->OptionalHeader;
    if (headers->Signature == IMAGE_NT_SIGNATURE && optional.Magic == IMAGE_NT_OPTIONAL_HDR_MAGIC
        && optional.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_IMPORT) {
        const DWORD imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        const DWORD end = optional.SizeOfImage - sizeof(IMAGE_IMPORT_DESCRIPTOR);
        for (DWORD at = imports; imports != 0 && at <= end; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + at);
            if (entry->Name == 0 || entry->Name >= optional.SizeOfImage)
                break;
            const char* name = reinterpret_cast<const char*>(base + entry->Name);
            names.push_back(wide(std::string(name, strnlen(name, optional.SizeOfImage - entry->Name))));
        }
    }
    UnmapViewOfFile(base);
    return names;
}

HMODULE loadFrom(const std::wstring& path)
{
    std::vector<HMODULE> systemImports;
    const std::wstring system = systemFolder();
    if (systemImportsFirst() && !system.empty()) {
        for (const std::wstring& name : importedLibraries(path)) {
            const std::wstring systemCopy = system + L'\\' + name;
            if (GetFileAttributesW(systemCopy.c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;   // not a system library: found as the search finds it
            if (HMODULE imported = LoadLibraryExW(systemCopy.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
                systemImports.push_back(imported);
        }
    }
    const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, loadFlags());
    for (HMODULE imported : systemImports)
        FreeLibrary(imported);   // the library holds its own references to them
    return library;
}

// The value of an environment variable (ASCII name) as the system holds it, in wide characters: the
// C run-time's getenv gives the ANSI code page's best fit, another letter where that page lacks one.
std::wstring wideEnvironmentValue(const char* name, bool* present)
{
    const std::wstring wideName(name, name + std::strlen(name));
    std::vector<wchar_t> buffer(64);
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    while (length >= buffer.size()) {
        SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
        buffer.resize(length + 1);
        length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    const bool found = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    if (present)
        *present = found;
    std::wstring value(buffer.data(), found ? length : 0);
    SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
    return value;
}

// The text in the code page; empty where the page cannot hold it whole (lossy) or refuses the flags.
std::string inCodePage(UINT codePage, DWORD flags, const std::wstring& text, BOOL* lossy = nullptr)
{
    const int wideLength = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, flags, text.data(), wideLength, nullptr, 0, nullptr, lossy);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, flags, text.data(), wideLength, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The bytes the server compares: the ANSI code page's, as the connection's character set is; a text
// that page cannot hold can only have been set in UTF-8. Code pages that take no flags (UTF-8
// itself among them) refuse the first call.
std::string connectionBytesOf(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    BOOL lossy = FALSE;
    std::string bytes = inCodePage(CP_ACP, WC_NO_BEST_FIT_CHARS, text, &lossy);
    if (!bytes.empty() && !lossy)
        return bytes;
    SecureZeroMemory(bytes.data(), bytes.size());
    return inCodePage(CP_UTF8, 0, text);
}

} // namespace

namespace platform {

LibrarySearch restrictLibrarySearch(bool allowDefaultDirectories)
{
    const SetDefaultDllDirectoriesCall restrict = allowDefaultDirectories ? setDefaultDllDirectories() : nullptr;
    if (restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        loadFlags() = LOAD_LIBRARY_SEARCH_SYSTEM32;
        return LibrarySearch::DefaultDirectories;
    }
    SetDllDirectoryW(L"");   // takes out the working folder only
    loadFlags() = LOAD_WITH_ALTERED_SEARCH_PATH;
    return LibrarySearch::FullPathsOnly;
}

void* loadLibrary(const std::string& fileName)
{
    const std::wstring name = wide(fileName);
    // Counted like a load, so that unloading it later leaves its other users their reference.
    HMODULE loaded = nullptr;
    if (GetModuleHandleExW(0, name.c_str(), &loaded))
        return loaded;
    if (name.find_first_of(L"\\/") != std::wstring::npos)
        return loadFrom(fullPathOf(name));
    for (const std::wstring& folder : {executableFolder(), systemFolder()}) {
        if (folder.empty())
            continue;
        if (HMODULE library = loadFrom(folder + L'\\' + name))
            return library;
    }
    return nullptr;
}

void* findSymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}

static std::string moduleFullPath(HMODULE module)
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string executablePath()
{
    return moduleFullPath(nullptr);
}

std::string oemToAnsi(const std::string& text)
{
    if (text.empty())
        return text;
    std::string converted = text;
    OemToCharBuffA(text.data(), converted.data(), static_cast<DWORD>(text.size()));
    return converted;
}

std::string lowerCaseByLocale(const std::string& text)
{
    std::string lower = text;
    if (!lower.empty())
        CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

std::string fileNameOf(const std::string& path)
{
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

int startupShowState()
{
    STARTUPINFOA info{};
    info.cb = sizeof info;
    GetStartupInfoA(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

static HMODULE moduleHolding(const void* codeAddress)
{
    HMODULE module = nullptr;
    if (!codeAddress)   // a null name would give the executable itself
        return nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, static_cast<LPCSTR>(codeAddress), &module))
        return nullptr;
    return module;
}

std::uintptr_t moduleOffset(const void* codeAddress)
{
    const HMODULE module = moduleHolding(codeAddress);
    if (!module)
        return 0;
    return reinterpret_cast<std::uintptr_t>(codeAddress) - reinterpret_cast<std::uintptr_t>(module);
}

std::string moduleFileName(const void* codeAddress)
{
    const HMODULE module = moduleHolding(codeAddress);
    return fileNameOf(module ? moduleFullPath(module) : executablePath());
}

std::string environmentValue(const char* name, bool* present)
{
    std::wstring value = wideEnvironmentValue(name, present);
    const std::string bytes = connectionBytesOf(value);
    SecureZeroMemory(value.data(), value.size() * sizeof(wchar_t));
    return bytes;
}

SecretForms takeEnvironmentSecret(const char* name, bool* present)
{
    bool found = false;
    std::wstring value = wideEnvironmentValue(name, &found);
    if (present)
        *present = found;
    if (!found)
        return {};
    SecretForms secret;
    secret.bytes = connectionBytesOf(value);
    if (std::string utf8 = inCodePage(CP_UTF8, 0, value); utf8 != secret.bytes)
        secret.otherForm = std::move(utf8);
    SecureZeroMemory(value.data(), value.size() * sizeof(wchar_t));

    // The C run-time keeps a copy of its own, which _putenv frees (wiped first); the system's block
    // is what a child process gets.
    if (char* copy = std::getenv(name))
        SecureZeroMemory(copy, std::strlen(copy));
    _putenv((std::string(name) + "=").c_str());
    SetEnvironmentVariableW(std::wstring(name, name + std::strlen(name)).c_str(), nullptr);
    return secret;
}

} // namespace platform
