// Replacing an output that is already there.
#pragma once

#include <string>

#include "cli/options.h"

namespace vz::cli {

// Asks the person at the terminal (standard input and error both terminals) before an
// existing file at `path` is replaced; anything but yes keeps it, and ends the run with nothing
// written. With --force, and wherever nobody could answer (as when the window starts a tool), it
// is replaced without a question.
void confirmOverwrite(const std::string& path, const CommonOptions& options);

}  // namespace vz::cli
