/*
 * Reads the tools' lines meant for programs. parseProgressLine accepts exactly "progress DONE
 * TOTAL" with DONE not above TOTAL. parseWarningLine takes the first word after "warning " as the
 * kind and the rest as the text.
 */
#include "jobs/progress_line.h"

#include <algorithm>
#include <charconv>

namespace vz {
namespace {

// A whole decimal number, consumed from the front of `text`.
std::optional<std::uint64_t> takeNumber(std::string_view& text) {
    std::uint64_t value = 0;
    // Unsigned from_chars accepts no sign or leading space, and a value too large for 64 bits
    // fails with an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<ToolProgress> parseProgressLine(std::string_view line) {
    constexpr std::string_view kWord = "progress ";
    if (!line.starts_with(kWord))
        return std::nullopt;
    line.remove_prefix(kWord.size());
    auto done = takeNumber(line);
    if (!done || !line.starts_with(' '))
        return std::nullopt;
    line.remove_prefix(1);
    auto total = takeNumber(line);
    // Trailing text is rejected, and so is done above total: "progress 5 3" gives nothing.
    if (!total || !line.empty() || *done > *total)
        return std::nullopt;
    return ToolProgress{*done, *total};
}

std::optional<ToolWarning> parseWarningLine(std::string_view line) {
    constexpr std::string_view kWord = "warning ";
    if (!line.starts_with(kWord))
        return std::nullopt;
    line.remove_prefix(kWord.size());
    // With no space, find returns npos and end becomes the whole length, so "warning
    // partial-sector" has an empty text. A second space straight after "warning" leaves end at 0,
    // and the line is rejected.
    const std::size_t end = std::min(line.find(' '), line.size());
    if (end == 0)
        return std::nullopt;
    ToolWarning warning{std::string(line.substr(0, end)), ""};
    if (end < line.size())
        warning.text = line.substr(end + 1);
    return warning;
}

}  // namespace vz
