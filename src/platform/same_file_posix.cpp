/*
 * Builds POSIX file keys: names from the absolute, weakly canonical path, identities from stat's
 * device and inode numbers.
 */
#include <sys/stat.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/same_file_parts.h"

namespace vz {
namespace {

std::string fullName(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = path.empty() ? std::filesystem::current_path(error)
                                                  : std::filesystem::absolute(path, error);
    std::string name = std::filesystem::weakly_canonical(absolute, error).string();
    // When resolving fails, the path as given is used as the name.
    return name.empty() ? path : name;
}

}  // namespace

std::string fullFolderName(const std::string& folder) {
    return joinPath(fullName(folder), "");
}

FileKey keyInFolder(const std::string& folderName, const std::string& path) {
    FileKey key;
    const std::string name = namePart(path);
    // A final "." or "..", or no name at all, cannot simply be joined to the folder, so the whole
    // path is resolved instead: "a/.." becomes the folder holding a.
    key.name =
        name.empty() || name == "." || name == ".." ? fullName(path) : joinPath(folderName, name);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        key.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    return key;
}

}  // namespace vz
