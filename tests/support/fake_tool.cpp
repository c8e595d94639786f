// Stands in for daxcr and ciso: records its arguments in calls.log beside itself, copies its
// input to its output (or with --compare, compares two files' bytes: 0 same, 4 different, 2
// when one is missing), and
// ends with the code found in <name>.exit (0 when there is none).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int main(int argc, char** argv) {
    fs::path self = vz::cli::ownPath(argv[0]);
    // Named as the tool it stands for, without the ".exe" of Windows.
    std::string name = self.stem().string();
    fs::path folder = self.parent_path();
    // Read as the real tools read their command line, unquoted folders with blanks included.
    std::vector<std::string> arguments = vz::cli::commandArguments(argc, argv);
    {
        std::ofstream calls(folder / "calls.log", std::ios::app);
        calls << name;
        for (const auto& argument : arguments)
            calls << '|' << argument;
        calls << '\n';
    }
    int code = 0;
    if (std::ifstream exitFile(folder / (name + ".exit")); exitFile)
        exitFile >> code;
    if (code != 0)
        return code;
    if (arguments.size() == 3 && arguments[0] == "--compare") {
        if (!fs::is_regular_file(arguments[1]) || !fs::is_regular_file(arguments[2]))
            return 2;
        return contentOf(arguments[1]) == contentOf(arguments[2]) ? 0 : 4;
    }
    std::size_t first = 0;
    while (first < arguments.size() && arguments[first].rfind("-", 0) == 0)
        ++first;
    if (name.rfind("ciso", 0) == 0)
        ++first;  // the level comes after the options
    if (first + 1 >= arguments.size())
        return 1;
    std::error_code error;
    fs::copy_file(arguments[first], arguments[first + 1], fs::copy_options::overwrite_existing,
                  error);
    return error ? 2 : 0;
}
