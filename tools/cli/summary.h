// The closing summary of a conversion.
#pragma once

#include <string>

#include "image/conversion.h"

namespace vz::cli {

// "12.3 MiB"
std::string mebibytes(std::uint64_t bytes);
// What share of `whole` `part` is, in percent; 100 for an empty whole.
double percentOf(std::uint64_t part, std::uint64_t whole);

// blockWord names the units ("blocks", "frames"), storedWord those kept uncompressed.
std::string summaryText(const std::string& input, const std::string& output,
                        const image::ConversionStats& stats, double seconds, const char* blockWord,
                        const char* storedWord);

}  // namespace vz::cli
