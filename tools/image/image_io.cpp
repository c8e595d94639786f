#include "image/image_io.h"

#include <algorithm>
#include <memory>

#include "image/pipeline.h"

namespace vz::image {
namespace {

// Large enough that handing batches between threads costs nothing next to the work, small
// enough that the batches in flight stay a few MiB.
constexpr std::size_t kBatchBytes = 256 * 1024;
// What the batches in flight may hold at most, whatever the block size and the number of
// workers: a batch of one 1 MiB block weighs as much as four of 256 KiB.
constexpr std::size_t kBatchMemory = 24 << 20;

std::size_t roundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

}  // namespace

void placeBatch(ImageBatch& batch, std::uint64_t offset, std::size_t length, std::size_t unit) {
    batch.offset = offset;
    batch.length = length;
    batch.inputEnd = offset + length;
    batch.packed.pieces.clear();
    batch.plain.resize(roundUp(length, unit));
}

void decodeBatch(const ImageReader& reader, ImageBatch& batch, WorkerCodecs& codecs,
                 std::uint32_t padUnit) {
    reader.decode(batch, codecs);
    // Only as far as a writer reads: a reader's last block may be far larger.
    const auto end = static_cast<std::ptrdiff_t>(roundUp(batch.length, padUnit));
    std::fill(batch.plain.begin() + static_cast<std::ptrdiff_t>(batch.length),
              batch.plain.begin() + end, 0);
}

std::size_t batchBytesFor(std::uint32_t unit) {
    return std::max<std::size_t>(kBatchBytes, unit);
}

std::size_t batchesInFlight(unsigned workers, std::size_t batchBytes, unsigned buffers) {
    const std::size_t wanted = 2 * static_cast<std::size_t>(workers) + 2;
    return std::min(wanted, kBatchMemory / (buffers * batchBytes));
}

Inflater& WorkerCodecs::inflater() {
    if (!inflater_)
        inflater_.emplace();
    return *inflater_;
}

BlockDeflater& WorkerCodecs::deflater(int level, Wrapper wrapper) {
    if (!deflater_)
        deflater_.emplace(level, wrapper);
    return *deflater_;
}

BlockLz4& WorkerCodecs::lz4(int level) {
    if (!lz4_)
        lz4_.emplace(level);
    return *lz4_;
}

ConversionStats convertImage(ImageReader& reader, ImageWriter& writer,
                             const ConversionOptions& options) {
    const std::uint64_t size = reader.size();
    // Block sizes are powers of two, so the largest is a multiple of the others.
    const std::uint32_t unit = std::max(reader.blockSize(), writer.blockSize());
    const std::size_t batchBytes = batchBytesFor(unit);
    writer.begin(size);
    BlockCounts read;
    std::uint64_t next = 0;
    // A batch holds the image bytes, and the packed bytes read or written.
    Pipeline<ImageBatch, WorkerCodecs>::run(
        options.threads, batchesInFlight(options.threads, batchBytes, 3),
        [] { return std::make_unique<WorkerCodecs>(); },
        [&](ImageBatch& batch) {
            if (next == size)
                return false;
            placeBatch(batch, next,
                       static_cast<std::size_t>(std::min<std::uint64_t>(batchBytes, size - next)),
                       unit);
            reader.fetch(batch);
            next += batch.length;
            return true;
        },
        [&](ImageBatch& batch, WorkerCodecs& codecs) {
            decodeBatch(reader, batch, codecs, writer.blockSize());
            writer.encode(batch, codecs);
        },
        [&](ImageBatch& batch) {
            writer.append(batch);
            read.blocks += batch.packed.pieces.size();
            read.raw += static_cast<std::uint64_t>(
                std::count_if(batch.packed.pieces.begin(), batch.packed.pieces.end(),
                              [](const PackedPiece& piece) { return piece.raw; }));
            if (options.progress)
                options.progress(batch.inputEnd, reader.inputSize());
        },
        options.times);
    writer.finish();
    BlockCounts written = writer.packedBlocks();
    BlockCounts counted = written.blocks ? written : read;
    return {reader.inputSize(), writer.outputBytes(), counted.blocks, counted.raw};
}

void RangeReader::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    placeBatch(batch_, offset, out.size(), reader_.blockSize());
    reader_.fetch(batch_);
    decodeBatch(reader_, batch_, codecs_, 1);
    std::copy_n(batch_.plain.begin(), out.size(), out.begin());
}

}  // namespace vz::image
