/*
 * The first call to instance tries the listed file names in order and keeps the first library that
 * loads and exports all the functions needed. The resulting table of pointers serves the whole
 * process, and its library is never unloaded because the pointers lead into it. If none fits, the
 * call throws with the names tried and leaves nothing bound, so a later call searches again.
 */
#include "ClientLibrary.h"

#include "BuildConfig.h"
#include "Platform.h"

#include <memory>
#include <stdexcept>

namespace {

// A local static is built on first use, so the list is ready even for a caller that runs during
// static initialisation.
std::vector<std::string>& libraryNames()
{
    static std::vector<std::string> names(std::begin(buildconfig::clientLibraryNames),
                                          std::end(buildconfig::clientLibraryNames));
    return names;
}

std::unique_ptr<ClientLibrary>& boundLibrary()
{
    static std::unique_ptr<ClientLibrary> library;
    return library;
}

// The signature is deduced from the member passed in; only the symbol's presence is checked, not
// its type.
template <typename Function>
bool resolve(void* library, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(platform::findSymbol(library, name));
    return function != nullptr;
}

} // namespace

bool ClientLibrary::bind(void* library)
{
    // Stops at the first missing symbol, which leaves the object partly filled; instance then
    // discards it.
    return resolve(library, "mysql_init", mysql_init)
        && resolve(library, "mysql_options", mysql_options)
        && resolve(library, "mysql_real_connect", mysql_real_connect)
        && resolve(library, "mysql_query", mysql_query)
        && resolve(library, "mysql_store_result", mysql_store_result)
        && resolve(library, "mysql_free_result", mysql_free_result)
        && resolve(library, "mysql_num_rows", mysql_num_rows)
        && resolve(library, "mysql_affected_rows", mysql_affected_rows)
        && resolve(library, "mysql_errno", mysql_errno)
        && resolve(library, "mysql_error", mysql_error)
        && resolve(library, "mysql_close", mysql_close);
}

const ClientLibrary& ClientLibrary::instance()
{
    std::unique_ptr<ClientLibrary>& bound = boundLibrary();
    if (bound)
        return *bound;
    std::string tried;
    for (const std::string& name : libraryNames()) {
        tried += (tried.empty() ? "" : ", ") + name;
        void* library = platform::loadLibrary(name);
        if (!library)
            continue;
        // The constructor is private, which puts it out of reach of std::make_unique.
        std::unique_ptr<ClientLibrary> candidate(new ClientLibrary);
        if (candidate->bind(library)) {
            // Stored only once every symbol is resolved, so callers never see a half-bound table.
            bound = std::move(candidate);
            return *bound;
        }
        platform::unloadLibrary(library);   // loads, but is no client library
    }
    throw std::runtime_error("No dynamic library from the list " + tried + " found");
}

void ClientLibrary::useLibraryNames(std::vector<std::string> names)
{
    // Once a library is bound, instance no longer reads the list, so a late change is refused
    // rather than silently ignored.
    if (boundLibrary())
        throw std::logic_error("The client library is already bound");
    libraryNames() = std::move(names);
}
