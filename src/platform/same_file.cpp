#include "platform/same_file.h"

#include "platform/ascii.h"

namespace vz {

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
