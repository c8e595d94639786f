// The progress of a conversion: for a person, one line on the terminal; for the program that
// started the tool with VORTEL_PROGRESS=lines, lines "progress DONE TOTAL" on standard output
// (bytes of the input handled so far, and in all), each flushed at once: "progress 0 TOTAL"
// as soon as the total is known, at most about ten a second, and "progress TOTAL TOTAL" once
// the output is complete. A warning about the run is a line "warning KIND TEXT" among them
// (KIND one word the program may know, TEXT for a person), or for a person
// "TOOL: warning: TEXT" on standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "cli/options.h"

namespace vz::cli {

enum class ProgressMode { None, Terminal, Lines };

// Whether the program that started the tool asked for lines (VORTEL_PROGRESS=lines).
bool programWantsLines();

// Lines when the environment asks for them, whatever --quiet says; else the terminal line
// when stderr is a terminal or --progress asks for it, unless --quiet.
ProgressMode progressMode(const CommonOptions& options);

class Progress {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit Progress(ProgressMode mode, Clock clock = std::chrono::steady_clock::now,
                      std::FILE* lines = stdout, std::FILE* terminal = stderr);
    // Once the total is known.
    void start(std::uint64_t total);
    // As the input is handled, one call at a time.
    void update(std::uint64_t done, std::uint64_t total);
    // Once the output is complete.
    void finish();
    // A warning for whoever reads the tool; a person who asked for quiet gets none.
    void warn(const char* tool, const char* kind, const std::string& text, bool quiet);

  private:
    bool due(std::chrono::steady_clock::time_point now) const;
    void showLine(std::uint64_t done, std::uint64_t total);
    void showTerminal(std::uint64_t done, std::uint64_t total,
                      std::chrono::steady_clock::time_point now);

    ProgressMode mode_;
    Clock clock_;
    std::FILE* lines_;
    std::FILE* terminal_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace vz::cli
