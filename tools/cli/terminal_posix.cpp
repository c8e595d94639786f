/*
 * Reports whether standard input or standard error is a terminal, using isatty.
 */
#include <unistd.h>

#include "cli/terminal.h"

namespace vz::cli {

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO);
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO);
}

}  // namespace vz::cli
