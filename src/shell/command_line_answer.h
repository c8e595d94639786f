// What the program answers on its command line without opening its window.
#pragma once

#include <optional>
#include <string>

namespace vz {

// "-h" and "--help" get the help, "--version" the version, each ending in a line break;
// nothing for anything else, which is a file for the window to open.
std::optional<std::string> commandLineAnswer(const std::string& firstArgument);

}  // namespace vz
