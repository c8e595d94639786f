/*
 * Reports what an image file is by identifying its kind and, for CSO, ZSO and DAX, opening the
 * matching reader, copying its header fields, then converting the whole image into a PlainWriter
 * over a NullSink so that every block is fetched and decoded. Any corrupt block throws out of
 * convertImage, so inspection fails there.
 */
#include "image/image_info.h"

#include "image/cso.h"
#include "image/dax.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

// Reads every block as a decoder would, into nothing, and counts them.
void readThrough(ImageReader& reader, ImageInfo& info, const ConversionOptions& options) {
    info.imageSize = reader.size();
    info.blockSize = reader.blockSize();
    NullSink nothing;
    PlainWriter writer(nothing);
    // The counts are the reader's whenever the writer reports no packed blocks.
    ConversionStats stats = convertImage(reader, writer, options);
    info.blocks = stats.blocks;
    info.rawBlocks = stats.storedBlocks;
}

}  // namespace

ImageInfo inspectImage(ByteSource& file, const ConversionOptions& options) {
    ImageInfo info;
    info.kind = identifyImage(file);
    info.fileSize = file.size();
    if (info.kind == ImageKind::Cso || info.kind == ImageKind::Zso) {
        CsoReader cso(file);
        info.version = cso.header().version;
        info.indexShift = cso.header().shift;
        readThrough(cso, info, options);
    } else if (info.kind == ImageKind::Dax) {
        DaxReader dax(file);
        info.version = dax.version();
        info.ncAreas = dax.areas();
        readThrough(dax, info, options);
    } else {
        // Nothing is decoded here, so blocks and rawBlocks stay zero.
        info.imageSize = file.size();
    }
    return info;
}

}  // namespace vz::image
