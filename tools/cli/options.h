// The options both tools take besides their own.
#pragma once

#include <functional>
#include <string>

namespace vz::cli {

struct CommonOptions {
    unsigned threads = 0;  // 0: one per core
    bool quiet = false;
    bool progress = false;  // force the progress line even when not on a terminal
    bool force = false;     // replace an existing output without asking
};

// Takes --threads N, --threads=N, --quiet, --progress and -f/--force out of the arguments; true
// when `argument` was one of them. `next` yields the following argument for "--threads N".
bool takeCommonOption(const std::string& argument, const std::function<const char*()>& next,
                      CommonOptions& options);
unsigned workerCount(const CommonOptions& options);

}  // namespace vz::cli
