// What --info prints about an image: one "name: value" line a fact, and which readers read it:
// read byte-exact by the reader's own code, not read whole, not read, or not checked.
#pragma once

#include <string>

#include "image/image_info.h"

namespace vz::cli {

std::string imageInfoText(const std::string& file, const image::ImageInfo& info);

// What compressing an image of `imageSize` bytes into a CSO costs readers that count whole
// sectors, said of the file; empty when its size is whole sectors.
std::string partialSectorWarning(const std::string& file, std::uint64_t imageSize);

}  // namespace vz::cli
