// LZ4 blocks, as ZSO images hold them: compressed with liblz4's high-compression mode, and
// decoded only when the PSP firmware's own decoder would read them right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

union LZ4_streamHC_u;

namespace vz::image {

// liblz4's high-compression level for a tool level from 1 to 9; 9 is its highest.
int lz4Level(int level);

// One reusable high-compression state; each call compresses one block on its own.
class Lz4Compressor {
  public:
    explicit Lz4Compressor(int level);
    ~Lz4Compressor();
    Lz4Compressor(const Lz4Compressor&) = delete;
    Lz4Compressor& operator=(const Lz4Compressor&) = delete;

    // The compressed length, or nothing when the block does not fit in `out`.
    std::optional<std::size_t> compress(std::span<const std::uint8_t> in,
                                        std::span<std::uint8_t> out);

  private:
    LZ4_streamHC_u* stream_;
    int level_;
    // Room for any block: a block that would just fit a smaller buffer is never lost to the
    // encoder's margin for the worst case.
    std::vector<std::uint8_t> whole_;
};

// True when `in` starts with one complete LZ4 block that decodes to exactly out.size() bytes
// as the firmware reads it: its decoder trusts the output size, so it stops where the output
// is full, at the end of a run of literals, and must not need a byte past `in`. Bytes after
// the block (alignment padding) are allowed.
bool lz4DecodeExact(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace vz::image
