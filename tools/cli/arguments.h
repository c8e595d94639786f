// How a tool learns its arguments and where it lives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz::cli {

// The tool's arguments. On Windows the command line is read again: the window writes the
// tool's path unquoted, so a folder with blanks would otherwise split into extra arguments.
std::vector<std::string> commandArguments(int argc, char** argv);
// Splits the text after the program path by the C runtime's rules for quotes and backslashes.
std::vector<std::string> splitWindowsArguments(const std::string& text);

// The running program's own path; on Windows argv[0] would split at the blanks of an
// unquoted folder, so the system is asked instead.
std::filesystem::path ownPath(const char* argv0);

// The name the tool was started by, which it calls itself in its usage and its messages: a
// link such as vortel-ciso keeps its own name. `builtIn` when the system gives none.
std::string programName(int argc, char** argv, const char* builtIn);

}  // namespace vz::cli
