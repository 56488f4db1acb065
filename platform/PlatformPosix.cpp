#include "Platform.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>
#include <vector>

namespace {

bool isAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// UTF-8 text in the Western code page 1252, as a client of the server's latin1 sends it; nothing
// for ASCII (the same bytes), for bytes that are no UTF-8, or for letters that page lacks.
std::optional<std::string> westernFormOf(const std::string& utf8)
{
    if (isAscii(utf8))
        return std::nullopt;
    const iconv_t converter = iconv_open("CP1252", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string western(utf8.size(), '\0');   // never longer than its UTF-8
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* out = western.data();
    size_t outLeft = western.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    western.resize(western.size() - outLeft);
    if (converted)
        return western;
    explicit_bzero(western.data(), western.size());
    return std::nullopt;
}

} // namespace

namespace platform {

// Opened the ordinary way, the library resolves each of its references (libcrypto's thousands) in
// the whole program's scope first, past every library Qt brought in: about 9 M instructions at start.
// That cost is taken. Looking in its own dependencies first (RTLD_DEEPBIND) binds them past an
// allocator or tracer preloaded into the program and is refused by AddressSanitizer; in a namespace
// of its own (dlmopen) its C library reuses thread-specific-data keys Qt already holds, and libcrypto
// crashes. Opened this way, the sanitizer build loads it as the shipped one does.
void* loadLibrary(const std::string& fileName)
{
    if (void* loaded = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD))
        return loaded;
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

void unloadLibrary(void* library)
{
    dlclose(library);
}

std::string executablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

std::string oemToAnsi(const std::string& text)
{
    return text;
}

std::string lowerCaseByLocale(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int startupShowState()
{
    return 10;
}

std::uintptr_t moduleOffset(const void* codeAddress)
{
    Dl_info info{};
    if (dladdr(codeAddress, &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<std::uintptr_t>(codeAddress) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

std::string moduleFileName(const void* codeAddress)
{
    Dl_info info{};
    if (dladdr(codeAddress, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
        return fileNameOf(executablePath());
    return fileNameOf(info.dli_fname);
}

std::string environmentValue(const char* name, bool* present)
{
    const char* value = std::getenv(name);
    if (present)
        *present = value != nullptr;
    return value ? value : "";
}

SecretForms takeEnvironmentSecret(const char* name, bool* present)
{
    const size_t nameLength = std::strlen(name);
    std::vector<char*> entries;   // "NAME=value", as getenv finds the first
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, name, nameLength) == 0 && (*entry)[nameLength] == '=')
            entries.push_back(*entry);
    }
    if (present)
        *present = !entries.empty();
    if (entries.empty())
        return {};
    SecretForms secret;
    secret.bytes = entries.front() + nameLength + 1;
    secret.otherForm = westernFormOf(secret.bytes);
    unsetenv(name);
    // unsetenv drops only the pointers: the bytes stay where exec put them, which
    // /proc/<pid>/environ and a core dump show.
    for (char* entry : entries)
        explicit_bzero(entry, std::strlen(entry));
    return secret;
}

} // namespace platform
