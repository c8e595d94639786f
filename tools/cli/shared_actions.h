// What both tools do besides converting: the help, the version, --compare and --info.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace vz::cli {

// Runs the command's action; false when it is a conversion, which is the tool's own.
bool runSharedAction(const char* tool, const CommandLine& command, const std::string& usage);

}  // namespace vz::cli
