// The end of both tools' help: the options, environment and exit codes they share.
#pragma once

namespace vz::cli {

inline constexpr const char* kCommonHelp =
    "  --threads N  worker threads (default: one per core)\n"
    "  --quiet      print nothing but errors\n"
    "  --progress   show the progress line even when not on a terminal\n"
    "environment:\n"
    "  VORTEL_PROGRESS=lines     instead of the progress line, lines \"progress DONE TOTAL\"\n"
    "                            (bytes of the input) on standard output, even with --quiet\n"
    "  VORTEL_CANCEL_EVENT=NAME  Windows: stop as on Ctrl-C when that event is set\n"
    "exit status: 0 done, 1 bad usage, 2 unreadable or corrupt input, 3 output not written\n"
    "  (it could not be, or memory or threads ran short). A cancelled run removes its output\n"
    "  and ends by its signal, or with 143 when the cancel event stopped it.\n";

}  // namespace vz::cli
