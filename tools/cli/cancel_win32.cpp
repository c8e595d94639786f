#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/cancel.h"
#include "cli/named_parent.h"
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
// The cancel event and the program that started the tool, whichever of them are named.
HANDLE watched[2];
DWORD watchedCount = 0;
HANDLE parent = nullptr;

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

void cancelOnceParentGone() {
    if (WaitForSingleObject(parent, 0) == WAIT_OBJECT_0 && abandonRun())
        ExitProcess(kCancelledExit);
}

// The event set, or the program ended: either cancels the run.
DWORD WINAPI waitForCancel(void*) {
    DWORD woke = WaitForMultipleObjects(watchedCount, watched, FALSE, INFINITE);
    if (woke >= WAIT_OBJECT_0 + watchedCount)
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
    if (const char* name = std::getenv("VORTEL_CANCEL_EVENT"); name && *name) {
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name);
        if (!event) {
            throw image::usageError(std::string("VORTEL_CANCEL_EVENT: cannot open the event '") +
                                    name + "': " + image::os::lastError());
        }
        watched[watchedCount++] = event;
    }
    if (long named = namedParent()) {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(named));
        if (!process && GetLastError() != ERROR_INVALID_PARAMETER) {
            throw image::ToolError(
                image::ExitCode::NotDone,
                "cannot watch the program that started it: " + image::os::lastError());
        }
        // No such process: the program ended before the tool could watch it.
        if (!process) {
            abandonRun();
            ExitProcess(kCancelledExit);
        }
        parent = process;
        watched[watchedCount++] = process;
        image::setLastLookBeforeCommit(cancelOnceParentGone);
    }
    if (watchedCount == 0)
        return;
    HANDLE thread = CreateThread(nullptr, 0, waitForCancel, nullptr, 0, nullptr);
    if (!thread) {
        throw image::ToolError(image::ExitCode::NotDone,
                               "cannot watch for a cancel: " + image::os::lastError());
    }
    CloseHandle(thread);
}

}  // namespace vz::cli
