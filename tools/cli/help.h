// The end of both tools' help: the options, environment and exit codes they share.
#pragma once

namespace vz::cli {

inline constexpr const char* kCommonHelp =
    "  --threads N   worker threads (default: one per core)\n"
    "  --quiet       print nothing but errors\n"
    "  --progress    show the progress line even when not on a terminal\n"
    "  --compare FILE1 FILE2\n"
    "                decode both files (ISO, CSO, ZSO or DAX) and compare their images:\n"
    "                exit 0 when they hold the same bytes, 4 when they differ\n"
    "  --info IMAGE  describe an ISO, CSO, ZSO or DAX image and the loaders known to read it\n"
    "  --version     print the version;  -h, --help  print this help\n"
    "  --            end the options: a file named like an option goes after it\n"
    "environment:\n"
    "  VORTEL_PROGRESS=lines     instead of the progress line, lines \"progress DONE TOTAL\"\n"
    "                            (bytes of the input) on standard output, even with --quiet\n"
    "  VORTEL_CANCEL_EVENT=NAME  Windows: stop as on Ctrl-C when that event is set\n"
    "exit status: 0 done, 1 bad usage, 2 unreadable or corrupt input, 3 output not written\n"
    "  (it could not be, or memory or threads ran short), 4 the compared images differ.\n"
    "  A cancelled run removes its output and ends by its signal, or with 143 when the\n"
    "  cancel event stopped it.\n";

}  // namespace vz::cli
