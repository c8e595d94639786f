/*
 * Builds file keys from the path's folder, resolved to its full name, plus the path's own name,
 * leaving the system-specific resolving to keyInFolder and fullFolderName; comparison prefers
 * identity over name.
 */
#include "platform/same_file.h"

#include "platform/ascii.h"
#include "platform/paths.h"
#include "platform/same_file_parts.h"

namespace vz {

FileKey fileKey(const std::string& path) {
    if (path.empty())
        return {};
    return keyInFolder(fullFolderName(folderPart(path)), path);
}

FileKey FileKeyMaker::keyOf(const std::string& path) {
    if (path.empty())
        return {};
    // try_emplace tells whether the folder is new, so each written folder is resolved once and
    // later paths in it reuse the stored full name.
    auto [folder, added] = folders_.try_emplace(folderPart(path));
    if (added)
        folder->second = fullFolderName(folder->first);
    return keyInFolder(folder->second, path);
}

bool sameFile(const FileKey& first, const FileKey& second) {
    if (first.name.empty() || second.name.empty())
        return false;
    // Two names of one existing file are one file; one name is one file, there or not.
    if (!first.identity.empty() && !second.identity.empty())
        return first.identity == second.identity;
    return first.name == second.name;
}

bool sameFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty())
        return false;
    return sameFile(fileKey(first), fileKey(second));
}

std::string caselessName(const FileKey& key) {
    return upperAscii(key.name);
}

}  // namespace vz
