#include <array>
#include <string>

#include "image/cso.h"
#include "image/little_endian.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

constexpr PackedFormat kCsoFormat{"CSO", "CISO", "block", "stored", Wrapper::Raw};

std::string bytesText(std::uint64_t value) {
    return "byte " + std::to_string(value);
}

CsoHeader parseHeader(ByteSource& cso, std::span<const std::uint8_t> raw) {
    const std::string& name = cso.name();
    CsoHeader header;
    header.uncompressedSize = readU64(std::span(raw).subspan(8));
    header.blockSize = readU32(std::span(raw).subspan(16));
    header.version = raw[20];
    header.shift = raw[21];
    if (header.version > 1) {
        throw inputError(name, "unsupported CSO version " + std::to_string(header.version),
                         Failure::Unsupported, "CSO");
    }
    if (header.blockSize < kCsoBlockSize || header.blockSize > kCsoMaxBlockSize ||
        (header.blockSize & (header.blockSize - 1)) != 0) {
        throw inputError(name, "corrupt CSO header: block size " +
                                   std::to_string(header.blockSize) +
                                   " is not a power of two from 2048 to 1 MiB");
    }
    if (header.shift > kCsoMaxShift) {
        throw inputError(name, "corrupt CSO header: index shift " + std::to_string(header.shift) +
                                   " is over 20");
    }
    if (header.uncompressedSize >> 63) {
        throw inputError(name, "corrupt CSO header: image size " +
                                   std::to_string(header.uncompressedSize) +
                                   " needs more than 63 bits");
    }
    if (header.indexEnd() > cso.size())
        throw inputError(name, "truncated CSO image (index)");
    // The size field sets the length of the index; a wrong one shows where the index meets
    // the data, and where the data ends.
    std::array<std::uint8_t, 4> entry;
    cso.readAt(kCsoHeaderSize, entry);
    const std::uint64_t first = std::uint64_t{readU32(entry) & ~kCsoStoredFlag} << header.shift;
    if (first < header.indexEnd())
        throw inputError(name, "corrupt CSO index: data starts inside the index");
    if (first != csoAlignUp(header.indexEnd(), header.shift)) {
        throw inputError(name,
                         "corrupt CSO image: the size field does not match the index: it "
                         "ends at " +
                             bytesText(header.indexEnd()) + ", the data starts at " +
                             bytesText(first));
    }
    cso.readAt(header.indexEnd() - 4, entry);
    const std::uint32_t last = readU32(entry);
    if (last & kCsoStoredFlag)
        throw inputError(name, "corrupt CSO index: bad end entry");
    const std::uint64_t end = std::uint64_t{last} << header.shift;
    if (end > cso.size()) {
        throw inputError(name, "truncated CSO image (data ends before the index says)");
    }
    // Writers that pad only before a block leave the file short of the next alignment.
    if (cso.size() - end >= (std::uint64_t{1} << header.shift)) {
        throw inputError(name, "corrupt CSO image: the index ends the data at " + bytesText(end) +
                                   ", but the file goes on to " + bytesText(cso.size()));
    }
    return header;
}

}  // namespace

CsoReader::CsoReader(ByteSource& cso) : PackedReader(cso, kCsoFormat) {
    std::array<std::uint8_t, kCsoHeaderSize> raw;
    readHeader(raw);
    header_ = parseHeader(cso, raw);
}

void CsoReader::locate(std::uint64_t first, std::uint32_t count,
                       std::vector<BlockPlace>& places) const {
    // No block can be longer than a stored block with its padding, and a little slack for
    // writers that keep a compressed block slightly longer than the block.
    const std::uint64_t maxLength =
        header_.blockSize + header_.blockSize / 8 + 64 + (std::uint64_t{1} << header_.shift);
    std::vector<std::uint8_t> raw(4 * (static_cast<std::size_t>(count) + 1));
    file_.readAt(kCsoHeaderSize + 4 * first, raw);
    std::uint64_t previous = 0;
    for (std::uint32_t i = 0; i <= count; ++i) {
        const std::uint32_t entry = readU32(std::span(raw).subspan(4 * i));
        const std::uint64_t position = std::uint64_t{entry & ~kCsoStoredFlag} << header_.shift;
        const std::uint64_t block = first + i;
        if (position > file_.size()) {
            throw corrupt("corrupt CSO index: " + blockName(block) +
                          " lies past the end of the file");
        }
        if (i > 0 && position < previous) {
            throw corrupt("corrupt CSO index: entry " + std::to_string(block) + " goes backwards");
        }
        if (i > 0 && position - previous > maxLength) {
            throw corrupt("corrupt CSO index: " + blockName(block - 1) +
                          " is longer than any block can be");
        }
        if (i > 0)
            places.back().length = static_cast<std::uint32_t>(position - previous);
        if (i < count)
            places.push_back({position, 0, (entry & kCsoStoredFlag) != 0});
        previous = position;
    }
}

ConversionStats decompressCso(ByteSource& cso, ByteSink& iso, const ConversionOptions& options) {
    CsoReader reader(cso);
    PlainWriter writer(iso);
    return convertImage(reader, writer, options);
}

}  // namespace vz::image
