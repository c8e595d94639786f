/*
 * POSIX side of the argument helpers: arguments are argv after the program path, and the name is
 * argv[0]'s last path part, or builtIn when there is none.
 */
#include "cli/arguments.h"

namespace vz::cli {

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path ownPath(const char* argv0) {
    return std::filesystem::absolute(argv0);
}

std::string programName(int argc, char** argv, const char* builtIn) {
    if (argc < 1 || !argv[0])
        return builtIn;
    std::string name = std::filesystem::path(argv[0]).filename().string();
    return name.empty() ? builtIn : name;
}

}  // namespace vz::cli
