// DAX images: a header, tables of frame offsets and lengths, an optional table of NC areas,
// then zlib frames of 8192 bytes, or raw frames inside NC areas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "image/byte_io.h"
#include "image/conversion.h"
#include "image/image_io.h"
#include "image/nc_areas.h"
#include "image/packed_reader.h"

namespace vz::image {

inline constexpr std::uint32_t kDaxHeaderSize = 0x20;
inline constexpr std::uint32_t kDaxFrameSize = 8192;
inline constexpr std::uint32_t kDaxMaxFrameLength = 9216;
inline constexpr std::uint32_t kDaxNcTableBytes = kDaxMaxNcAreas * 8;

struct DaxCompressOptions {
    int level = 6;
    // NC areas by compressed length: a frame compressing to more than this is kept raw.
    std::optional<std::uint32_t> threshold;
    // Frames kept raw whatever they compress to (video and audio files).
    std::vector<FrameRange> forced;
};

struct DaxResult {
    std::unique_ptr<ByteSink> sink;  // holds the finished image
    ConversionStats stats;           // storedBlocks counts the NC frames
    std::vector<FrameRange> areas;
};

// Opens a fresh, empty output; called once, or twice when the NC areas had to be merged and
// the frames laid out again.
using SinkFactory = std::function<std::unique_ptr<ByteSink>()>;

class DaxReader : public PackedReader {
  public:
    // Reads and checks the header and the NC table; any inconsistency is an input error.
    explicit DaxReader(ByteSource& dax);
    std::uint64_t size() const override { return size_; }
    std::uint32_t blockSize() const override { return kDaxFrameSize; }
    std::uint32_t version() const { return version_; }
    std::vector<FrameRange> areas() const { return ncAreasOf(nc_); }

  private:
    void locate(std::uint64_t first, std::uint32_t count,
                std::vector<BlockPlace>& places) const override;

    std::uint32_t size_ = 0;
    std::uint32_t version_ = 0;
    std::uint32_t frames_ = 0;
    std::uint64_t dataStart_ = 0;
    std::vector<bool> nc_;
};

class DaxWriter : public ImageWriter {
  public:
    // The source is read again when the frames have to be laid out a second time.
    DaxWriter(const SinkFactory& newSink, const DaxCompressOptions& options,
              const ImageReader& source)
        : newSink_(newSink), options_(options), source_(source) {}
    std::uint32_t blockSize() const override { return kDaxFrameSize; }
    void begin(std::uint64_t imageSize) override;
    void encode(ImageBatch& batch, WorkerCodecs& codecs) const override;
    void append(ImageBatch& batch) override;
    void finish() override;
    std::uint64_t outputBytes() const override { return sink_->written(); }
    BlockCounts packedBlocks() const override;
    // The finished image and its NC areas, after finish().
    std::unique_ptr<ByteSink> takeSink() { return std::move(sink_); }
    const std::vector<FrameRange>& areas() const { return areas_; }

  private:
    // What the writer knows of every frame once it has been placed.
    struct Layout {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint16_t> lengths;
        std::vector<bool> nc;
    };
    void relayout(bool ncTable);
    void writeTables(bool ncTable);

    const SinkFactory& newSink_;
    const DaxCompressOptions& options_;
    const ImageReader& source_;
    std::uint64_t size_ = 0;
    std::uint32_t frames_ = 0;
    std::uint32_t lastLength_ = 0;
    bool ncPossible_ = false;
    std::vector<bool> forced_;
    Layout layout_;
    std::unique_ptr<ByteSink> sink_;
    std::vector<FrameRange> areas_;
};

DaxResult compressToDax(ByteSource& iso, const SinkFactory& newSink, const DaxCompressOptions& dax,
                        const ConversionOptions& options);
ConversionStats decompressDax(ByteSource& dax, ByteSink& iso, const ConversionOptions& options);

}  // namespace vz::image
