// The closing summary of a conversion.
#pragma once

#include <string>

#include "image/conversion.h"

namespace vz::cli {

// blockWord names the units ("blocks", "frames"), storedWord those kept uncompressed.
std::string summaryText(const std::string& input, const std::string& output,
                        const image::ConversionStats& stats, double seconds, const char* blockWord,
                        const char* storedWord);

}  // namespace vz::cli
