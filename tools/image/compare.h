// Two images compared by content, whatever each is stored as.
#pragma once

#include <cstdint>
#include <optional>

#include "image/conversion.h"
#include "image/image_io.h"

namespace vz::image {

struct Comparison {
    bool sameSize = true;
    // Where the images first differ; nothing when they hold the same bytes.
    std::optional<std::uint64_t> firstDifference;
    bool same() const { return sameSize && !firstDifference; }
};

// Decodes both images side by side and compares their bytes, up to the first difference.
// Images of different sizes differ without being read. A corrupt block before the first
// difference is an input error; progress counts the bytes of both files.
Comparison compareImages(const ImageReader& first, const ImageReader& second,
                         const ConversionOptions& options);

}  // namespace vz::image
