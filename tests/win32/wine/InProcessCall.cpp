#include "InProcessCall.h"

#include "DriverHelpers.h"

#include <cstdio>
#include <string>
#include <tlhelp32.h>

namespace {

std::string lowerCase(std::string text)
{
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The address of one of this process's functions in another process of the same processor: the
// same offset into the same module, wherever that module was loaded there.
void* addressInProcess(DWORD processId, void* function)
{
    HMODULE local = nullptr;
    char path[MAX_PATH] = {};
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(function), &local)
        || !GetModuleFileNameA(local, path, sizeof path))
        return nullptr;
    const std::string name = lowerCase(path).substr(lowerCase(path).find_last_of('\\') + 1);
    void* found = nullptr;
    const HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(modules, &module); more && !found; more = Module32Next(modules, &module)) {
        if (lowerCase(module.szModule) == name)
            found = module.modBaseAddr + (static_cast<BYTE*>(function) - reinterpret_cast<BYTE*>(local));
    }
    CloseHandle(modules);
    return found;
}

} // namespace

DWORD callInProcess(HANDLE process, DWORD processId, void* function, void* block, std::size_t size)
{
    const auto waitLimit = static_cast<DWORD>(std::chrono::milliseconds(patience).count());
    void* remote = addressInProcess(processId, function);
    if (!remote)
        return ~0u;
    if (WaitForInputIdle(process, waitLimit) != 0)
        return ~0u;
    void* memory = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!memory)
        return ~0u;
    DWORD result = ~0u;
    bool ended = true;   // no thread there that could still use the memory
    if (WriteProcessMemory(process, memory, block, size, nullptr)) {
        const HANDLE thread = CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(remote),
                                                 memory, 0, nullptr);
        if (thread) {
            ended = WaitForSingleObject(thread, waitLimit) == WAIT_OBJECT_0;
            if (ended) {
                GetExitCodeThread(thread, &result);
                ReadProcessMemory(process, memory, block, size, nullptr);
            }
            CloseHandle(thread);
        }
    }
    // A thread still running may yet write to the memory: it stays the process's, freed with it.
    if (ended)
        VirtualFreeEx(process, memory, 0, MEM_RELEASE);
    else
        std::fprintf(stderr, "callInProcess: the thread in process %lu did not end in %lu ms; its memory is left to it\n",
                     processId, waitLimit);
    return result;
}
