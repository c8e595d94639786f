/*
 * Splits a running tool's standard output into lines and reads back its progress lines. nextLine
 * takes bytes from the platform's readMore into pending_ and hands them out one line at a time;
 * parseProgress turns one such line into numbers.
 */
#include "running_tool.h"

#include <charconv>

namespace vz::test {

// A trailing "\r" is dropped so Windows line ends compare like POSIX ones. Once readMore reports
// the end, an unterminated rest is returned once; the next call gives nothing.
std::optional<std::string> RunningTool::nextLine() {
    for (;;) {
        std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (!readMore()) {
            if (pending_.empty())
                return std::nullopt;
            return std::exchange(pending_, {});
        }
    }
}

// "progress 5 10" gives {5, 10}; a sign, a second space, trailing text or a number beyond 64 bits
// gives nothing, because from_chars must use the whole line.
std::optional<ProgressLine> parseProgress(const std::string& line) {
    const std::string prefix = "progress ";
    if (line.rfind(prefix, 0) != 0)
        return std::nullopt;
    ProgressLine progress;
    const char* at = line.data() + prefix.size();
    const char* end = line.data() + line.size();
    auto first = std::from_chars(at, end, progress.done);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
        return std::nullopt;
    auto second = std::from_chars(first.ptr + 1, end, progress.total);
    if (second.ec != std::errc() || second.ptr != end)
        return std::nullopt;
    return progress;
}

}  // namespace vz::test
