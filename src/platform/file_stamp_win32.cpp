/*
 * Reads a file's size and last-write time from the Windows attribute query. It gives nothing when
 * the path cannot be queried or names a folder.
 */
#include <windows.h>

#include "platform/file_stamp.h"

namespace vz {

std::optional<FileStamp> fileStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    // Both values are rebuilt from their 32-bit halves. The time stays in the raw file-time units
    // of 100 nanoseconds.
    return FileStamp{(static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     static_cast<std::int64_t>(
                         (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime)};
}

}  // namespace vz
