/*
 * Answers folder questions from Windows file attributes and a wildcard search. filesIn keeps every
 * entry of the folder that lacks the directory attribute.
 */
#include <windows.h>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace vz {

bool isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> filesIn(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(joinPath(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // A search that finds nothing gives an empty list. Any other failure raises an Error
        // naming the folder.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        throw Error("Cannot open folder \"" + folder + "\".");
    }
    std::vector<std::string> names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace vz
