// The results of a run that ended by powering the machine off: kept in a file beside the
// settings until the next start shows them once.
#pragma once

#include <string>
#include <vector>

namespace vz {

void writeRunReport(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vz
