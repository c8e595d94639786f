#include <windows.h>

#include <process.h>

#include "platform/playback.h"

namespace vz {
namespace {

unsigned __stdcall runTask(void* parameter) {
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(parameter));
    (*task)();
    return 0;
}

}  // namespace

// A thread of the system's own: the threads library's detach races with a thread that is
// starting or ending, and then the thread never runs or the program faults.
bool runOnOwnThread(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    auto thread = _beginthreadex(nullptr, 0, runTask, owned.get(), 0, nullptr);
    if (thread == 0)
        return false;
    owned.release();
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

}  // namespace vz
