// The tools' lines meant for programs: "progress DONE TOTAL", in bytes, and "warning KIND
// TEXT", KIND one word, TEXT for a person.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

struct ToolProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

// Nothing for any other line, and for numbers that are not whole, too large, or out of order.
std::optional<ToolProgress> parseProgressLine(std::string_view line);

struct ToolWarning {
    std::string kind;
    std::string text;
    bool operator==(const ToolWarning&) const = default;
};

// Nothing for any other line, and for a warning without its kind.
std::optional<ToolWarning> parseWarningLine(std::string_view line);

}  // namespace vz
