#include "image/lz4_codec.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <array>
#include <new>

namespace vz::image {

int lz4Level(int level) {
    // From the fastest level of the hash chains up to the optimal parser at its largest.
    static constexpr std::array<int, 9> kLevels = {3, 4, 5, 6, 8, 9, 10, 11, LZ4HC_CLEVEL_MAX};
    return kLevels[static_cast<std::size_t>(std::clamp(level, 1, 9) - 1)];
}

Lz4Compressor::Lz4Compressor(int level) : stream_(LZ4_createStreamHC()), level_(lz4Level(level)) {
    if (!stream_)
        throw std::bad_alloc();
}

Lz4Compressor::~Lz4Compressor() {
    LZ4_freeStreamHC(stream_);
}

std::optional<std::size_t> Lz4Compressor::compress(std::span<const std::uint8_t> in,
                                                   std::span<std::uint8_t> out) {
    const int size = static_cast<int>(in.size());
    whole_.resize(static_cast<std::size_t>(LZ4_compressBound(size)));
    // A fresh stream per block, without clearing the tables: what they hold lies out of reach.
    LZ4_resetStreamHC_fast(stream_, level_);
    const int length = LZ4_compress_HC_continue(stream_, reinterpret_cast<const char*>(in.data()),
                                                reinterpret_cast<char*>(whole_.data()), size,
                                                static_cast<int>(whole_.size()));
    if (length <= 0 || static_cast<std::size_t>(length) > out.size())
        return std::nullopt;
    std::copy_n(whole_.begin(), length, out.begin());
    return static_cast<std::size_t>(length);
}

bool lz4DecodeExact(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    const std::size_t size = out.size();
    std::size_t read = 0;
    std::size_t written = 0;
    // Adds the bytes of an extended length; false when the block ends first or the run could
    // not fit the output.
    auto extend = [&](std::size_t& length) {
        std::uint8_t byte = 0;
        do {
            if (read == in.size())
                return false;
            byte = in[read++];
            length += byte;
            if (length > size)
                return false;
        } while (byte == 255);
        return true;
    };
    // Walks the sequences as the firmware's decoder does, to find where the block ends.
    for (;;) {
        if (read == in.size())
            return false;
        const std::uint8_t token = in[read++];
        std::size_t literals = token >> 4;
        if (literals == 15 && !extend(literals))
            return false;
        if (literals > size - written || literals > in.size() - read)
            return false;
        read += literals;
        written += literals;
        if (written == size)
            break;
        if (in.size() - read < 2)
            return false;
        const std::size_t offset = in[read] | std::size_t{in[read + 1]} << 8;
        read += 2;
        std::size_t match = token & 15;
        if (match == 15 && !extend(match))
            return false;
        match += 4;
        if (offset == 0 || offset > written || match > size - written)
            return false;
        written += match;
    }
    // The strict decoder then checks the block as the format defines it, its ending included.
    return LZ4_decompress_safe(reinterpret_cast<const char*>(in.data()),
                               reinterpret_cast<char*>(out.data()), static_cast<int>(read),
                               static_cast<int>(size)) == static_cast<int>(size);
}

}  // namespace vz::image
