/*
 * Joins the first ten paths, one a line, and counts the rest on a last line.
 */
#include "shell/path_list.h"

namespace vz {
namespace {

constexpr std::size_t kPathsShown = 10;

}  // namespace

std::string pathList(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size() && i < kPathsShown; ++i)
        text += paths[i] + "\n";
    if (paths.size() > kPathsShown)
        text += "y " + std::to_string(paths.size() - kPathsShown) + " más\n";
    return text;
}

}  // namespace vz
