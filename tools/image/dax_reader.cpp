/*
 * Opens DAX images for reading. The constructor reads the 32-byte header and checks the version,
 * the NC area count and where the tables end, then turns the NC table into one flag per frame.
 * locate reads the offsets and lengths of the frames asked for and checks each frame against the
 * frame data. The tables follow the header in order: 4-byte offsets for all frames, then 2-byte
 * lengths, then the NC table.
 */
#include <algorithm>
#include <array>
#include <string>

#include "image/dax.h"
#include "image/little_endian.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

constexpr PackedFormat kDaxFormat{.name = "DAX",
                                  .signature = "DAX",
                                  .unit = "frame",
                                  .rawWord = "NC",
                                  .wrapper = Wrapper::Zlib,
                                  .lz4 = false};

}  // namespace

DaxReader::DaxReader(ByteSource& dax) : PackedReader(dax, kDaxFormat) {
    const std::string& name = dax.name();
    std::array<std::uint8_t, kDaxHeaderSize> header;
    readHeader(header);
    // Little-endian fields: the image size at byte 4, the version at 8 and the NC area count at
    // 12. The size field holds only 32 bits.
    size_ = readU32(std::span(header).subspan(4));
    version_ = readU32(std::span(header).subspan(8));
    const std::uint32_t areaCount = readU32(std::span(header).subspan(12));
    if (version_ > 1)
        throw inputError(name, "unsupported DAX version " + std::to_string(version_),
                         Failure::Unsupported, "DAX");
    // Version 0 has no NC table, so any area count in it is an error. Version 1 may carry up to
    // 192 areas.
    if (version_ == 0 && areaCount != 0) {
        throw inputError(name, "corrupt DAX header: NC areas in a version 0 image");
    }
    if (areaCount > kDaxMaxNcAreas) {
        throw inputError(
            name, "corrupt DAX header: " + std::to_string(areaCount) + " NC areas, more than 192");
    }
    frames_ = static_cast<std::uint32_t>(blockCount(size_, kDaxFrameSize));
    // A 20000-byte image has 3 frames, so its offsets take 12 bytes and its lengths 6, and the NC
    // table starts at 32 + 18 = 50.
    const std::uint64_t areaTable = kDaxHeaderSize + 6 * std::uint64_t{frames_};
    // Writers keep either the areas they use or the whole fixed table of 192.
    const std::uint64_t tablesEnd = areaTable + 8 * std::uint64_t{areaCount};
    // A version 1 image may instead keep the whole 1536-byte table whatever its count, which gives
    // the second place the tables may end.
    const std::uint64_t fullTablesEnd = areaTable + (version_ == 1 ? kDaxNcTableBytes : 0);
    if (tablesEnd > dax.size())
        throw inputError(name, "truncated DAX image (tables)");
    if (frames_ == 0) {
        // With no frames there is no first offset to check, so the file must end where the tables
        // do.
        dataStart_ = dax.size();
        if (dataStart_ != tablesEnd && dataStart_ != fullTablesEnd) {
            throw inputError(name,
                             "corrupt DAX header: the image size is 0, but the file goes "
                             "on past its tables");
        }
    } else {
        std::array<std::uint8_t, 4> first;
        dax.readAt(kDaxHeaderSize, first);
        // Frames follow the tables directly, so frame 0's offset shows where the tables end.
        dataStart_ = readU32(first);
        // The size field sets the length of the tables; a wrong one shows where they meet
        // the frames.
        if (dataStart_ != tablesEnd && dataStart_ != fullTablesEnd) {
            throw inputError(name,
                             "corrupt DAX image: frame 0 lies outside the frame data: the size "
                             "field makes the tables end at byte " +
                                 std::to_string(tablesEnd) + ", frame 0 starts at byte " +
                                 std::to_string(dataStart_));
        }
        // fullTablesEnd was not checked against the file size above, so it is checked here.
        if (dataStart_ > dax.size())
            throw inputError(name, "truncated DAX image (tables)");
    }

    nc_.assign(frames_, false);
    std::vector<std::uint8_t> table(8 * static_cast<std::size_t>(areaCount));
    dax.readAt(areaTable, table);
    for (std::uint32_t i = 0; i < areaCount; ++i) {
        std::uint64_t first = readU32(std::span(table).subspan(8 * i));
        std::uint64_t count = readU32(std::span(table).subspan(8 * i + 4));
        // The sum is taken in 64 bits and cannot wrap. An area ending at the last frame passes.
        if (first + count > frames_) {
            throw inputError(name, "corrupt DAX image: NC area " + std::to_string(i) +
                                       " names frames past the end");
        }
        // Areas that overlap or repeat only mark the same frames again.
        std::fill_n(nc_.begin() + static_cast<std::ptrdiff_t>(first), count, true);
    }
}

void DaxReader::locate(std::uint64_t first, std::uint32_t count,
                       std::vector<BlockPlace>& places) const {
    std::vector<std::uint8_t> raw(6 * static_cast<std::size_t>(count));
    // One buffer takes the count offsets and then the count lengths, read from the two tables.
    file_.readAt(kDaxHeaderSize + 4 * first, std::span(raw.data(), 4 * count));
    file_.readAt(kDaxHeaderSize + 4 * std::uint64_t{frames_} + 2 * first,
                 std::span(raw.data() + 4 * count, 2 * count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t frame = first + i;
        const std::uint64_t from = readU32(std::span(raw).subspan(4 * i));
        const std::uint32_t length = readU16(std::span(raw).subspan(4 * count + 2 * i));
        if (length > kDaxMaxFrameLength) {
            throw corrupt("corrupt DAX image: " + blockName(frame) + " is longer than 9216 bytes");
        }
        // from fits in 32 bits and length is at most 9216, so the sum cannot wrap. Only each
        // frame's own bounds are checked.
        if (from < dataStart_ || from + length > file_.size()) {
            throw corrupt("corrupt DAX image: " + blockName(frame) +
                          " lies outside the frame data");
        }
        // Whether a frame is raw comes from the NC flags built in the constructor.
        places.push_back({from, length, nc_[frame]});
    }
}

// The reader checks the header and tables while it is built, so a broken image fails before
// anything reaches iso.
ConversionStats decompressDax(ByteSource& dax, ByteSink& iso, const ConversionOptions& options) {
    DaxReader reader(dax);
    PlainWriter writer(iso);
    return convertImage(reader, writer, options);
}

}  // namespace vz::image
