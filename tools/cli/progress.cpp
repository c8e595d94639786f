#include "cli/progress.h"

#include <cstdio>

#include "cli/terminal.h"

namespace vz::cli {

bool progressWanted(const CommonOptions& options) {
    return !options.quiet && (options.progress || stderrIsTerminal());
}

ProgressLine::ProgressLine(bool enabled)
    : enabled_(enabled), start_(std::chrono::steady_clock::now()), last_(start_) {}

void ProgressLine::update(std::uint64_t done, std::uint64_t total) {
    if (!enabled_)
        return;
    auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100) && done < total)
        return;
    last_ = now;
    shown_ = true;
    double seconds = std::chrono::duration<double>(now - start_).count();
    double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    double percent = total ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100;
    long left = rate > 0 ? static_cast<long>(static_cast<double>(total - done) / rate + 0.5) : 0;
    std::fprintf(stderr, "\r%5.1f%%  %7.1f MiB/s  %ld:%02ld left ", percent, rate / 1048576.0,
                 left / 60, left % 60);
    std::fflush(stderr);
}

void ProgressLine::finish() {
    if (!shown_)
        return;
    std::fprintf(stderr, "\r%*s\r", 40, "");
    std::fflush(stderr);
}

}  // namespace vz::cli
