// Whole images behind one interface: a reader yields the uncompressed bytes of any range of
// blocks, a writer takes them in order. ISO, CSO, ZSO and DAX each have both, so any reader
// feeds any writer through one pipeline of workers that each read a batch in order, decode and
// compress it alongside the others, and write it in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/byte_buffer.h"
#include "image/conversion.h"
#include "image/zero_block_memo.h"

namespace vz::image {

// How many blocks of blockSize cover `size` bytes.
inline std::uint64_t blockCount(std::uint64_t size, std::uint32_t blockSize) {
    return size / blockSize + (size % blockSize != 0);
}

// One block of a compressed image as its reader found it: raw, or compressed on its own.
struct PackedPiece {
    std::size_t at = 0;  // in PackedBlocks::bytes
    std::uint32_t length = 0;
    bool raw = false;
};

// The blocks of a batch as they lie in a compressed image's file.
struct PackedBlocks {
    std::uint64_t firstBlock = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<PackedPiece> pieces;  // one per block
};

// One stretch of the image on its way from a reader to a writer.
struct ImageBatch {
    std::uint64_t offset = 0;            // of its first byte in the image
    std::size_t length = 0;              // image bytes; only the image's last batch is shorter
    std::uint64_t inputEnd = 0;          // bytes of the input file handled once it is written
    PackedBlocks packed;                 // what a compressed image's reader fetched
    ByteBuffer plain;                    // the image bytes, zero-padded to whole blocks
    std::vector<std::uint8_t> encoded;   // what the writer compressed, a slot per block
    std::vector<std::uint32_t> lengths;  // per block: compressed length; 0 keeps it raw
    std::vector<std::span<const std::uint8_t>> pieces;  // what the writer appends
};

// One worker's codecs, made on first use: a worker that only inflates never pays for a
// compressor.
class WorkerCodecs {
  public:
    Inflater& inflater();
    BlockDeflater& deflater(int level, Wrapper wrapper);
    BlockLz4& lz4(int level);

  private:
    std::optional<Inflater> inflater_;
    std::optional<BlockDeflater> deflater_;
    std::optional<BlockLz4> lz4_;
};

struct BlockCounts {
    std::uint64_t blocks = 0;
    std::uint64_t raw = 0;  // kept uncompressed
};

class ImageReader {
  public:
    virtual ~ImageReader() = default;
    virtual const std::string& name() const = 0;  // of the file read
    virtual std::uint64_t size() const = 0;       // of the uncompressed image
    virtual std::uint32_t blockSize() const = 0;
    virtual std::uint64_t inputSize() const = 0;  // of the file read
    // Reads from the file what the batch's range needs, into batch.packed or, for a plain
    // image, straight into batch.plain. The range starts on a block; one batch at a time, in
    // order.
    virtual void fetch(ImageBatch& batch) const = 0;
    // On a worker: the image bytes of the batch into batch.plain.
    virtual void decode(ImageBatch& batch, WorkerCodecs& codecs) const = 0;
};

class ImageWriter {
  public:
    virtual ~ImageWriter() = default;
    virtual std::uint32_t blockSize() const = 0;
    // Once, before any block.
    virtual void begin(std::uint64_t imageSize) = 0;
    // On a worker: compresses batch.plain.
    virtual void encode(ImageBatch& batch, WorkerCodecs& codecs) const = 0;
    // One batch at a time, in image order.
    virtual void append(ImageBatch& batch) = 0;
    // Once, after the last block.
    virtual void finish() = 0;
    virtual std::uint64_t outputBytes() const = 0;
    // The blocks of a compressed output; nothing for a plain one.
    virtual BlockCounts packedBlocks() const { return {}; }
};

// Sizes the batch for the image bytes [offset, offset + length), in whole blocks of `unit`.
void placeBatch(ImageBatch& batch, std::uint64_t offset, std::size_t length, std::size_t unit);
// On a worker: the image bytes of a fetched batch into batch.plain, and zeros from its length
// to the end of its last block of `padUnit` bytes, which a writer compresses whole.
void decodeBatch(const ImageReader& reader, ImageBatch& batch, WorkerCodecs& codecs,
                 std::uint32_t padUnit);

// How many image bytes a batch holds for blocks of `unit` bytes.
std::size_t batchBytesFor(std::uint32_t unit);
// How many batches may be in flight: two per worker and two more, as long as they fit in a
// fixed amount of memory; each weighs `buffers` times its image bytes.
std::size_t batchesInFlight(unsigned workers, std::size_t batchBytes, unsigned buffers);

// Reads the whole image through the writer. The stats count the blocks of the compressed
// side: the output's when it is compressed, else the input's.
ConversionStats convertImage(ImageReader& reader, ImageWriter& writer,
                             const ConversionOptions& options);

// The image bytes of any range, read on the calling thread.
class RangeReader {
  public:
    explicit RangeReader(const ImageReader& reader) : reader_(reader) {}
    // `out` starts at `offset`, which lies on a block of the reader.
    void read(std::uint64_t offset, std::span<std::uint8_t> out);

  private:
    const ImageReader& reader_;
    ImageBatch batch_;
    WorkerCodecs codecs_;
};

}  // namespace vz::image
