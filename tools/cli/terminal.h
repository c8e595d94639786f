// Whether the tool talks to a person at a terminal (on Windows, a console).
#pragma once

namespace vz::cli {

bool stdinIsTerminal();
bool stderrIsTerminal();

}  // namespace vz::cli
