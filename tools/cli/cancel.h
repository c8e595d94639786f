// Stopping a run from outside: Ctrl-C, a signal, on Windows the event the window names in
// VORTEL_CANCEL_EVENT, or the end of the program named in VORTEL_PARENT. Every way ends alike:
// the temporary outputs are removed, one line "tool: cancelled" goes to standard error, and
// the process ends.
#pragma once

namespace vz::cli {

// What a cancelled run exits with where it ends itself (Windows' cancel event): the code a
// POSIX parent reports for a run ended by SIGTERM (128 + 15), so the window sees the same
// on both systems.
inline constexpr int kCancelledExit = 143;
// What follows on standard output for a program that asked for lines (run_tool.h).
inline constexpr char kCancelledLine[] = "failure cancelled\n";

// Starts watching for a cancel, for the rest of the process. A cancel event that cannot be
// opened, or a VORTEL_PARENT that is not a process id, is a usage error.
void watchForCancel(const char* tool);

}  // namespace vz::cli
