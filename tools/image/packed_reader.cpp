/*
 * Fetches and decodes blocks for the CSO, ZSO and DAX readers. fetch asks the subclass's locate
 * where each block of a batch lies, then reads them into one buffer. It reads once when the blocks
 * follow each other in the file, or once per block when they do not, and records each block's slot
 * as a PackedPiece. decode, on a worker, copies, LZ4-decodes or inflates each piece into its
 * block's slot of batch.plain. It rejects short or malformed blocks, and blocks that hold nonzero
 * bytes past the image's end.
 */
#include "image/packed_reader.h"

#include <algorithm>

namespace vz::image {

// Both failures here are WrongFormat failures carrying the format's name, unlike the corrupt
// errors raised by decode.
void PackedReader::readHeader(std::span<std::uint8_t> header) const {
    auto notThisFormat = [&](const std::string& why) {
        return inputError(file_.name(), std::string("not a ") + format_.name + " image " + why,
                          Failure::WrongFormat, format_.name);
    };
    if (file_.size() < header.size())
        throw notThisFormat("(too short)");
    file_.readAt(0, header);
    // Only the first four bytes are compared.
    if (!std::equal(header.begin(), header.begin() + 4, format_.signature))
        throw notThisFormat(std::string("(no ") + format_.signature + " signature)");
}

std::string PackedReader::blockName(std::uint64_t block) const {
    return std::string(format_.unit) + " " + std::to_string(block);
}

void PackedReader::fetch(ImageBatch& batch) const {
    const std::uint64_t first = batch.offset / blockSize();
    // A batch of 256 KiB with 2048-byte blocks covers 128 blocks; a last batch of 1000 bytes still
    // covers one.
    const auto count = static_cast<std::uint32_t>(blockCount(batch.length, blockSize()));
    std::vector<BlockPlace> places;
    places.reserve(count);
    locate(first, count, places);
    PackedBlocks& packed = batch.packed;
    packed.firstBlock = first;
    packed.pieces.clear();
    std::size_t total = 0;
    bool contiguous = true;
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const BlockPlace& place = places[i];
        // Pieces lie back to back in packed.bytes in block order, whatever their order in the
        // file.
        packed.pieces.push_back({total, place.length, place.raw});
        total += place.length;
        // The blocks count as contiguous only when each starts exactly where the previous one
        // ended.
        if (i > 0 && place.offset != places[i - 1].offset + places[i - 1].length)
            contiguous = false;
        end = std::max(end, place.offset + place.length);
    }
    packed.bytes.resize(total);
    if (contiguous && !places.empty()) {
        file_.readAt(places[0].offset, packed.bytes);
    } else {
        for (std::size_t i = 0; i < places.size(); ++i) {
            file_.readAt(places[i].offset,
                         std::span(packed.bytes).subspan(packed.pieces[i].at, places[i].length));
        }
    }
    // The farthest file byte read, which the progress callback reports as input handled.
    batch.inputEnd = end;
}

void PackedReader::decode(ImageBatch& batch, WorkerCodecs& codecs) const {
    const PackedBlocks& packed = batch.packed;
    const std::uint32_t unit = blockSize();
    for (std::size_t i = 0; i < packed.pieces.size(); ++i) {
        const PackedPiece& piece = packed.pieces[i];
        const std::uint64_t block = packed.firstBlock + i;
        // The block's bytes inside the image: with size 5000 and 2048-byte blocks, block 2 holds
        // 904.
        const auto imageBytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(unit, size() - block * unit));
        // The firmware's LZ4 decoder trusts the output size: every block is a whole one.
        const std::size_t needed = format_.lz4 ? unit : imageBytes;
        auto in = std::span(packed.bytes).subspan(piece.at, piece.length);
        auto room = std::span(batch.plain).subspan(i * unit, unit);
        std::size_t got = 0;
        if (piece.raw) {
            // A raw piece longer than a block is cut to one block.
            got = std::min<std::size_t>(in.size(), unit);
            if (got < needed) {
                throw corrupt(std::string("corrupt ") + format_.name + " image: " +
                              format_.rawWord + " " + blockName(block) + " is too short");
            }
            std::copy_n(in.begin(), got, room.begin());
        } else if (format_.lz4) {
            if (!lz4DecodeExact(in, room)) {
                throw corrupt(std::string("corrupt ") + format_.name +
                              " image: " + blockName(block) + " does not decode to " +
                              std::to_string(unit) + " bytes");
            }
            got = unit;
        } else {
            auto produced = codecs.inflater().inflate(format_.wrapper, in, room);
            // Either exactly the image bytes or a whole zero-padded block is accepted.
            if (!produced || (*produced != imageBytes && *produced != unit)) {
                throw corrupt(std::string("corrupt ") + format_.name +
                              " image: " + blockName(block) + " does not inflate to " +
                              std::to_string(imageBytes) + " bytes");
            }
            got = *produced;
        }
        // For a full block this range is empty; for the last block, only zero padding passes.
        if (!std::all_of(room.begin() + static_cast<std::ptrdiff_t>(imageBytes),
                         room.begin() + static_cast<std::ptrdiff_t>(got),
                         [](std::uint8_t byte) { return byte == 0; })) {
            throw corrupt(std::string("corrupt ") + format_.name + " image: " + blockName(block) +
                          " holds data past the end of the image");
        }
    }
}

}  // namespace vz::image
