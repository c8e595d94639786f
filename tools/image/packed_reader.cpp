#include "image/packed_reader.h"

#include <algorithm>

namespace vz::image {

void PackedReader::readHeader(std::span<std::uint8_t> header) const {
    const std::string kind = std::string("not a ") + format_.name + " image";
    if (file_.size() < header.size())
        throw corrupt(kind + " (too short)");
    file_.readAt(0, header);
    if (!std::equal(header.begin(), header.begin() + 4, format_.signature))
        throw corrupt(kind + " (no " + format_.signature + " signature)");
}

std::string PackedReader::blockName(std::uint64_t block) const {
    return std::string(format_.unit) + " " + std::to_string(block);
}

void PackedReader::fetch(ImageBatch& batch) const {
    const std::uint64_t first = batch.offset / blockSize();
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
        packed.pieces.push_back({total, place.length, place.raw});
        total += place.length;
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
    batch.inputEnd = end;
}

void PackedReader::decode(ImageBatch& batch, WorkerCodecs& codecs) const {
    const PackedBlocks& packed = batch.packed;
    const std::uint32_t unit = blockSize();
    for (std::size_t i = 0; i < packed.pieces.size(); ++i) {
        const PackedPiece& piece = packed.pieces[i];
        const std::uint64_t block = packed.firstBlock + i;
        const std::size_t expected =
            format_.padsLastBlock
                ? unit
                : static_cast<std::size_t>(std::min<std::uint64_t>(unit, size() - block * unit));
        auto in = std::span(packed.bytes).subspan(piece.at, piece.length);
        auto out = std::span(batch.plain).subspan(i * unit, expected);
        if (piece.raw) {
            if (in.size() < expected) {
                throw corrupt(std::string("corrupt ") + format_.name + " image: " +
                              format_.rawWord + " " + blockName(block) + " is too short");
            }
            std::copy_n(in.begin(), expected, out.begin());
        } else if (format_.lz4 ? !lz4DecodeExact(in, out)
                               : !codecs.inflater().inflateExact(format_.wrapper, in, out)) {
            throw corrupt(std::string("corrupt ") + format_.name + " image: " + blockName(block) +
                          (format_.lz4 ? " does not decode to " : " does not inflate to ") +
                          std::to_string(expected) + " bytes");
        }
    }
}

}  // namespace vz::image
