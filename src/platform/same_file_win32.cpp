#include <windows.h>

#include <string>

#include "platform/same_file.h"

namespace vz {
namespace {

struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
};

bool identityOf(const std::string& path, Identity& identity) {
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

std::string fullName(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty())
        return false;
    Identity a;
    Identity b;
    if (identityOf(first, a) && identityOf(second, b))
        return a.volume == b.volume && a.high == b.high && a.low == b.low;
    std::string x = fullName(first);
    std::string y = fullName(second);
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, x.c_str(), static_cast<int>(x.size()),
                          y.c_str(), static_cast<int>(y.size())) == CSTR_EQUAL;
}

}  // namespace vz
