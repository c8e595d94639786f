// Whether the tool talks to a person at a terminal.
#pragma once

namespace vz::cli {

bool stdinIsTerminal();
bool stderrIsTerminal();

}  // namespace vz::cli
