// A block compressor that remembers what an all-zero block compresses to: discs hold long runs
// of zeros, and such a block always compresses the same.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "image/deflate_codec.h"
#include "image/lz4_codec.h"

namespace vz::image {

// Same contract as the compressor it wraps.
template <class Compressor>
class ZeroBlockMemo {
  public:
    template <class... Arguments>
    explicit ZeroBlockMemo(Arguments&&... arguments)
        : compressor_(std::forward<Arguments>(arguments)...) {}

    std::optional<std::size_t> compress(std::span<const std::uint8_t> in,
                                        std::span<std::uint8_t> out) {
        bool zero = std::all_of(in.begin(), in.end(), [](std::uint8_t byte) { return byte == 0; });
        if (!zero)
            return compressor_.compress(in, out);
        if (known_ && input_ == in.size() && buffer_ == out.size()) {
            if (!output_)
                return std::nullopt;
            std::copy(output_->begin(), output_->end(), out.begin());
            return output_->size();
        }
        auto length = compressor_.compress(in, out);
        known_ = true;
        input_ = in.size();
        buffer_ = out.size();
        output_.reset();
        if (length)
            output_.emplace(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*length));
        return length;
    }

  private:
    Compressor compressor_;
    std::size_t input_ = 0;  // the block and buffer sizes the remembered result is for
    std::size_t buffer_ = 0;
    std::optional<std::vector<std::uint8_t>> output_;  // empty optional: did not fit
    bool known_ = false;
};

using BlockDeflater = ZeroBlockMemo<Deflater>;
using BlockLz4 = ZeroBlockMemo<Lz4Compressor>;

}  // namespace vz::image
