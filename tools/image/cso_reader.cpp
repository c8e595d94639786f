/*
 * Opens CSO and ZSO images for reading. It picks the format from the four-byte signature, checks
 * the 24-byte header against the file, then turns index entries into block places on request.
 * parseHeader rejects any block size, shift, image size or index placement that does not fit the
 * file, so locate only has to check the entries it reads. Each index entry is a position shifted
 * right by the header's shift, and its top bit marks a stored block.
 */
#include <algorithm>
#include <array>
#include <string>

#include "image/cso.h"
#include "image/little_endian.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

constexpr PackedFormat kCsoFormat{.name = "CSO",
                                  .signature = "CISO",
                                  .unit = "block",
                                  .rawWord = "stored",
                                  .wrapper = Wrapper::Raw,
                                  .lz4 = false};
constexpr PackedFormat kZsoFormat{.name = "ZSO",
                                  .signature = "ZISO",
                                  .unit = "block",
                                  .rawWord = "stored",
                                  .wrapper = Wrapper::Raw,
                                  .lz4 = true};

// ZSO by its signature; anything else is read as CSO, which refuses what is not one.
const PackedFormat& formatOf(std::span<const std::uint8_t> magic) {
    // Only the first four bytes are compared, so every caller must pass at least four.
    return std::equal(magic.begin(), magic.begin() + 4, kZsoFormat.signature) ? kZsoFormat
                                                                              : kCsoFormat;
}

const PackedFormat& formatOf(ByteSource& file) {
    std::array<std::uint8_t, 4> magic{};
    // A file shorter than the signature keeps the zeroed magic and so is taken as CSO.
    if (file.size() >= magic.size())
        file.readAt(0, magic);
    return formatOf(magic);
}

std::string bytesText(std::uint64_t value) {
    return "byte " + std::to_string(value);
}

CsoHeader parseHeader(ByteSource& cso, std::span<const std::uint8_t> raw) {
    const PackedFormat& format = formatOf(raw);
    const std::string& name = cso.name();
    const std::string kind = format.name;
    CsoHeader header;
    // Little-endian fields: the image size at byte 8, the block size at 16, the version at byte 20
    // and the index shift at byte 21. The word at byte 4 is not read.
    header.uncompressedSize = readU64(std::span(raw).subspan(8));
    header.blockSize = readU32(std::span(raw).subspan(16));
    header.version = raw[20];
    header.shift = raw[21];
    if (header.version > 1) {
        throw inputError(name, "unsupported " + kind + " version " + std::to_string(header.version),
                         Failure::Unsupported, kind);
    }
    // The firmware decodes every ZSO block into 2048 bytes.
    if (format.lz4 && header.blockSize != kCsoBlockSize) {
        throw inputError(name, "corrupt ZSO header: block size " +
                                   std::to_string(header.blockSize) + " is not 2048");
    }
    // x & (x - 1) clears the lowest set bit, so it is zero only for powers of two. 4096 passes;
    // 6144 gives 4096 and fails.
    if (header.blockSize < kCsoBlockSize || header.blockSize > kCsoMaxBlockSize ||
        (header.blockSize & (header.blockSize - 1)) != 0) {
        throw inputError(name, "corrupt CSO header: block size " +
                                   std::to_string(header.blockSize) +
                                   " is not a power of two from 2048 to 1 MiB");
    }
    if (header.shift > kCsoMaxShift) {
        throw inputError(name, "corrupt " + kind + " header: index shift " +
                                   std::to_string(header.shift) + " is over 20");
    }
    // With the size under 2^63 and blocks of at least 2048 bytes, indexEnd stays far below 2^64.
    if (header.uncompressedSize >> 63) {
        throw inputError(name, "corrupt " + kind + " header: image size " +
                                   std::to_string(header.uncompressedSize) +
                                   " needs more than 63 bits");
    }
    // Checked before any entry is read, so the first and the end entry both lie inside the file.
    if (header.indexEnd() > cso.size())
        throw inputError(name, "truncated " + kind + " image (index)");
    // The size field sets the length of the index; a wrong one shows where the index meets
    // the data, and where the data ends.
    std::array<std::uint8_t, 4> entry;
    cso.readAt(kCsoHeaderSize, entry);
    const std::uint64_t first = std::uint64_t{readU32(entry) & ~kCsoStoredFlag} << header.shift;
    if (first < header.indexEnd())
        throw inputError(name, "corrupt " + kind + " index: data starts inside the index");
    // Block 0 must start at the index end aligned up to the shift. A 4096-byte image with
    // 2048-byte blocks has 2 blocks and an index ending at 24 + 12 = 36, so at shift 4 the data
    // starts at 48.
    if (first != csoAlignUp(header.indexEnd(), header.shift)) {
        throw inputError(name, "corrupt " + kind +
                                   " image: the size field does not match the index: it "
                                   "ends at " +
                                   bytesText(header.indexEnd()) + ", the data starts at " +
                                   bytesText(first));
    }
    cso.readAt(header.indexEnd() - 4, entry);
    const std::uint32_t last = readU32(entry);
    // The end entry only marks where the last block ends, so it cannot carry the stored flag.
    if (last & kCsoStoredFlag)
        throw inputError(name, "corrupt " + kind + " index: bad end entry");
    const std::uint64_t end = std::uint64_t{last} << header.shift;
    // The file must end at the end entry or less than one alignment unit past it. At shift 4, with
    // the end at 1008, file sizes from 1008 to 1023 pass.
    if (end > cso.size()) {
        throw inputError(name, "truncated " + kind + " image (data ends before the index says)");
    }
    // Writers that pad only before a block leave the file short of the next alignment.
    if (cso.size() - end >= (std::uint64_t{1} << header.shift)) {
        throw inputError(name, "corrupt " + kind + " image: the index ends the data at " +
                                   bytesText(end) + ", but the file goes on to " +
                                   bytesText(cso.size()));
    }
    return header;
}

}  // namespace

// formatOf runs before the base class is built, so the base gets the format that matches the
// file's signature.
CsoReader::CsoReader(ByteSource& cso) : PackedReader(cso, formatOf(cso)) {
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
    // count blocks need count + 1 entries, since a block's length is the next entry's position
    // minus its own. Blocks 5 and 6 read entries 5 to 7, starting at byte 24 + 20.
    std::vector<std::uint8_t> raw(4 * (static_cast<std::size_t>(count) + 1));
    file_.readAt(kCsoHeaderSize + 4 * first, raw);
    std::uint64_t previous = 0;
    // Entry i sets the length of block i − 1. Below count it also opens block i, with length 0 for
    // now and its stored flag.
    for (std::uint32_t i = 0; i <= count; ++i) {
        const std::uint32_t entry = readU32(std::span(raw).subspan(4 * i));
        const std::uint64_t position = std::uint64_t{entry & ~kCsoStoredFlag} << header_.shift;
        const std::uint64_t block = first + i;
        // The end entry is checked too, so the last block cannot run past the file.
        if (position > file_.size()) {
            throw corrupt(std::string("corrupt ") + formatName() + " index: " + blockName(block) +
                          " lies past the end of the file");
        }
        if (i > 0 && position < previous) {
            throw corrupt(std::string("corrupt ") + formatName() + " index: entry " +
                          std::to_string(block) + " goes backwards");
        }
        // The order check above keeps this subtraction from wrapping. With 2048-byte blocks and
        // shift 0, a block may span at most 2048 + 256 + 64 + 1 = 2369 bytes.
        if (i > 0 && position - previous > maxLength) {
            throw corrupt(std::string("corrupt ") + formatName() +
                          " index: " + blockName(block - 1) + " is longer than any block can be");
        }
        if (i > 0)
            places.back().length = static_cast<std::uint32_t>(position - previous);
        if (i < count)
            places.push_back({position, 0, (entry & kCsoStoredFlag) != 0});
        previous = position;
    }
}

// The reader checks the header while it is built, so a broken image fails before anything reaches
// iso.
ConversionStats decompressCso(ByteSource& cso, ByteSink& iso, const ConversionOptions& options) {
    CsoReader reader(cso);
    PlainWriter writer(iso);
    return convertImage(reader, writer, options);
}

}  // namespace vz::image
