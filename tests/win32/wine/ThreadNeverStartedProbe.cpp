// Ends while one of its threads never starts (made suspended): the exit wait for starting threads
// must give up after its bound, say so, and leave the exit status 0.
#include <windows.h>

namespace {

DWORD WINAPI neverRuns(void*)
{
    return 0;
}

} // namespace

int main()
{
    const HANDLE thread = CreateThread(nullptr, 0, neverRuns, nullptr, CREATE_SUSPENDED, nullptr);
    if (!thread)
        return 2;
    CloseHandle(thread);
    return 0;
}
