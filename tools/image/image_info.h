// What an image is, found by reading all of it as a decoder would, without writing anything.
#pragma once

#include <cstdint>
#include <vector>

#include "image/any_image.h"
#include "image/byte_io.h"
#include "image/conversion.h"
#include "image/nc_areas.h"

namespace vz::image {

struct ImageInfo {
    ImageKind kind = ImageKind::Plain;
    unsigned version = 0;
    std::uint64_t imageSize = 0;
    std::uint64_t fileSize = 0;
    std::uint32_t blockSize = 0;  // CSO and ZSO blocks, DAX frames; nothing for a plain image
    std::uint64_t blocks = 0;
    std::uint64_t rawBlocks = 0;  // stored blocks, NC frames
    unsigned indexShift = 0;      // CSO and ZSO
    std::vector<FrameRange> ncAreas;
};

// Every block of a CSO, ZSO or DAX image is read and decoded; the first inconsistency found is an
// input error. A plain image is taken as it is.
ImageInfo inspectImage(ByteSource& file, const ConversionOptions& options);

}  // namespace vz::image
