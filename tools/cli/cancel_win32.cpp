#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/cancel.h"
#include "cli/progress.h"
#include "cli/terminal.h"
#include "image/os_file.h"
#include "image/temporary_files.h"
#include "image/tool_error.h"

namespace vz::cli {
namespace {

char message[128];
bool nameForProgram = false;  // VORTEL_PROGRESS=lines: "failure cancelled" follows
std::atomic<bool> cancelling{false};

// Removes the temporary outputs and says so, once; false when another thread already did.
bool abandonRun() {
    if (cancelling.exchange(true))
        return false;
    image::abandonOutputs();
    std::fputs(message, stderr);
    std::fflush(stderr);
    if (nameForProgram) {
        std::fputs(kCancelledLine, stdout);
        std::fflush(stdout);
    }
    return true;
}

// Ctrl-C or a closed console: the default handler that runs next ends the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    abandonRun();
    return FALSE;
}

DWORD WINAPI waitForCancelEvent(void* event) {
    if (WaitForSingleObject(static_cast<HANDLE>(event), INFINITE) != WAIT_OBJECT_0)
        return 0;
    if (abandonRun())
        ExitProcess(kCancelledExit);
    return 0;
}

}  // namespace

void watchForCancel(const char* tool) {
    std::snprintf(message, sizeof message, "%s%s: cancelled\n", stderrIsTerminal() ? "\n" : "",
                  tool);
    nameForProgram = programWantsLines();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    const char* name = std::getenv("VORTEL_CANCEL_EVENT");
    if (!name || !*name)
        return;
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name);
    if (!event) {
        throw image::usageError(std::string("VORTEL_CANCEL_EVENT: cannot open the event '") + name +
                                "': " + image::os::lastError());
    }
    HANDLE thread = CreateThread(nullptr, 0, waitForCancelEvent, event, 0, nullptr);
    if (!thread) {
        throw image::ToolError(image::ExitCode::NotDone,
                               "cannot watch the cancel event: " + image::os::lastError());
    }
    CloseHandle(thread);
}

}  // namespace vz::cli
