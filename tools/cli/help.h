// The end of both tools' help: the options, environment and exit codes they share.
#pragma once

#include <string>

namespace vz::cli {

// A tool's help, in which "$0" stands for the name the tool was started by.
inline std::string helpText(const std::string& name, std::string text) {
    // The search resumes after the inserted name, so a name that itself holds "$0" is not replaced
    // again. Example: "$0 -f $0" with "ciso" gives "ciso -f ciso".
    for (std::size_t at = text.find("$0"); at != std::string::npos; at = text.find("$0", at)) {
        text.replace(at, 2, name);
        at += name.size();
    }
    return text;
}

// Placed into a tool's usage before helpText runs, so any "$0" here would be replaced too. The
// exit codes it lists are the numbers a caller sees.
inline constexpr const char* kCommonHelp =
    "  --threads N   worker threads (default: one per core)\n"
    "  --quiet       print nothing but errors\n"
    "  --progress    show the progress line even when not on a terminal\n"
    "  -f, --force   replace an existing output without asking; on a terminal the tool asks\n"
    "  --compare FILE1 FILE2\n"
    "                decode both files (ISO, CSO, ZSO or DAX) and compare their images:\n"
    "                exit 0 when they hold the same bytes, 4 when they differ\n"
    "  --info IMAGE  describe an ISO, CSO, ZSO or DAX image, and which readers read it, which\n"
    "                do not read it whole or at all, and which were not checked\n"
    "  --version     print the version;  -h, --help  print this help\n"
    "  --            end the options: a file named like an option goes after it\n"
    "environment:\n"
    "  VORTEL_PROGRESS=lines     instead of the progress line, lines \"progress DONE TOTAL\"\n"
    "                            (bytes of the input) on standard output, even with --quiet;\n"
    "                            a warning as \"warning KIND TEXT\"; after a failure's\n"
    "                            message, \"failure KIND [FORMAT] [FILE]\"\n"
    "  VORTEL_CANCEL_EVENT=NAME  Windows: stop as on Ctrl-C when that event is set\n"
    "  VORTEL_PARENT=PID         stop as on Ctrl-C once that program, which started the tool,\n"
    "                            has ended\n"
    "exit status: 0 done, 1 bad usage, 2 unreadable or corrupt input, 3 output not written\n"
    "  (it could not be, an existing one was kept, or memory or threads ran short), 4 the\n"
    "  compared images differ.\n"
    "  A cancelled run removes its output and ends by its signal, or with 143 when the\n"
    "  cancel event stopped it.\n";

}  // namespace vz::cli
