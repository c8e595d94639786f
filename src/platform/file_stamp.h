// What tells one state of a file from another: its size and when it was last written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t written = 0;  // in the system's finest unit
    bool operator==(const FileStamp&) const = default;
};

// Nothing when no regular file is there.
std::optional<FileStamp> fileStamp(const std::string& path);

}  // namespace vz
