#include "cli/arguments.h"

namespace vz::cli {

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path ownPath(const char* argv0) {
    return std::filesystem::absolute(argv0);
}

}  // namespace vz::cli
