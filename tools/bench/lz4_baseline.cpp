#include "lz4_baseline.h"

#include "image/lz4_codec.h"

#include <lz4.h>
#include <lz4hc.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace vz::bench {

std::uint64_t baselineLz4(const std::filesystem::path& image, int level) {
    constexpr int kBlock = 2048;
    std::ifstream in(image, std::ios::binary);
    std::vector<char> block(kBlock);
    std::vector<char> out(static_cast<std::size_t>(LZ4_compressBound(kBlock)));
    std::uint64_t blocks = 0;
    std::uint64_t data = 0;
    for (;;) {
        in.read(block.data(), kBlock);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        std::memset(block.data() + got, 0, kBlock - got);
        const int length =
            LZ4_compress_HC(block.data(), out.data(), kBlock, static_cast<int>(out.size()),
                            vz::image::lz4Level(level));
        data += length > 0 && length < kBlock ? static_cast<std::uint64_t>(length) : kBlock;
        ++blocks;
    }
    return 24 + 4 * (blocks + 1) + data;
}

}  // namespace vz::bench
