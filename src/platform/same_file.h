// Whether two paths name one file: by identity when both exist (links included), otherwise
// by their full names under the file system's rules (case-insensitive on Windows). An empty
// path names no file.
#pragma once

#include <string>

namespace vz {

bool sameFile(const std::string& first, const std::string& second);

}  // namespace vz
