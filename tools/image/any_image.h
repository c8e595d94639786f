// Images of any kind the tools know, told apart by their first bytes.
#pragma once

#include <memory>

#include "image/byte_io.h"
#include "image/image_io.h"

namespace vz::image {

enum class ImageKind { Plain, Cso, Zso, Dax };

// By the signature at the start of the file; anything else is a plain image.
ImageKind identifyImage(ByteSource& file);
const char* kindName(ImageKind kind);  // "ISO", "CSO", "ZSO", "DAX"

// A reader for an ISO, CSO, ZSO or DAX image, its header checked.
std::unique_ptr<ImageReader> openImage(ByteSource& file);

// An image to be compressed into `target` must be a plain one: compressing a compressed image
// would only wrap it in another.
void refuseCompressedInput(ByteSource& file, ImageKind target);

}  // namespace vz::image
