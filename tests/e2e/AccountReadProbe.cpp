// Preloaded into the real program: each time it reads TARSILO_DB_USER or takes TARSILO_DB_PASSWORD
// out of its environment, writes the variable's name and the number of the process's threads at that
// moment to the file named by TARSILO_ACCOUNT_PROBE_FILE.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using Getenv = char* (*)(const char*);
using Unsetenv = int (*)(const char*);

Getenv realGetenv()
{
    static const Getenv real = reinterpret_cast<Getenv>(dlsym(RTLD_NEXT, "getenv"));
    return real;
}

int threadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

void record(const char* name)
{
    const char* file = realGetenv()("TARSILO_ACCOUNT_PROBE_FILE");
    if (!file)
        return;
    const std::string line = std::string(name) + " " + std::to_string(threadCount()) + "\n";
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, line.data(), line.size());
    static_cast<void>(written);
    close(fd);
}

bool isAccountSetting(const char* name)
{
    return name && (std::string(name) == "TARSILO_DB_USER" || std::string(name) == "TARSILO_DB_PASSWORD");
}

} // namespace

extern "C" char* getenv(const char* name)
{
    if (isAccountSetting(name))
        record(name);
    return realGetenv()(name);
}

extern "C" int unsetenv(const char* name)
{
    static const Unsetenv real = reinterpret_cast<Unsetenv>(dlsym(RTLD_NEXT, "unsetenv"));
    if (isAccountSetting(name))
        record(name);
    return real(name);
}
