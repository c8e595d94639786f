/*
 * Builds a DAX image from a plain image: a header, a table of 32-bit frame offsets, a table of
 * 16-bit frame lengths and, when any frame is kept uncompressed (NC), a table of NC areas, with
 * the frames after them. begin sizes the layout, marks forced frames and reserves zeroed room for
 * the tables. encode deflates a batch's frames into fixed slots and marks with length 0 each frame
 * to be stored raw; append then writes the batch and records where each frame landed. finish
 * settles the NC areas, lays every frame out again into a fresh sink when the reserved room or the
 * NC set no longer fits, and fills the header and tables in place.
 */
#include <algorithm>
#include <array>
#include <string>

#include "image/dax.h"
#include "image/little_endian.h"
#include "image/plain_image.h"

namespace vz::image {
namespace {

// The tables hold 32-bit offsets, so every frame has to end below 2^32 bytes.
constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
// Frames per pass when writeTables fills the tables, so a pass's buffer stays at 4 * 16384 bytes
// for offsets and 2 * 16384 for lengths however many frames there are.
constexpr std::size_t kTableChunk = 16384;

// Where the frames start: the header, then 4 + 2 bytes per frame for the offset and length tables,
// then the NC table only when asked for. With 3 frames and no NC table that is kDaxHeaderSize +
// 18.
std::uint64_t tablesEnd(std::uint64_t frames, bool ncTable) {
    return kDaxHeaderSize + 6 * frames + (ncTable ? kDaxNcTableBytes : 0);
}

// Appends zero bytes so that the tables can later be overwritten with writeAt, which a sink such
// as OutputFile allows only over bytes already written. Each call writes at most 65536 bytes from
// one shared zero array, so 70000 bytes go as 65536 then 4464.
void reserve(ByteSink& sink, std::uint64_t bytes) {
    static const std::array<std::uint8_t, 65536> zeros{};
    while (bytes > 0) {
        std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, zeros.size()));
        sink.write(std::span(zeros.data(), part));
        bytes -= part;
    }
}

// Offsets are 32 bits: a frame must end before 4 GiB.
void checkUnderLimit(const ByteSink& sink, std::uint64_t end, std::uint64_t frame) {
    // The end is exclusive: a frame at 2^32 - 4096 with 4096 bytes gives end 2^32 and fails, while
    // 4095 bytes would pass.
    if (end >= kLimit) {
        throw outputError(sink.name(),
                          "the DAX image would pass 4 GiB at frame " + std::to_string(frame),
                          Failure::TooLarge, "DAX");
    }
}

}  // namespace

void DaxWriter::begin(std::uint64_t imageSize) {
    // The header keeps the image size in 32 bits, so a size of 2^32 or more is refused before
    // anything is written.
    if (imageSize >= kLimit) {
        throw inputError(source_.name(), "too large for a DAX image (it must be under 4 GiB)",
                         Failure::TooLarge, "DAX");
    }
    size_ = imageSize;
    // The cast stays in range because size_ is already under 2^32.
    frames_ = static_cast<std::uint32_t>(blockCount(size_, kDaxFrameSize));
    // Bytes of the last frame after frames_ - 1 full ones: with size_ = 2 * kDaxFrameSize + 100
    // and 3 frames it is 100; an image with no frames gets 0.
    lastLength_ =
        frames_ == 0
            ? 0
            : static_cast<std::uint32_t>(size_ - std::uint64_t{frames_ - 1} * kDaxFrameSize);
    // encode only makes a frame NC through a threshold, a forced range, or a result of exactly
    // frame size, and that last case also needs ncPossible_; without either option no frame
    // becomes NC, and the NC table is not reserved.
    ncPossible_ = options_.threshold.has_value() || !options_.forced.empty();
    layout_.offsets.resize(frames_);
    layout_.lengths.resize(frames_);
    layout_.nc.assign(frames_, false);
    forced_.assign(frames_, false);
    // Forced ranges are clamped to the image: the sum is taken in 64 bits so first + count cannot
    // wrap, and frames at or past frames_ are ignored.
    for (const FrameRange& range : options_.forced) {
        for (std::uint64_t f = range.first;
             f < std::uint64_t{range.first} + range.count && f < frames_; ++f) {
            forced_[f] = true;
        }
    }
    sink_ = newSink_();
    // The reserve has to come first: append records offsets as sink positions, so the frames must
    // begin right after the room the tables will fill.
    reserve(*sink_, tablesEnd(frames_, ncPossible_));
}

void DaxWriter::encode(ImageBatch& batch, WorkerCodecs& codecs) const {
    // encode is const and touches only the batch and state fixed in begin. Frame i of the batch
    // gets its own kDaxMaxFrameLength slot in batch.encoded, and a length left at 0 means the
    // frame is to be stored raw.
    const auto first = static_cast<std::uint32_t>(batch.offset / kDaxFrameSize);
    const auto count = static_cast<std::size_t>(blockCount(batch.length, kDaxFrameSize));
    batch.encoded.resize(count * kDaxMaxFrameLength);
    batch.lengths.assign(count, 0);
    BlockDeflater& deflater = codecs.deflater(options_.level, Wrapper::Zlib);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t frame = first + static_cast<std::uint32_t>(i);
        // The final partial frame stays compressed, whatever the options.
        bool full = frame + 1 < frames_ || lastLength_ == kDaxFrameSize;
        // A forced full frame is not compressed at all and keeps length 0.
        if (full && forced_[frame])
            continue;
        auto in =
            std::span(batch.plain).subspan(i * kDaxFrameSize, full ? kDaxFrameSize : lastLength_);
        auto out = std::span(batch.encoded).subspan(i * kDaxMaxFrameLength, kDaxMaxFrameLength);
        auto length = deflater.compress(in, out);
        // No value from compress means the stream did not fit the slot.
        if (!length)
            throw std::runtime_error("zlib: a frame did not fit its buffer");
        bool overThreshold = options_.threshold && *length > *options_.threshold;
        // Some readers take a frame of exactly 8192 bytes for a raw one.
        bool lookRaw = ncPossible_ && *length == kDaxFrameSize;
        // Such frames keep length 0 and are written raw by append; a partial last frame keeps its
        // compressed length even when it is over the threshold or frame-sized.
        if (full && (overThreshold || lookRaw))
            continue;
        batch.lengths[i] = static_cast<std::uint32_t>(*length);
    }
}

void DaxWriter::append(ImageBatch& batch) {
    // position follows the sink's end, so each frame's recorded offset is where its bytes will
    // land once writeAll has written the pieces in order.
    const auto first = static_cast<std::uint32_t>(batch.offset / kDaxFrameSize);
    batch.pieces.clear();
    std::uint64_t position = sink_->written();
    for (std::size_t i = 0; i < batch.lengths.size(); ++i) {
        std::uint32_t frame = first + static_cast<std::uint32_t>(i);
        // Length 0 from encode means a raw frame, written as its full kDaxFrameSize plain bytes;
        // only full frames get 0, so the subspan stays inside batch.plain.
        bool nc = batch.lengths[i] == 0;
        std::size_t length = nc ? kDaxFrameSize : batch.lengths[i];
        // Checked before the offset is stored, so every offset kept fits the 32-bit table.
        checkUnderLimit(*sink_, position + length, frame);
        layout_.offsets[frame] = static_cast<std::uint32_t>(position);
        layout_.lengths[frame] = static_cast<std::uint16_t>(length);
        layout_.nc[frame] = nc;
        batch.pieces.push_back(
            nc ? std::span<const std::uint8_t>(batch.plain).subspan(i * kDaxFrameSize, length)
               : std::span<const std::uint8_t>(batch.encoded)
                     .subspan(i * kDaxMaxFrameLength, length));
        position += length;
    }
    // The pieces point into batch.plain and batch.encoded, so both must stay unchanged until this
    // returns.
    sink_->writeAll(batch.pieces);
}

void DaxWriter::finish() {
    bool merged = !mergeNcAreas(layout_.nc).empty();
    areas_ = ncAreasOf(layout_.nc);
    bool ncTable = !areas_.empty();
    // The frames already written sit after table room sized by ncPossible_ in begin. When merging
    // made more frames NC, or the NC table turns out needed or unneeded against that reserve, the
    // frames have to move, so relayout rewrites them before the tables go in.
    if (merged || ncTable != ncPossible_)
        relayout(ncTable);
    writeTables(ncTable);
}

BlockCounts DaxWriter::packedBlocks() const {
    // All frames, and how many of them are stored raw.
    return {frames_,
            static_cast<std::uint64_t>(std::count(layout_.nc.begin(), layout_.nc.end(), true))};
}

// Lays the frames out again once merging has made more of them NC, or once no NC area is
// left and the image goes without the NC table.
void DaxWriter::relayout(bool ncTable) {
    // The old sink lives until this method returns, since frames that stay compressed are read
    // back from it; raw frames come from the source image, as frames made NC by merging were
    // written compressed.
    std::unique_ptr<ByteSink> first = std::move(sink_);
    sink_ = newSink_();
    reserve(*sink_, tablesEnd(frames_, ncTable));
    RangeReader image(source_);
    std::vector<std::uint8_t> buffer(kDaxMaxFrameLength);
    for (std::uint32_t frame = 0; frame < frames_; ++frame) {
        // Offsets are assigned afresh in frame order, under the same 4 GiB check as in append.
        std::size_t length = layout_.nc[frame] ? kDaxFrameSize : layout_.lengths[frame];
        auto bytes = std::span(buffer.data(), length);
        if (layout_.nc[frame]) {
            image.read(frame * std::uint64_t{kDaxFrameSize}, bytes);
        } else {
            first->readBack(layout_.offsets[frame], bytes);
        }
        checkUnderLimit(*sink_, sink_->written() + length, frame);
        layout_.offsets[frame] = static_cast<std::uint32_t>(sink_->written());
        layout_.lengths[frame] = static_cast<std::uint16_t>(length);
        sink_->write(bytes);
    }
}

void DaxWriter::writeTables(bool ncTable) {
    // Bytes 0-3 get the text DAX with its terminating zero, since copy_n takes 4 chars; 4-7 the
    // image size, 8-11 a 1 when the NC table follows, 12-15 the NC area count. The rest of the
    // header stays zero.
    std::array<std::uint8_t, kDaxHeaderSize> header{};
    std::copy_n("DAX", 4, header.begin());
    writeU32(std::span(header).subspan(4), static_cast<std::uint32_t>(size_));
    writeU32(std::span(header).subspan(8), ncTable ? 1 : 0);
    writeU32(std::span(header).subspan(12), static_cast<std::uint32_t>(areas_.size()));
    sink_->writeAt(0, header);
    std::vector<std::uint8_t> chunk;
    // Each pass fills part of both tables: with 20000 frames the first pass writes entries 0-16383
    // and the second 3616 more, its offsets at kDaxHeaderSize + 65536 and its lengths at
    // kDaxHeaderSize + 80000 + 32768.
    for (std::size_t first = 0; first < frames_; first += kTableChunk) {
        std::size_t count = std::min<std::size_t>(kTableChunk, frames_ - first);
        chunk.assign(4 * count, 0);
        for (std::size_t i = 0; i < count; ++i)
            writeU32(std::span(chunk).subspan(4 * i), layout_.offsets[first + i]);
        sink_->writeAt(kDaxHeaderSize + 4 * first, chunk);
        chunk.assign(2 * count, 0);
        for (std::size_t i = 0; i < count; ++i)
            writeU16(std::span(chunk).subspan(2 * i), layout_.lengths[first + i]);
        sink_->writeAt(kDaxHeaderSize + 4 * std::uint64_t{frames_} + 2 * first, chunk);
    }
    if (!ncTable)
        return;
    // The whole 192-entry array, so readers with fixed arrays and readers that go by the
    // count both find what they expect.
    std::vector<std::uint8_t> table(kDaxNcTableBytes, 0);
    // Each area takes 8 bytes, first frame then frame count; entries after areas_.size() stay
    // zero.
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        writeU32(std::span(table).subspan(8 * i), areas_[i].first);
        writeU32(std::span(table).subspan(8 * i + 4), areas_[i].count);
    }
    // Right after the length table, where tablesEnd counted room for it.
    sink_->writeAt(kDaxHeaderSize + 6 * std::uint64_t{frames_}, table);
}

DaxResult compressToDax(ByteSource& iso, const SinkFactory& newSink, const DaxCompressOptions& dax,
                        const ConversionOptions& options) {
    PlainReader reader(iso);
    // The writer uses the reader as its source, both for the name in size errors and for raw
    // frames in relayout.
    DaxWriter writer(newSink, dax, reader);
    DaxResult result;
    result.stats = convertImage(reader, writer, options);
    // Taken from the writer before it is destroyed at return.
    result.areas = writer.areas();
    result.sink = writer.takeSink();
    return result;
}

}  // namespace vz::image
