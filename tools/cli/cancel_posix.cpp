#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "cli/cancel.h"
#include "cli/named_parent.h"
#include "cli/progress.h"
#include "cli/terminal.h"
#include "image/temporary_files.h"
#include "image/tool_error.h"

namespace vz::cli {
namespace {

char message[128];
std::size_t messageLength = 0;
bool nameForProgram = false;  // VORTEL_PROGRESS=lines: "failure cancelled" follows
pid_t parent = 0;

std::atomic<bool> cancelling{false};

extern "C" void cancelRun(int signal) {
    // A second cancel, on another thread, waits for the first to end the process.
    if (cancelling.exchange(true)) {
        for (;;)
            pause();
    }
    image::abandonOutputs();
    ssize_t ignored = write(STDERR_FILENO, message, messageLength);
    if (nameForProgram)
        ignored = write(STDOUT_FILENO, kCancelledLine, sizeof kCancelledLine - 1);
    (void)ignored;
    // The default action now, so that the parent sees which signal ended the run.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// A program that ends leaves its children to another parent: from then on the run is
// cancelled as by the window's "Cancelar".
void cancelOnceParentGone() {
    if (getppid() != parent)
        raise(SIGTERM);
}

void watchParent() {
    // Ended already: nothing has been written yet.
    cancelOnceParentGone();
    image::setLastLookBeforeCommit(cancelOnceParentGone);
    try {
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                cancelOnceParentGone();
            }
        }).detach();
    } catch (const std::system_error& error) {
        throw image::ToolError(
            image::ExitCode::NotDone,
            std::string("cannot watch the program that started it: ") + error.what());
    }
}

}  // namespace

void watchForCancel(const char* tool) {
    // On a terminal the line starts after the "^C" and the progress line.
    int length = std::snprintf(message, sizeof message, "%s%s: cancelled\n",
                               stderrIsTerminal() ? "\n" : "", tool);
    messageLength = length > 0 ? static_cast<std::size_t>(length) : 0;
    nameForProgram = programWantsLines();
    struct sigaction action {};
    action.sa_handler = cancelRun;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A reader that went away must not end the run with a temporary file left behind; the
    // writes fail instead, and the run finishes.
    ::signal(SIGPIPE, SIG_IGN);
    if (long named = namedParent()) {
        parent = static_cast<pid_t>(named);
        watchParent();
    }
}

}  // namespace vz::cli
