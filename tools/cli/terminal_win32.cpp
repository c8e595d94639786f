#include <io.h>

#include "cli/terminal.h"

namespace vz::cli {

bool stdinIsTerminal() {
    return _isatty(0);
}

bool stderrIsTerminal() {
    return _isatty(2);
}

}  // namespace vz::cli
