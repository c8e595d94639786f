/*
 * Writes CSO and ZSO images in one pass. begin writes the header and fills the index room with
 * zeros. encode compresses each 2048-byte block of a batch into its own slot. append lays the
 * blocks out with alignment padding and queues their index entries. finish adds the end entry and
 * writes the rest of the index through writeAt, so the sink must allow overwriting what begin
 * wrote. append must see batches in image order, because each index entry comes from the sink's
 * current length.
 */
#include <algorithm>
#include <array>

#include "image/cso.h"
#include "image/little_endian.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

constexpr std::size_t kIndexFlushEntries = 16384;
// The largest value an entry can hold once the top bit is kept for the stored flag.
constexpr std::uint64_t kMaxPosition = 0x7fffffffu;

}  // namespace

unsigned csoIndexShift(std::uint64_t uncompressedSize) {
    std::uint64_t blocks = blockCount(uncompressedSize, kCsoBlockSize);
    // Tries shifts from 0 up and returns the first whose worst case fits, the worst case being
    // every block stored and padded. A 4 GiB image has 2097152 blocks. That is over the limit at
    // shifts 0 and 1, so shift 2 is returned, with a largest entry near 2^30.
    for (unsigned shift = 0; shift < kCsoMaxShift; ++shift) {
        std::uint64_t largest = csoAlignUp(kCsoHeaderSize + 4 * (blocks + 1), shift) +
                                blocks * csoAlignUp(kCsoBlockSize, shift);
        if ((largest >> shift) <= kMaxPosition)
            return shift;
    }
    return kCsoMaxShift;
}

void CsoWriter::begin(std::uint64_t imageSize) {
    const std::uint64_t blocks = blockCount(imageSize, kCsoBlockSize);
    shift_ = csoIndexShift(imageSize);
    const std::size_t unit = std::size_t{1} << shift_;
    // A compressed block gets only the block size less one alignment unit, so with its padding it
    // still ends before a stored block would. At shift 2 the limit is 2044 bytes; from shift 11 up
    // it is 0 and every block is stored.
    maxCompressed_ = unit < kCsoBlockSize ? kCsoBlockSize - unit : 0;
    counts_.blocks = blocks;

    std::array<std::uint8_t, kCsoHeaderSize> header{};
    // The same layout the reader parses, with the version set to 1.
    std::copy_n(codec_ == CsoCodec::Lz4 ? "ZISO" : "CISO", 4, header.begin());
    writeU32(std::span(header).subspan(4), kCsoHeaderSize);
    writeU64(std::span(header).subspan(8), imageSize);
    writeU32(std::span(header).subspan(16), kCsoBlockSize);
    header[20] = 1;
    header[21] = static_cast<std::uint8_t>(shift_);
    sink_.write(header);
    // The index is written once the blocks are placed; its room and the alignment now.
    zeros_.assign(std::max<std::size_t>(unit, 65536), 0);
    // The room ends at the first aligned position after the index, which is where the reader
    // expects block 0.
    std::uint64_t reserve = csoAlignUp(kCsoHeaderSize + 4 * (blocks + 1), shift_) - kCsoHeaderSize;
    while (reserve > 0) {
        std::size_t part =
            static_cast<std::size_t>(std::min<std::uint64_t>(reserve, zeros_.size()));
        sink_.write(std::span(zeros_.data(), part));
        reserve -= part;
    }
}

void CsoWriter::encode(ImageBatch& batch, WorkerCodecs& codecs) const {
    const auto count = static_cast<std::size_t>(blockCount(batch.length, kCsoBlockSize));
    // Each block owns a 2048-byte slot, so append finds block i at i × 2048 however short it
    // compressed.
    batch.encoded.resize(count * kCsoBlockSize);
    batch.lengths.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = i * kCsoBlockSize;
        auto in = std::span(batch.plain).subspan(at, kCsoBlockSize);
        // A block compresses only when it ends, padding included, before the block size.
        auto out = std::span(batch.encoded).subspan(at, maxCompressed_);
        auto length = codec_ == CsoCodec::Lz4
                          ? codecs.lz4(level_).compress(in, out)
                          : codecs.deflater(level_, Wrapper::Raw).compress(in, out);
        // An empty result from the codec is recorded as 0, which append takes as a stored block.
        batch.lengths[i] = length ? static_cast<std::uint32_t>(*length) : 0;
    }
}

void CsoWriter::append(ImageBatch& batch) {
    batch.pieces.clear();
    std::uint64_t position = sink_.written();
    for (std::size_t i = 0; i < batch.lengths.size(); ++i) {
        std::size_t at = i * kCsoBlockSize;
        // Padding after every block keeps each start aligned, so the shift drops no set bits.
        std::uint32_t entry = static_cast<std::uint32_t>(position >> shift_);
        std::size_t length = batch.lengths[i];
        if (length == 0) {
            writeIndex(entry | kCsoStoredFlag);
            batch.pieces.push_back(std::span(batch.plain).subspan(at, kCsoBlockSize));
            length = kCsoBlockSize;
            ++counts_.raw;
        } else {
            writeIndex(entry);
            batch.pieces.push_back(std::span(batch.encoded).subspan(at, length));
        }
        std::size_t padding =
            static_cast<std::size_t>(csoAlignUp(position + length, shift_) - position - length);
        if (padding)
            batch.pieces.push_back(std::span(zeros_.data(), padding));
        position += length + padding;
    }
    // The pieces point into the batch and into zeros_, so they are written before the batch is
    // handed back.
    sink_.writeAll(batch.pieces);
}

void CsoWriter::finish() {
    // The end entry is the length of the finished file, which the last padding left aligned.
    writeIndex(static_cast<std::uint32_t>(sink_.written() >> shift_));
    flushIndex();
}

// Index entries go out in runs, so the index of any image costs a fixed amount of memory.
void CsoWriter::writeIndex(std::uint32_t entry) {
    std::array<std::uint8_t, 4> bytes;
    writeU32(bytes, entry);
    pendingIndex_.insert(pendingIndex_.end(), bytes.begin(), bytes.end());
    // Entries are written in runs of 16384, which is 64 KiB, and each run lands right after the
    // previous one.
    if (pendingIndex_.size() >= 4 * kIndexFlushEntries)
        flushIndex();
}

void CsoWriter::flushIndex() {
    sink_.writeAt(indexOffset_, pendingIndex_);
    indexOffset_ += pendingIndex_.size();
    pendingIndex_.clear();
}

ConversionStats compressToCso(ByteSource& iso, ByteSink& cso, int level,
                              const ConversionOptions& options, CsoCodec codec) {
    PlainReader reader(iso);
    CsoWriter writer(cso, level, codec);
    return convertImage(reader, writer, options);
}

}  // namespace vz::image
