// The paths a message names.
#pragma once

#include <string>
#include <vector>

namespace vz {

// One path a line, each ending in a line break: the first ten, then how many more.
std::string pathList(const std::vector<std::string>& paths);

}  // namespace vz
