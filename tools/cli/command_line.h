// The command line both tools share: options first, then files. Options end at the first
// argument that is not one, or at "--", so a file named like an option goes after "--".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace vz::cli {

// What a tool is asked to do besides its own conversion.
enum class Action { Convert, Help, Version, Compare, Info };

struct CommandLine {
    Action action = Action::Convert;
    CommonOptions common;
    std::vector<std::string> files;  // for --compare its two files, for --info its image
};

// Reads the options both tools take and those `toolOption` takes (true when it took the
// argument; a bad value is its usage error), then the files. --compare and --info take the
// arguments that follow as their files, whatever they look like, and end the command line.
// The help and the version take no files, and no file is "-".
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& toolOption);

}  // namespace vz::cli
