/*
 * Stands in for a simple one-thread LZ4 program on the same image. baselineLz4 compresses each
 * 2048-byte block on its own with LZ4-HC and adds up the bytes a ZSO file of those blocks would
 * take. baselineDecodeZso decodes every block of a real ZSO file, read whole into memory. The file
 * it reads has an 8-byte image size at byte 8 and a table of blocks+1 four-byte offsets from byte
 * 24; the top bit of an offset marks a stored block.
 */
#include "lz4_baseline.h"

#include "image/lz4_codec.h"
#include "whole_file.h"

#include <lz4.h>
#include <lz4hc.h>

#include <cstdio>
#include <cstdlib>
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
        // The last short block is padded with zeros to a whole 2048 bytes, so every block, the
        // last included, compresses at full length.
        std::memset(block.data() + got, 0, kBlock - got);
        const int length =
            LZ4_compress_HC(block.data(), out.data(), kBlock, static_cast<int>(out.size()),
                            vz::image::lz4Level(level));
        // A block that fails to compress, or does not come out smaller, counts as stored at its
        // full 2048 bytes.
        data += length > 0 && length < kBlock ? static_cast<std::uint64_t>(length) : kBlock;
        ++blocks;
    }
    // A 24-byte header, then one four-byte offset per block plus one closing entry, then the data.
    // For example, three blocks of 1000 bytes each give 24 + 16 + 3000 = 3040.
    return 24 + 4 * (blocks + 1) + data;
}

std::uint64_t baselineDecodeZso(const std::filesystem::path& zso) {
    constexpr int kBlock = 2048;
    const std::vector<std::uint8_t> bytes = wholeFile(zso);
    const auto* file = reinterpret_cast<const char*>(bytes.data());
    std::uint64_t size;
    // The image size is read as 8 bytes in host order; the block count rounds it up to whole
    // 2048-byte blocks.
    std::memcpy(&size, file + 8, 8);
    const std::uint64_t blocks = (size + kBlock - 1) / kBlock;
    auto entry = [&](std::uint64_t i) {
        std::uint32_t value;
        std::memcpy(&value, file + 24 + 4 * i, 4);
        return value;
    };
    std::vector<char> out(kBlock);
    for (std::uint64_t i = 0; i < blocks; ++i) {
        // The low 31 bits are the block's file offset, and the next entry's offset is where it
        // ends. The closing entry makes this work for the last block too.
        const std::uint32_t from = entry(i) & 0x7fffffff;
        const std::uint32_t to = entry(i + 1) & 0x7fffffff;
        if (entry(i) & 0x80000000u) {
            std::memcpy(out.data(), file + from, kBlock);
        } else if (LZ4_decompress_safe(file + from, out.data(), static_cast<int>(to - from),
                                       kBlock) != kBlock) {
            std::fprintf(stderr, "image_bench: block %llu of %s does not decode\n",
                         static_cast<unsigned long long>(i), zso.string().c_str());
            // Exits at once, so the --measure parent reports a nonzero code and measure throws.
            std::exit(1);
        }
    }
    return blocks * kBlock;
}

}  // namespace vz::bench
