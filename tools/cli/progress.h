// The progress of a conversion, on the terminal for a person.
#pragma once

#include <chrono>
#include <cstdint>

#include "cli/options.h"

namespace vz::cli {

// One line on the terminal, rewritten at most ten times a second.
class ProgressLine {
  public:
    explicit ProgressLine(bool enabled);
    void update(std::uint64_t done, std::uint64_t total);
    void finish();

  private:
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

bool progressWanted(const CommonOptions& options);

}  // namespace vz::cli
