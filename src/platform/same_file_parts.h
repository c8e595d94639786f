// What each system's file keys are made of; only for same_file.cpp.
#pragma once

#include <string>

#include "platform/same_file.h"

namespace vz {

// The full name of a folder as written (empty for the current one), ending in a separator.
std::string fullFolderName(const std::string& folder);
// The key of a path whose folder has the full name given.
FileKey keyInFolder(const std::string& folderName, const std::string& path);

}  // namespace vz
