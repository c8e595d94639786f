// A plain (ISO) image: its bytes as they are.
#pragma once

#include "image/byte_io.h"
#include "image/image_io.h"

namespace vz::image {

// Reads an image whose bytes are the ISO itself, so size and inputSize are both the source's size.
class PlainReader : public ImageReader {
  public:
    explicit PlainReader(ByteSource& source) : source_(source) {}
    const std::string& name() const override { return source_.name(); }
    std::uint64_t size() const override { return source_.size(); }
    std::uint32_t blockSize() const override { return 1; }
    std::uint64_t inputSize() const override { return source_.size(); }
    void fetch(ImageBatch& batch) const override;
    // Nothing to inflate, because fetch already left the finished bytes in batch.plain.
    void decode(ImageBatch&, WorkerCodecs&) const override {}

  private:
    ByteSource& source_;
};

class PlainWriter : public ImageWriter {
  public:
    explicit PlainWriter(ByteSink& sink) : sink_(sink) {}
    std::uint32_t blockSize() const override { return 1; }
    void begin(std::uint64_t) override {}
    // Nothing to compress, because append writes batch.plain as it is.
    void encode(ImageBatch&, WorkerCodecs&) const override {}
    void append(ImageBatch& batch) override;
    void finish() override {}
    // begin and finish add nothing, so the output is exactly what the sink reports written.
    std::uint64_t outputBytes() const override { return sink_.written(); }

  private:
    ByteSink& sink_;
};

}  // namespace vz::image
