// What the CSO, ZSO and DAX readers share: blocks kept raw or compressed on their own. The
// formats differ only in the tables that say where the blocks lie, in what compresses a
// block, and in the words of their messages. A last block that the image ends inside may stop
// at the image's end or go on to a whole block with zeros, as writers do either; anything
// else past the end is damage (a size field cut short, most likely), never silently dropped.
#pragma once

#include <string>
#include <vector>

#include "image/byte_io.h"
#include "image/image_io.h"
#include "image/tool_error.h"

namespace vz::image {

struct PackedFormat {
    const char* name;       // "CSO"
    const char* signature;  // the first four bytes of the file, "CISO"
    const char* unit;       // "block"
    const char* rawWord;    // "stored": what a raw block is called
    Wrapper wrapper;
    bool lz4;  // LZ4 blocks instead of deflate streams in `wrapper`
};

// Where a block lies in the file.
struct BlockPlace {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    bool raw = false;
};

class PackedReader : public ImageReader {
  public:
    const std::string& name() const override { return file_.name(); }
    std::uint64_t inputSize() const override { return file_.size(); }
    void fetch(ImageBatch& batch) const final;
    void decode(ImageBatch& batch, WorkerCodecs& codecs) const final;

  protected:
    PackedReader(ByteSource& file, const PackedFormat& format) : file_(file), format_(format) {}
    // Where blocks [first, first + count) lie, checked against the file.
    virtual void locate(std::uint64_t first, std::uint32_t count,
                        std::vector<BlockPlace>& places) const = 0;
    // Fills `header` from the start of the file, which must begin with the signature.
    void readHeader(std::span<std::uint8_t> header) const;
    // "block 7"
    std::string blockName(std::uint64_t block) const;
    // "CSO"
    const char* formatName() const { return format_.name; }
    // An input error naming the file.
    ToolError corrupt(const std::string& reason) const { return inputError(file_.name(), reason); }

    ByteSource& file_;

  private:
    PackedFormat format_;
};

}  // namespace vz::image
