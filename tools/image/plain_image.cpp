/*
 * Moves a batch's bytes unchanged between the byte source or sink and the batch's plain buffer.
 */
#include "image/plain_image.h"

namespace vz::image {

void PlainReader::fetch(ImageBatch& batch) const {
    // Reads batch.length bytes from batch.offset, because a plain image's offsets are the ISO's
    // own offsets.
    source_.readAt(batch.offset, std::span(batch.plain.data(), batch.length));
}

void PlainWriter::append(ImageBatch& batch) {
    sink_.write(std::span(batch.plain.data(), batch.length));
}

}  // namespace vz::image
