#include <sys/stat.h>

#include <filesystem>

#include "platform/same_file.h"

namespace vz {

FileKey fileKey(const std::string& path) {
    if (path.empty())
        return {};
    FileKey key;
    std::error_code error;
    key.name =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error).string();
    if (key.name.empty())
        key.name = path;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        key.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    return key;
}

}  // namespace vz
