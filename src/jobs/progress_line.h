// The tools' progress lines meant for programs: "progress DONE TOTAL", in bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vz {

struct ToolProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

// Nothing for any other line, and for numbers that are not whole, too large, or out of order.
std::optional<ToolProgress> parseProgressLine(std::string_view line);

}  // namespace vz
