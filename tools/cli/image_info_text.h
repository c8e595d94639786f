// What --info prints about an image: one "name: value" line a fact, the loaders known to read
// it among them.
#pragma once

#include <string>

#include "image/image_info.h"

namespace vz::cli {

std::string imageInfoText(const std::string& file, const image::ImageInfo& info);

}  // namespace vz::cli
