/*
 * Answers folder questions through POSIX stat and directory listing. filesIn keeps only the
 * entries that stat as regular files, following links. It raises an Error with the strerror text
 * when the folder cannot be opened.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace vz {

bool isFolder(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> filesIn(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        throw Error("Cannot open folder \"" + folder + "\". " + std::strerror(errno));
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        // Links count as what they point to, as a file manager shows them.
        struct stat status {};
        // Entries whose stat fails, such as links to nothing, are left out. "." and ".." drop out
        // as folders.
        if (stat(joinPath(folder, entry->d_name).c_str(), &status) == 0 &&
            S_ISREG(status.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    return names;
}

}  // namespace vz
