#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "cli/cancel.h"
#include "cli/progress.h"
#include "cli/terminal.h"
#include "image/temporary_files.h"

namespace vz::cli {
namespace {

char message[128];
std::size_t messageLength = 0;
bool nameForProgram = false;  // VORTEL_PROGRESS=lines: "failure cancelled" follows

extern "C" void cancelRun(int signal) {
    image::abandonOutputs();
    ssize_t ignored = write(STDERR_FILENO, message, messageLength);
    if (nameForProgram)
        ignored = write(STDOUT_FILENO, kCancelledLine, sizeof kCancelledLine - 1);
    (void)ignored;
    // The default action now, so that the parent sees which signal ended the run.
    ::signal(signal, SIG_DFL);
    raise(signal);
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
}

}  // namespace vz::cli
