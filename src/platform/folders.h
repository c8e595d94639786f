// What a folder holds, for a folder dropped on the window or handed over at start.
#pragma once

#include <string>
#include <vector>

namespace vz {

bool isFolder(const std::string& path);
// The names of the files directly in the folder, not of its subfolders, in no particular
// order; an Error naming the folder and the system's reason when it cannot be read.
std::vector<std::string> filesIn(const std::string& folder);

}  // namespace vz
