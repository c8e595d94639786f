#include <sys/stat.h>

#include <filesystem>

#include "platform/same_file.h"

namespace vz {

bool sameFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty())
        return false;
    struct stat a {};
    struct stat b {};
    if (stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    std::error_code error;
    auto full = [&](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    return full(first) == full(second);
}

}  // namespace vz
