// What every conversion takes and reports.
#pragma once

#include <cstdint>
#include <functional>

#include "image/stage_times.h"

namespace vz::image {

struct ConversionOptions {
    unsigned threads = 1;
    // Called as each batch is written, one call at a time, with the input bytes handled so far.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Filled in with where the time went, when given.
    StageTimes* times = nullptr;
};

struct ConversionStats {
    std::uint64_t inputBytes = 0;
    std::uint64_t outputBytes = 0;
    std::uint64_t blocks = 0;
    std::uint64_t storedBlocks = 0;  // kept uncompressed
};

}  // namespace vz::image
