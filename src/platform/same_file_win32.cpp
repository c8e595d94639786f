#include <windows.h>

#include <string>

#include "platform/same_file.h"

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

// The full name in upper case, as the file systems of Windows compare names.
std::string fullName(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    std::string name = length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
    int mapped = LCMapStringA(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.c_str(),
                              static_cast<int>(name.size()), buffer, sizeof buffer);
    return mapped > 0 ? std::string(buffer, static_cast<std::size_t>(mapped)) : name;
}

}  // namespace

FileKey fileKey(const std::string& path) {
    if (path.empty())
        return {};
    return {fullName(path), identityOf(path)};
}

}  // namespace vz
