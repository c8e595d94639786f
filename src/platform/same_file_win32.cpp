/*
 * Builds Windows file keys: names are the full path from GetFullPathNameA in upper case,
 * identities the volume serial number and 64-bit file index read through an opened handle.
 */
#include <windows.h>

#include <string>

#include "platform/paths.h"
#include "platform/same_file_parts.h"

namespace vz {
namespace {

std::string identityOf(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return "";
    return std::to_string(info.dwVolumeSerialNumber) + ":" +
           std::to_string((static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                          info.nFileIndexLow);
}

// In upper case, as the file systems of Windows compare names.
std::string upper(const std::string& text) {
    std::string result(text.size(), '\0');
    int mapped =
        LCMapStringA(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()),
                     result.data(), static_cast<int>(result.size()));
    // A mapping of any other length leaves the text as it was.
    return mapped == static_cast<int>(text.size()) ? result : text;
}

std::string fullName(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD length =
        GetFullPathNameA(path.empty() ? "." : path.c_str(), sizeof buffer, buffer, nullptr);
    // A failure, or a full name too long for the buffer, falls back to the path as written, still
    // upper-cased.
    return upper(length > 0 && length < sizeof buffer ? std::string(buffer, length) : path);
}

}  // namespace

std::string fullFolderName(const std::string& folder) {
    return joinPath(fullName(folder), "");
}

FileKey keyInFolder(const std::string& folderName, const std::string& path) {
    const std::string name = namePart(path);
    // The system's full name also drops the blanks and dots a name ends in.
    const bool plain = !name.empty() && name.back() != '.' && name.back() != ' ';
    return {plain ? folderName + upper(name) : fullName(path), identityOf(path)};
}

}  // namespace vz
