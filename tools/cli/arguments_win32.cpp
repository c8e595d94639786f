#include <windows.h>

#include "cli/arguments.h"

namespace vz::cli {
namespace {

std::string modulePath() {
    char module[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    return std::string(module, length);
}

}  // namespace

std::vector<std::string> commandArguments(int, char**) {
    std::string line = GetCommandLineA();
    std::string self = modulePath();
    // The program's own path, unquoted as the window writes it, or quoted, or as argv[0].
    std::size_t skip = 0;
    if (!line.empty() && line[0] == '"') {
        std::size_t close = line.find('"', 1);
        skip = close == std::string::npos ? line.size() : close + 1;
    } else if (line.size() >= self.size() &&
               CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, line.c_str(),
                              static_cast<int>(self.size()), self.c_str(),
                              static_cast<int>(self.size())) == CSTR_EQUAL) {
        skip = self.size();
    } else {
        skip = line.find_first_of(" \t");
        if (skip == std::string::npos)
            skip = line.size();
    }
    return splitWindowsArguments(line.substr(skip));
}

std::filesystem::path ownPath(const char*) {
    return std::filesystem::path(modulePath());
}

// From the program's file, as argv[0] splits at the blanks of an unquoted folder; without
// its ".exe", as a person types it.
std::string programName(int, char**, const char* builtIn) {
    std::string name = std::filesystem::path(modulePath()).stem().string();
    return name.empty() ? builtIn : name;
}

}  // namespace vz::cli
