/*
 * Chooses how progress is reported and then reports it. progressMode picks a mode from the
 * environment and the options, and a Progress built with that mode and a clock is driven by start,
 * then any number of update calls, then finish. In line mode it writes plain lines to lines_; in
 * terminal mode it redraws one line on terminal_ using carriage returns. Both modes share shown_
 * and last_ to hold output to about one draw per 100 ms.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cli/terminal.h"

namespace vz::cli {

bool programWantsLines() {
    const char* wanted = std::getenv("VORTEL_PROGRESS");
    return wanted && std::strcmp(wanted, "lines") == 0;
}

ProgressMode progressMode(const CommonOptions& options) {
    if (programWantsLines())
        return ProgressMode::Lines;
    if (!options.quiet && (options.progress || stderrIsTerminal()))
        return ProgressMode::Terminal;
    return ProgressMode::None;
}

Progress::Progress(ProgressMode mode, Clock clock, std::FILE* lines, std::FILE* terminal)
    : mode_(mode), clock_(std::move(clock)), lines_(lines), terminal_(terminal) {}

void Progress::start(std::uint64_t total) {
    total_ = total;
    start_ = last_ = clock_();
    if (mode_ == ProgressMode::Lines)
        showLine(0, total);
}

bool Progress::due(std::chrono::steady_clock::time_point now) const {
    return !shown_ || now - last_ >= std::chrono::milliseconds(100);
}

void Progress::update(std::uint64_t done, std::uint64_t total) {
    if (mode_ == ProgressMode::None)
        return;
    // done_ never goes backwards and never goes past total: an update of 50 after 80 keeps 80, and
    // 120 of 100 becomes 100.
    done_ = std::max(done_, std::min(done, total));
    auto now = clock_();
    if (mode_ == ProgressMode::Terminal) {
        // The draw that reaches the total is forced even inside the 100 ms window, so the terminal
        // line never stays short of the end.
        if (due(now) || done_ == total)
            showTerminal(done_, total, now);
        return;
    }
    // The line that reaches the total is kept for finish(): it says the output is there.
    if (done_ < total && due(now)) {
        last_ = now;
        showLine(done_, total);
    }
}

void Progress::finish() {
    if (mode_ == ProgressMode::Lines) {
        showLine(total_, total_);
    } else if (mode_ == ProgressMode::Terminal && shown_) {
        // Blanks the drawn line with 40 spaces and returns the cursor, so the output that follows
        // starts at column 0.
        std::fprintf(terminal_, "\r%*s\r", 40, "");
        std::fflush(terminal_);
    }
}

void Progress::warn(const char* tool, const char* kind, const std::string& text, bool quiet) {
    if (mode_ == ProgressMode::Lines) {
        std::fprintf(lines_, "warning %s %s\n", kind, text.c_str());
        std::fflush(lines_);
        return;
    }
    // quiet silences only the person's warning; line mode above reports it regardless.
    if (quiet)
        return;
    // On a line of its own, not over a progress line already drawn.
    std::fprintf(terminal_, "%s%s: warning: %s\n", shown_ ? "\n" : "", tool, text.c_str());
    std::fflush(terminal_);
}

void Progress::showLine(std::uint64_t done, std::uint64_t total) {
    shown_ = true;
    std::fprintf(lines_, "progress %llu %llu\n", static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total));
    std::fflush(lines_);
}

void Progress::showTerminal(std::uint64_t done, std::uint64_t total,
                            std::chrono::steady_clock::time_point now) {
    last_ = now;
    shown_ = true;
    double seconds = std::chrono::duration<double>(now - start_).count();
    double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    // Whole, and 100 only once done: as the window and its tray icon show it.
    int percent = total ? static_cast<int>(done * 100 / total) : 100;
    // Seconds left come from the mean rate so far, rounded: 30 MiB left at 2 MiB/s gives 15, shown
    // as 0:15.
    long left = rate > 0 ? static_cast<long>(static_cast<double>(total - done) / rate + 0.5) : 0;
    std::fprintf(terminal_, "\r%3d %%  %7.1f MiB/s  %ld:%02ld left ", percent, rate / 1048576.0,
                 left / 60, left % 60);
    std::fflush(terminal_);
}

}  // namespace vz::cli
