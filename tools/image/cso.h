// CSO v1 images: a header, an index of block positions, and raw-deflate or stored blocks. ZSO
// images are the same with LZ4 blocks in place of the deflate streams.
#pragma once

#include <cstdint>
#include <vector>

#include "image/byte_io.h"
#include "image/conversion.h"
#include "image/image_io.h"
#include "image/packed_reader.h"

namespace vz::image {

inline constexpr std::uint32_t kCsoHeaderSize = 0x18;
inline constexpr std::uint32_t kCsoBlockSize = 2048;
inline constexpr std::uint32_t kCsoStoredFlag = 0x80000000u;
inline constexpr unsigned kCsoMaxShift = 20;
inline constexpr std::uint32_t kCsoMaxBlockSize = 1u << 20;

// What compresses the blocks: deflate makes a CSO image, LZ4 a ZSO image.
enum class CsoCodec { Deflate, Lz4 };

struct CsoHeader {
    std::uint64_t uncompressedSize = 0;
    std::uint32_t blockSize = 0;
    unsigned version = 0;
    unsigned shift = 0;
    std::uint64_t blocks() const { return blockCount(uncompressedSize, blockSize); }
    std::uint64_t indexEnd() const { return kCsoHeaderSize + 4 * (blocks() + 1); }
};

// The first position of the alignment at or after `value`.
inline std::uint64_t csoAlignUp(std::uint64_t value, unsigned shift) {
    const std::uint64_t unit = std::uint64_t{1} << shift;
    return (value + unit - 1) & ~(unit - 1);
}

// The smallest index shift whose positions can reach the largest possible output.
unsigned csoIndexShift(std::uint64_t uncompressedSize);

class CsoReader : public PackedReader {
  public:
    // A CSO or a ZSO image, by its signature. Reads and checks the header and the index
    // bounds; any inconsistency is an input error.
    explicit CsoReader(ByteSource& cso);
    std::uint64_t size() const override { return header_.uncompressedSize; }
    std::uint32_t blockSize() const override { return header_.blockSize; }
    const CsoHeader& header() const { return header_; }

  private:
    void locate(std::uint64_t first, std::uint32_t count,
                std::vector<BlockPlace>& places) const override;

    CsoHeader header_;
};

class CsoWriter : public ImageWriter {
  public:
    CsoWriter(ByteSink& sink, int level, CsoCodec codec)
        : sink_(sink), level_(level), codec_(codec) {}
    std::uint32_t blockSize() const override { return kCsoBlockSize; }
    void begin(std::uint64_t imageSize) override;
    void encode(ImageBatch& batch, WorkerCodecs& codecs) const override;
    void append(ImageBatch& batch) override;
    void finish() override;
    std::uint64_t outputBytes() const override { return sink_.written(); }
    BlockCounts packedBlocks() const override { return counts_; }

  private:
    void writeIndex(std::uint32_t entry);
    void flushIndex();

    ByteSink& sink_;
    int level_;
    CsoCodec codec_;
    unsigned shift_ = 0;
    std::size_t maxCompressed_ = 0;  // a compressed block must end, padded, before 2048
    std::vector<std::uint8_t> zeros_;
    std::vector<std::uint8_t> pendingIndex_;
    std::uint64_t indexOffset_ = kCsoHeaderSize;
    BlockCounts counts_;
};

ConversionStats compressToCso(ByteSource& iso, ByteSink& cso, int level,
                              const ConversionOptions& options, CsoCodec codec = CsoCodec::Deflate);
// A CSO or a ZSO image, by its signature.
ConversionStats decompressCso(ByteSource& cso, ByteSink& iso, const ConversionOptions& options);

}  // namespace vz::image
